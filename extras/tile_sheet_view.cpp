// The tile sheet view.
#include "extras/tile_sheet_view.hpp"

#include <optional>

#include "display/tile_words.hpp"
#include "extras/tile_painter.hpp"
#include "extras/value_text.hpp"
#include "extras/view_drawing.hpp"

namespace biosrt {
namespace {

// Where a point of the tile sheet lies: a tile and a pixel of it, or nothing on a gap.
struct SheetPoint {
    // Draws the tile sheet and tells which tile and pixel lie under a point of it. draw_tile_sheet
    // gets a palette for each tile from sheet_palettes, paints the grid and adds the numbers along
    // the top and left. describe_tile_sheet goes the other way through sheet_point, which undoes
    // the drawing's arithmetic, so both must use the same margins, pitch and scale.
    int tile = 0;
    int px = 0;
    int py = 0;
};

std::optional<SheetPoint> sheet_point(int x, int y) {
    if (x < kSheetLeft || y < kSheetTop) {
        return std::nullopt;
    }
    // Undoes the margin and the scale, then takes off the gap before the first tile. x 40 gives
    // (40 - 20) / 2 - 1 = 9, which is column 1, pixel 0.
    const int sx = (x - kSheetLeft) / kSheetScale - 1;
    const int sy = (y - kSheetTop) / kSheetScale - 1;
    // A tile fills 0 to 7 of each pitch of 9, so a remainder of 8 is the gap after it; a negative
    // value is the gap before the first tile.
    if (sx < 0 || sy < 0 || sx % kSheetPitch == 8 || sy % kSheetPitch == 8) {
        return std::nullopt;
    }
    const int column = sx / kSheetPitch;
    const int row = sy / kSheetPitch;
    // Without this test, a point just right of the sheet in row 0 would give column 32 and so tile
    // 32, which is really the first tile of row 1.
    if (column >= kSheetColumns || row >= kSheetRows) {
        return std::nullopt;
    }
    return SheetPoint{row * kSheetColumns + column, sx % kSheetPitch, sy % kSheetPitch};
}

}  // namespace

RgbImage draw_tile_sheet(const StateViewInput& input) {
    RgbImage image(kSheetWidth, kSheetHeight, kViewBackground);
    const TilePainter painter(input.display);
    const std::array<uint8_t, kTileCount> palettes = sheet_palettes(input);
    for (int tile = 0; tile < kTileCount; ++tile) {
        // Tile 33 is column 1 of row 1, so its left edge is 20 + (1 + 9) * 2 = 40 and its top edge
        // is 10 + 20 = 30.
        const int left = kSheetLeft + (1 + kSheetPitch * (tile % kSheetColumns)) * kSheetScale;
        const int top = kSheetTop + (1 + kSheetPitch * (tile / kSheetColumns)) * kSheetScale;
        painter.paint(image, left, top, kSheetScale, tile, palettes[tile], false, false);
    }
    constexpr Rgb kNumbers = {170, 170, 170};
    constexpr int kTileWidth = 8 * kSheetScale;
    for (int column = 0; column < kSheetColumns; ++column) {
        const std::string number = std::to_string(column);
        const int left = kSheetLeft + (1 + kSheetPitch * column) * kSheetScale;
        draw_view_text(image, left + (kTileWidth - view_text_width(number)) / 2, 1, number,
                       kNumbers);
    }
    for (int row = 0; row < kSheetRows; ++row) {
        const std::string number = std::to_string(row * kSheetColumns);
        const int top = kSheetTop + (1 + kSheetPitch * row) * kSheetScale;
        // Right-aligned, so that numbers of different lengths all end 2 pixels before the grid.
        draw_view_text(image, kSheetLeft - 2 - view_text_width(number), top + 4, number, kNumbers);
    }
    return image;
}

std::array<uint8_t, kTileCount> sheet_palettes(const StateViewInput& input) {
    std::array<uint8_t, kTileCount> palettes{};
    if (input.sheet_palette != kAutoSheetPalette) {
        // The mask brings other numbers into 0-15: 17 draws with palette 1.
        palettes.fill(static_cast<uint8_t>(input.sheet_palette & 15));
        return palettes;
    }
    // The first use of each tile: layer 1's cells, then layer 2's, then the sprites'.
    std::array<bool, kTileCount> found{};
    // Later calls for the same tile do nothing, so the order of the loops below decides which
    // palette wins. found is kept apart because 0 is also a real palette.
    const auto use = [&](unsigned tile, unsigned palette) {
        if (!found[tile]) {
            found[tile] = true;
            palettes[tile] = static_cast<uint8_t>(palette);
        }
    };
    for (const ScreenMap& map : input.display.maps) {
        for (const uint16_t cell : map) {
            use(cell_tile(cell), cell_palette(cell));
        }
    }
    // Sprites outside the drawn range count as uses too.
    for (const SpriteEntry& sprite : input.display.sprites) {
        use(sprite_tile_number(sprite.tile), sprite_drawn_palette(sprite.tile));
    }
    return palettes;
}

std::string describe_tile_sheet(const StateViewInput& input, int x, int y) {
    const std::optional<SheetPoint> point = sheet_point(x, y);
    if (!point) {
        return {};
    }
    const int colour = input.display.tiles[point->tile * kTilePixels + point->py * 8 + point->px];
    return formatted("tile %d (", point->tile) + hex_text(point->tile, 3) +
           formatted("): pixel %d,%d colour %d", point->px, point->py, colour);
}

}  // namespace biosrt
