// One layer algorithm for both layers and both pixel forms: a running scroll per line, 29 whole
// tile rows per line, the margins taking the overhang on both sides.
#include "render/tile_layer.hpp"

#include <array>
#include <cstdint>

#include "render/pixel_word.hpp"

namespace biosrt {

namespace {

constexpr int kTilesPerLine = 29;
constexpr uint16_t kCellTile = 0x01FF;
constexpr uint16_t kCellHFlip = 0x4000;
constexpr uint16_t kCellVFlip = 0x8000;

// A MapCell as the drawing needs it. A map row is decoded once and serves every line that
// shows it.
struct DecodedCell {
    const uint8_t* tile = nullptr;  // the tile's 64 colour numbers
    PixelWord palette_bits = 0;     // the palette's bits in every pixel's colour byte
    PixelWord colour0 = 0;          // every pixel drawn when the palette draws colour 0
    PixelWord hflip = 0;            // all ones for a horizontal flip
    uint8_t row_flip = 0;           // 7 for a vertical flip: tile row 7 - y is row y ^ 7
};

using DecodedRow = std::array<DecodedCell, kMapColumns>;

template <PixelForm Form>
void decode_row(const DisplayState& display, const uint16_t* cells, DecodedRow& row) {
    using Layout = PixelLayout<Form>;
    for (int column = 0; column < kMapColumns; ++column) {
        const uint16_t cell = cells[column];
        const unsigned palette = (cell >> 9) & 15;
        row[column] = {
            &display.tiles[(cell & kCellTile) * kTilePixels],
            each_pixel<Form>(static_cast<uint8_t>(palette << Layout::kPaletteShift)),
            colour0_pixels<Form>(palette),
            (cell & kCellHFlip) != 0 ? ~PixelWord{0} : 0,
            static_cast<uint8_t>((cell & kCellVFlip) != 0 ? 7 : 0),
        };
    }
}

// One word of a tile row; `colours` holds the tile bytes in the form's layout.
template <PixelForm Form, bool Layer2>
void draw_layer_word(uint8_t* dest, PixelWord colours, const DecodedCell& cell) {
    PixelWord pixels = load_word(dest);
    PixelWord drawn = coloured_pixels<Form>(colours) | cell.colour0;
    const PixelWord written = colours | cell.palette_bits;
    if constexpr (!Layer2) {
        pixels = blend(drawn, written, pixels);
    } else if constexpr (Form == PixelForm::k2bpp) {
        drawn &= ~marked_pixels<Form, kMaskBit>(pixels);
        pixels = blend(drawn, written | each_byte(kLayer2Bit), pixels);
    } else {
        drawn &= ~marked_pixels<Form, kMaskBit>(pixels);
        pixels = blend(drawn, written, pixels) | ((drawn << 8) & each_byte(kLayer2Bit));
    }
    store_word(dest, pixels);
}

// One screen line: map pixel row y of the decoded map row, from map pixel column x.
template <PixelForm Form, bool Layer2>
void draw_line(const DecodedRow& cells, uint16_t x, uint16_t y, uint8_t* line_start) {
    using Layout = PixelLayout<Form>;
    const int first_column = (x >> 3) & 31;
    const int row_in_tile = y & 7;
    uint8_t* dest = line_start - (x & 7) * Layout::kStride;
    for (int k = 0; k < kTilesPerLine; ++k) {
        const DecodedCell& cell = cells[(first_column + k) & 31];
        const PixelWord row = load_word(cell.tile + (row_in_tile ^ cell.row_flip) * 8);
        // Both orders are computed and one is chosen without a branch: flips vary from tile to
        // tile.
        const PixelWord colours = blend(cell.hflip, reverse_bytes(row), row);
        if constexpr (Form == PixelForm::k2bpp) {
            draw_layer_word<Form, Layer2>(dest, colours, cell);
        } else {
            draw_layer_word<Form, Layer2>(dest, spread_to_pixels(static_cast<uint32_t>(colours)),
                                          cell);
            draw_layer_word<Form, Layer2>(
                dest + 8, spread_to_pixels(static_cast<uint32_t>(colours >> 32)), cell);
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
    DecodedRow cells;
    int decoded_map_row = -1;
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
        const int map_row = (y >> 3) & 31;
        if (map_row != decoded_map_row) {
            decode_row<Form>(display, &map[map_row * kMapColumns], cells);
            decoded_map_row = map_row;
        }
        draw_line<Form, Layer2>(
            cells, x, y,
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
