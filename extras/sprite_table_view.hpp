// The sprite table view: every sprite's tile with its palette and flips, the sprites of the
// range framed, and what a point of it says of its sprite.
#pragma once

#include <algorithm>
#include <string>

#include "display/display_state.hpp"
#include "extras/state_view_input.hpp"
#include "extras/tile_painter.hpp"
#include "pc/rgb_image.hpp"

namespace biosrt {

// 16 x 8 cells, each a frame around the tile at twice its size and the sprite's number below.
inline constexpr int kSpriteColumns = 16;
inline constexpr int kSpriteRows = 8;
inline constexpr int kSpriteCellWidth = 22;
inline constexpr int kSpriteCellHeight = 28;
inline constexpr int kSpriteTileScale = 2;
inline constexpr int kSpriteTableWidth = kSpriteColumns * kSpriteCellWidth;
inline constexpr int kSpriteTableHeight = kSpriteRows * kSpriteCellHeight;

RgbImage draw_sprite_table(const StateViewInput& input);

// Whether sprite n is one of the range the sprite pass draws.
inline bool in_sprite_range(const DisplayState& display, int n) {
    return n >= display.sprite_first &&
           n < std::min(display.sprite_first + display.sprite_count, kSpriteCount);
}

// Sprite n's cell of the table, drawn afresh: its tile with its palette and flips, a frame
// while it is in the range, its number. Nothing of it reaches past the cell.
void draw_sprite_cell(RgbImage& image, const DisplayState& display, const TilePainter& painter,
                      int n);

// The fields of the sprite whose cell holds (x, y); empty off the table.
std::string describe_sprite_table(const StateViewInput& input, int x, int y);

}  // namespace biosrt
