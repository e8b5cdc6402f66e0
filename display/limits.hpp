// What the display services do with inputs the DisplayState has no room for. Every service
// keeps the effects that fall inside the tables and drops the rest; nothing reads or writes
// outside them. Left to the implementer, chosen so a caller loses only the part out of range:
// - Sprite numbers 128 and above: a set changes nothing, a get returns 0.
// - A sprite block writes the records that fall on sprites 0-127 and reads no other record.
// - The sprite range is stored as given; the sprite pass draws only the sprites of it that exist
//   (render/sprites.cpp).
// - A map block writes its cells up to cell 1023; cells past it are dropped on a write and read
//   back as 0 (single-cell read included). The caller's buffer keeps its layout either way.
// - A map block of width 0 or height 0 touches no cell and no buffer byte, except the
//   single-cell read (width and height both 0).
// - Shade palettes above 15: a set changes nothing, a get returns 0.
// - ColourMode values above 3: set_colour_mode ignores them and the mode stays as it was, so
//   no service leaves the renderer a mode outside 0-3.
// - Tile numbers 512 and above end every tile loop.
// - A null caller buffer is no buffer: nothing is read from it or written through it.
#pragma once

#include <cstdint>
#include <tuple>

#include "display/display_state.hpp"

namespace biosrt {

inline constexpr uint16_t kLastColourMode = 3;

constexpr bool is_sprite(uint32_t sprite) {
    return sprite < kSpriteCount;
}
constexpr bool is_map_cell(uint32_t index) {
    return index < kMapCells;
}
constexpr bool is_shade_palette(uint16_t palette) {
    return palette < std::tuple_size_v<ShadePalettes>;
}
constexpr bool is_colour_mode(uint16_t mode) {
    return mode <= kLastColourMode;
}
constexpr bool is_tile(uint32_t tile) {
    return tile < kTileCount;
}

}  // namespace biosrt
