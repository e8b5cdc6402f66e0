// One layer algorithm for both layers and both pixel forms. Each line has a running scroll and
// shows 232 pixels of one decoded plane row, from the first pixel of its leftmost tile on,
// laid over the FrameBuffer in one masked blend of fixed length that the compiler vectorises.
// The line starts up to 7 columns left of the picture, the margins taking the overhang on
// both sides. Rows with no opaque pixel are skipped.
#include "render/tile_layer.hpp"

#include <cstdint>
#include <cstring>
#include <memory>

#include "render/pixel_word.hpp"
#include "render/tile_row.hpp"
#include "render/vector_clones.hpp"

namespace biosrt {

namespace {

constexpr int kLinePixels = LayerPlanes::kLinePixels;
constexpr uint16_t kCellTile = MAP_CELL_TILE_MASK;
constexpr uint16_t kCellHFlip = MAP_CELL_HFLIP;
constexpr uint16_t kCellVFlip = MAP_CELL_VFLIP;

// Bytes of `word` that are non-zero become 0xFF, the others 0; every byte must be below 0x80.
constexpr PixelWord nonzero_bytes(PixelWord word) {
    return (((word + each_byte(0x7F)) & each_byte(0x80)) >> 7) * 0xFF;
}

// Layer 1 writes the colour byte where the plane is opaque; layer 2 only where the mask bit is
// clear, and marks what it draws with the layer-2 bit.
template <PixelForm Form, bool Layer2>
void blend_line(const LayerPlanes::Row& row, int start, uint8_t* line_start) {
    const uint8_t* colours = row.colours + start;
    const uint8_t* opaque = row.opaque + start;
    if constexpr (Form == PixelForm::k2bpp) {
        uint8_t* pixels = line_start;
        for (int i = 0; i < kLinePixels; ++i) {
            const uint8_t p = pixels[i];
            uint8_t draw = opaque[i];
            uint8_t written = colours[i];
            if constexpr (Layer2) {
                draw &= (p & kMaskBit) != 0 ? 0 : 0xFF;
                written |= kLayer2Bit;
            }
            pixels[i] = static_cast<uint8_t>((written & draw) | (p & ~draw));
        }
    } else {
        // Each pixel as one 16-bit number, colour byte | flag byte << 8.
        for (int i = 0; i < kLinePixels; ++i) {
            uint16_t p;
            std::memcpy(&p, line_start + 2 * i, sizeof p);
            uint16_t draw = opaque[i];
            uint16_t written = colours[i];
            if constexpr (Layer2) {
                draw &= (p & kMaskBit << 8) != 0 ? 0 : 0xFF;
                written = static_cast<uint16_t>(written | kLayer2Bit << 8);
                draw = static_cast<uint16_t>(draw | (draw & kLayer2Bit) << 8);
            }
            p = static_cast<uint16_t>((written & draw) | (p & ~draw));
            std::memcpy(line_start + 2 * i, &p, sizeof p);
        }
    }
}

template <PixelForm Form, bool Layer2>
BIOSRT_VECTOR_CLONES void draw_layer(const DisplayState& display, LayerPlanes& planes,
                                     FrameBuffer& frame_buffer) {
    const int layer = Layer2 ? 1 : 0;
    uint16_t x = display.scroll[layer].x;
    uint16_t y = display.scroll[layer].y;
    for (int line_number = 0; line_number < kScreenHeight; ++line_number) {
        const LineOverride& entry = display.line_overrides[line_number];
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
        const LayerPlanes::Row row = planes.row<Form>(display, layer, y & 0xFF);
        if (row.any_opaque) {
            blend_line<Form, Layer2>(row, x & 0xF8,
                                     pixel_at<Form>(frame_buffer, FrameBuffer::kMargin - (x & 7),
                                                    FrameBuffer::kMargin + line_number));
        }
        y = static_cast<uint16_t>(y + 1);
    }
}

}  // namespace

// One pixel row of the plane: the 32 cells of its map row, each tile row turned as its flips
// say, with the palette bits ORed in; opaque where the colour bits are non-zero or the palette
// draws colour 0.
template <PixelForm Form>
void LayerPlanes::decode_row(const DisplayState& display, int layer, int y) {
    using Layout = PixelLayout<Form>;
    Plane& plane = planes_[layer];
    const uint16_t* cells = &display.maps[layer][(y >> 3) * kMapColumns];
    const int row_in_tile = y & 7;
    uint8_t* colours = plane.colours[y].data();
    uint8_t* opaque = plane.opaque[y].data();
    PixelWord any = 0;
    for (int column = 0; column < kMapColumns; ++column) {
        const uint16_t cell = cells[column];
        const unsigned palette = (cell >> 9) & 15;
        const PixelWord word =
            tile_row(&display.tiles[(cell & kCellTile) * kTilePixels], row_in_tile,
                     (cell & kCellHFlip) != 0, (cell & kCellVFlip) != 0);
        const PixelWord shown =
            word | each_byte(static_cast<uint8_t>(palette << Layout::kPaletteShift));
        const PixelWord drawn = Layout::draws_colour0(palette)
                                    ? kEachByte * 0xFF
                                    : nonzero_bytes(word & each_byte(Layout::kColourBits));
        any |= drawn;
        store_word(colours + 8 * column, shown);
        store_word(opaque + 8 * column, drawn);
        if (8 * column < kLinePixels) {
            store_word(colours + 256 + 8 * column, shown);
            store_word(opaque + 256 + 8 * column, drawn);
        }
    }
    plane.any_opaque[y] = any != 0;
    plane.decoded[y] = true;
}

template <PixelForm Form>
void draw_layer1(const DisplayState& display, LayerPlanes& planes, FrameBuffer& frame_buffer) {
    draw_layer<Form, false>(display, planes, frame_buffer);
}

template <PixelForm Form>
void draw_layer2(const DisplayState& display, LayerPlanes& planes, FrameBuffer& frame_buffer) {
    draw_layer<Form, true>(display, planes, frame_buffer);
}

template <PixelForm Form>
void draw_layer1(const DisplayState& display, FrameBuffer& frame_buffer) {
    const auto planes = std::make_unique<LayerPlanes>();
    draw_layer<Form, false>(display, *planes, frame_buffer);
}

template <PixelForm Form>
void draw_layer2(const DisplayState& display, FrameBuffer& frame_buffer) {
    const auto planes = std::make_unique<LayerPlanes>();
    draw_layer<Form, true>(display, *planes, frame_buffer);
}

template void draw_layer1<PixelForm::k2bpp>(const DisplayState&, LayerPlanes&, FrameBuffer&);
template void draw_layer1<PixelForm::k4bpp>(const DisplayState&, LayerPlanes&, FrameBuffer&);
template void draw_layer2<PixelForm::k2bpp>(const DisplayState&, LayerPlanes&, FrameBuffer&);
template void draw_layer2<PixelForm::k4bpp>(const DisplayState&, LayerPlanes&, FrameBuffer&);
template void draw_layer1<PixelForm::k2bpp>(const DisplayState&, FrameBuffer&);
template void draw_layer1<PixelForm::k4bpp>(const DisplayState&, FrameBuffer&);
template void draw_layer2<PixelForm::k2bpp>(const DisplayState&, FrameBuffer&);
template void draw_layer2<PixelForm::k4bpp>(const DisplayState&, FrameBuffer&);

}  // namespace biosrt
