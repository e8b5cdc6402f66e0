// One layer algorithm for both layers and both pixel forms. Each line has a running scroll; its
// 29 tile rows are first gathered whole into a line of colour numbers and tile attributes,
// which is then laid over the FrameBuffer in one loop of fixed length that the compiler
// vectorises. The line runs 232 pixels from up to 7 columns left of the picture, the margins
// taking the overhang on both sides.
#include "render/tile_layer.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "render/pixel_word.hpp"

namespace biosrt {

namespace {

constexpr int kTilesPerLine = 29;
constexpr int kLinePixels = 8 * kTilesPerLine;
// The laying loop runs over whole lanes of 16 pixels; the padding is never stored.
constexpr int kPaddedPixels = 240;
constexpr uint16_t kCellTile = MAP_CELL_TILE_MASK;
constexpr uint16_t kCellHFlip = MAP_CELL_HFLIP;
constexpr uint16_t kCellVFlip = MAP_CELL_VFLIP;

// A MapCell as the gathering needs it. A map row is decoded once and serves every line that
// shows it.
struct DecodedCell {
    const uint8_t* tile = nullptr;  // the tile's 64 colour numbers
    PixelWord attributes = 0;       // the tile attribute (below) in each byte
    uint32_t hflip = 0;             // non-zero for a horizontal flip
    uint32_t row_flip = 0;          // 56 for a vertical flip: row offset 8 * (7 - y) is 8y ^ 56
};

using DecodedRow = std::array<DecodedCell, kMapColumns>;

// A tile's attribute byte: its palette bits where the colour byte holds them, and the colour
// bits as well when the palette draws colour 0, so that one test finds the opaque pixels.
template <PixelForm Form>
constexpr uint8_t tile_attributes(unsigned palette) {
    using Layout = PixelLayout<Form>;
    return static_cast<uint8_t>(palette << Layout::kPaletteShift |
                                (Layout::draws_colour0(palette) ? Layout::kColourBits : 0));
}

template <PixelForm Form>
void decode_row(const DisplayState& display, const uint16_t* cells, DecodedRow& row) {
    for (int column = 0; column < kMapColumns; ++column) {
        const uint16_t cell = cells[column];
        row[column] = {
            &display.tiles[(cell & kCellTile) * kTilePixels],
            each_byte(tile_attributes<Form>((cell >> 9) & 15)),
            static_cast<uint32_t>(cell & kCellHFlip),
            (cell & kCellVFlip) != 0 ? 56u : 0u,
        };
    }
}

// One line of a layer on its way to the FrameBuffer.
template <PixelForm Form>
struct LayerLine {
    using Pixel = typename PixelLayout<Form>::Pixel;
    std::array<uint8_t, kPaddedPixels> colours;     // tile bytes, in screen order
    std::array<uint8_t, kPaddedPixels> attributes;  // of the tile each pixel comes from
    std::array<Pixel, kPaddedPixels> pixels;        // the buffer pixels under the line
};

// The layer rule for one pixel: tile byte b with its tile's attributes over buffer pixel p.
template <PixelForm Form, bool Layer2>
typename PixelLayout<Form>::Pixel layer_pixel(uint8_t b, uint8_t attributes,
                                              typename PixelLayout<Form>::Pixel p) {
    using Layout = PixelLayout<Form>;
    const bool opaque = ((b | attributes) & Layout::kColourBits) != 0;
    const bool open = !Layer2 || (Layout::marks(p) & kMaskBit) == 0;
    const auto palette_bits = static_cast<uint8_t>(attributes & ~Layout::kColourBits);
    auto written = Layout::with_colour(p, static_cast<uint8_t>(b | palette_bits));
    if constexpr (Layer2) {
        written = Layout::add_marks(written, kLayer2Bit);
    }
    // Bitwise & keeps the loop over the line free of branches.
    return (opaque & open) ? written : p;
}

template <PixelForm Form, bool Layer2>
void lay_over(LayerLine<Form>& line) {
    for (int i = 0; i < kPaddedPixels; ++i) {
        line.pixels[i] =
            layer_pixel<Form, Layer2>(line.colours[i], line.attributes[i], line.pixels[i]);
    }
}

// One screen line: map pixel row y of the decoded map row, from map pixel column x, into the
// buffer row from `line_start` on (the first pixel of the line, in the margin when x & 7 != 0).
template <PixelForm Form, bool Layer2>
void draw_line(const DecodedRow& cells, uint16_t x, uint16_t y, uint8_t* line_start,
               LayerLine<Form>& line) {
    const int first_column = (x >> 3) & 31;
    const uint32_t row_offset = (y & 7) * 8;
    auto gather = [&](const DecodedCell& cell, int k) {
        const PixelWord row = load_word(cell.tile + (row_offset ^ cell.row_flip));
        store_word(&line.colours[8 * k], cell.hflip != 0 ? reverse_bytes(row) : row);
        store_word(&line.attributes[8 * k], cell.attributes);
    };
    // The 29 cells of a line run to the end of the map row and go on from its start.
    const int before_wrap = std::min(kTilesPerLine, kMapColumns - first_column);
    for (int k = 0; k < before_wrap; ++k) {
        gather(cells[first_column + k], k);
    }
    for (int k = before_wrap; k < kTilesPerLine; ++k) {
        gather(cells[k - before_wrap], k);
    }
    constexpr std::size_t kBytes = kLinePixels * sizeof(typename LayerLine<Form>::Pixel);
    std::memcpy(line.pixels.data(), line_start, kBytes);
    lay_over<Form, Layer2>(line);
    std::memcpy(line_start, line.pixels.data(), kBytes);
}

template <PixelForm Form, bool Layer2>
void draw_layer(const DisplayState& display, FrameBuffer& frame_buffer) {
    const int layer = Layer2 ? 1 : 0;
    const ScreenMap& map = display.maps[layer];
    uint16_t x = display.scroll[layer].x;
    uint16_t y = display.scroll[layer].y;
    DecodedRow cells;
    int decoded_map_row = -1;
    LayerLine<Form> line{};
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
        const int map_row = (y >> 3) & 31;
        if (map_row != decoded_map_row) {
            decode_row<Form>(display, &map[map_row * kMapColumns], cells);
            decoded_map_row = map_row;
        }
        draw_line<Form, Layer2>(cells, x, y,
                                pixel_at<Form>(frame_buffer, FrameBuffer::kMargin - (x & 7),
                                               FrameBuffer::kMargin + line_number),
                                line);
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
