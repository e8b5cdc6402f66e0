// One layer algorithm for both layers and both pixel forms: a running scroll per line, 29 whole
// tile rows per line, the margins taking the overhang on both sides.
#include "render/tile_layer.hpp"

#include <cstdint>

namespace biosrt {

namespace {

constexpr int kTilesPerLine = 29;
constexpr uint16_t kCellTile = 0x01FF;
constexpr uint16_t kCellHFlip = 0x4000;
constexpr uint16_t kCellVFlip = 0x8000;

// One tile row of 8 pixels, left to right on the screen.
template <PixelForm Form, bool Layer2, bool HFlip>
void draw_tile_row(const uint8_t* source, uint8_t* dest, uint8_t palette_bits,
                   uint8_t colour0_drawn) {
    using Layout = PixelLayout<Form>;
    constexpr uint8_t kWrittenMarks = Layer2 && Form == PixelForm::k2bpp ? kLayer2Bit : uint8_t{0};
    for (int i = 0; i < 8; ++i) {
        const uint8_t b = source[HFlip ? 7 - i : i];
        uint8_t* pixel = dest + i * Layout::kStride;
        bool drawn = ((b & Layout::kColourBits) | colour0_drawn) != 0;
        if constexpr (Layer2) {
            drawn = drawn && (pixel[Layout::kFlagOffset] & kMaskBit) == 0;
        }
        const uint8_t colour = static_cast<uint8_t>(b | palette_bits | kWrittenMarks);
        pixel[0] = drawn ? colour : pixel[0];
        if constexpr (Layer2 && Form == PixelForm::k4bpp) {
            pixel[1] = static_cast<uint8_t>(pixel[1] | (drawn ? kLayer2Bit : 0));
        }
    }
}

// One screen line: map pixel row y, starting at map pixel column x.
template <PixelForm Form, bool Layer2>
void draw_line(const DisplayState& display, const ScreenMap& map, uint16_t x, uint16_t y,
               uint8_t* line_start) {
    using Layout = PixelLayout<Form>;
    const int first_column = (x >> 3) & 31;
    const int row_in_tile = y & 7;
    const uint16_t* cells = &map[((y >> 3) & 31) * kMapColumns];
    uint8_t* dest = line_start - (x & 7) * Layout::kStride;
    for (int k = 0; k < kTilesPerLine; ++k) {
        const uint16_t cell = cells[(first_column + k) & 31];
        const unsigned palette = (cell >> 9) & 15;
        const int tile_row = (cell & kCellVFlip) != 0 ? 7 - row_in_tile : row_in_tile;
        const uint8_t* source = &display.tiles[(cell & kCellTile) * kTilePixels + tile_row * 8];
        const auto palette_bits = static_cast<uint8_t>(palette << Layout::kPaletteShift);
        const uint8_t colour0_drawn = Layout::colour0_drawn(palette);
        if ((cell & kCellHFlip) != 0) {
            draw_tile_row<Form, Layer2, true>(source, dest, palette_bits, colour0_drawn);
        } else {
            draw_tile_row<Form, Layer2, false>(source, dest, palette_bits, colour0_drawn);
        }
        dest += 8 * Layout::kStride;
    }
}

template <PixelForm Form, bool Layer2>
void draw_layer(const DisplayState& display, FrameBuffer& frame_buffer) {
    const int layer = Layer2 ? 1 : 0;
    const ScreenMap& map = display.maps[layer];
    uint16_t x = display.scroll[layer].x;
    uint16_t y = display.scroll[layer].y;
    for (int line = 0; line < kScreenHeight; ++line) {
        const LineOverride& entry = display.line_overrides[line];
        if (entry.active != 0) {
            const uint16_t new_y = Layer2 ? entry.layer2_y : entry.layer1_y;
            const uint16_t new_x = Layer2 ? entry.layer2_x : entry.layer1_x;
            if (new_y != kOverrideUnchanged) {
                y = new_y;
            }
            if (new_x != kOverrideUnchanged) {
                x = new_x;
            }
        }
        draw_line<Form, Layer2>(
            display, map, x, y,
            pixel_at<Form>(frame_buffer, FrameBuffer::kMargin, FrameBuffer::kMargin + line));
        y = static_cast<uint16_t>(y + 1);
    }
}

}  // namespace

template <PixelForm Form>
void draw_layer1(const DisplayState& display, FrameBuffer& frame_buffer) {
    draw_layer<Form, false>(display, frame_buffer);
}

template <PixelForm Form>
void draw_layer2(const DisplayState& display, FrameBuffer& frame_buffer) {
    draw_layer<Form, true>(display, frame_buffer);
}

template void draw_layer1<PixelForm::k2bpp>(const DisplayState&, FrameBuffer&);
template void draw_layer1<PixelForm::k4bpp>(const DisplayState&, FrameBuffer&);
template void draw_layer2<PixelForm::k2bpp>(const DisplayState&, FrameBuffer&);
template void draw_layer2<PixelForm::k4bpp>(const DisplayState&, FrameBuffer&);

}  // namespace biosrt
