// The map views of layers 1 and 2.
#include "extras/layer_map_view.hpp"

#include <cstdint>

#include "display/tile_words.hpp"
#include "extras/map_outlines.hpp"
#include "extras/tile_painter.hpp"
#include "extras/value_text.hpp"
#include "extras/view_drawing.hpp"

namespace biosrt {

// The tiles go down first because the outlines are plotted over finished pixels; the other way
// round, the tiles would paint over them.
RgbImage draw_layer_map(const StateViewInput& input, int layer) {
    RgbImage image = draw_map_tiles(input.display, layer);
    draw_map_outlines(input.display, layer, image);
    return image;
}

RgbImage draw_map_tiles(const DisplayState& display, int layer) {
    RgbImage image(kLayerSize, kLayerSize);
    const TilePainter painter(display);
    const ScreenMap& map = display.maps[layer];
    for (int cell = 0; cell < kMapCells; ++cell) {
        // Cells are stored row by row, so the remainder gives the column and the quotient the row:
        // with 32 columns, cell 33 is painted at (8, 8).
        const uint16_t value = map[cell];
        painter.paint(image, 8 * (cell % kMapColumns), 8 * (cell / kMapColumns), 1,
                      cell_tile(value), cell_palette(value), cell_hflip(value), cell_vflip(value));
    }
    return image;
}

std::string describe_layer_map(const StateViewInput& input, int layer, int x, int y) {
    // This check must come before the map is indexed, since x and y choose the cell directly;
    // `layer` is not checked and must be 0 or 1.
    if (x < 0 || y < 0 || x >= kLayerSize || y >= kLayerSize) {
        return {};
    }
    const DisplayState& d = input.display;
    const uint16_t cell = d.maps[layer][(y / 8) * kMapColumns + x / 8];
    const TilePainter painter(d);
    // The flips are handed to the painter, so x and y stay as seen on the map.
    const int colour =
        painter.row(cell_tile(cell), y & 7, cell_hflip(cell), cell_vflip(cell))[x & 7];
    std::string text = formatted("layer %d cell %d,%d = ", layer + 1, x / 8, y / 8) +
                       hex_text(cell, 4) +
                       formatted(": tile %u, palette %u", cell_tile(cell), cell_palette(cell));
    text += cell_hflip(cell) ? ", H flip" : "";
    text += cell_vflip(cell) ? ", V flip" : "";
    text += cell_bit13(cell) ? ", bit 13" : "";
    return text + formatted("; pixel %d,%d colour %d", x, y, colour);
}

}  // namespace biosrt
