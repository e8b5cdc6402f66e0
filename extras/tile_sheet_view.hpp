// The tile sheet view: every tile in a sheet palette, and what lies under a point of it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "extras/state_view_input.hpp"
#include "pc/rgb_image.hpp"

namespace biosrt {

// 32 x 16 tiles with a 1-pixel gap around each, drawn at twice the size, after a column of row
// numbers (the first tile of each row) and under a row of column numbers.
inline constexpr int kSheetColumns = 32;
inline constexpr int kSheetRows = 16;
inline constexpr int kSheetPitch = 9;  // a tile and its gap
inline constexpr int kSheetScale = 2;
inline constexpr int kSheetLeft = 20;  // the row numbers' column
inline constexpr int kSheetTop = 10;   // the column numbers' row
inline constexpr int kSheetWidth = kSheetLeft + (kSheetColumns * kSheetPitch + 1) * kSheetScale;
inline constexpr int kSheetHeight = kSheetTop + (kSheetRows * kSheetPitch + 1) * kSheetScale;

// Tiles in the sheet palette, as a layer would draw them with that palette; where the palette
// leaves colour 0 transparent, a checkerboard.
RgbImage draw_tile_sheet(const StateViewInput& input);

// The palette the sheet draws each tile with: the sheet palette, or with kAutoSheetPalette the
// one of the tile's first use in layer 1's map, layer 2's, or the sprite table (0 for a tile no
// one uses).
std::array<uint8_t, kTileCount> sheet_palettes(const StateViewInput& input);

// The tile and pixel at (x, y) of the sheet and the pixel's colour number; empty on a gap.
std::string describe_tile_sheet(const StateViewInput& input, int x, int y);

}  // namespace biosrt
