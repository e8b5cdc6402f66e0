// The fields of the two words that place a tile: a layer's MapCell and a sprite's
// SpriteTileWord, read and made through biosrt.h's MAP_CELL_* and SPRITE_TILE_* bits.
#pragma once

#include <cstdint>

#include <biosrt/biosrt.h>

namespace biosrt {

// A MapCell: tile 0-511, palette 0-15, flips, and bit 13, which is kept and drawn by nothing.
constexpr unsigned cell_tile(uint16_t cell) {
    return cell & MAP_CELL_TILE_MASK;
}
constexpr unsigned cell_palette(uint16_t cell) {
    return (cell >> MAP_CELL_PALETTE_SHIFT) & (MAP_CELL_PALETTE_MASK >> MAP_CELL_PALETTE_SHIFT);
}
constexpr bool cell_hflip(uint16_t cell) {
    return (cell & MAP_CELL_HFLIP) != 0;
}
constexpr bool cell_vflip(uint16_t cell) {
    return (cell & MAP_CELL_VFLIP) != 0;
}
constexpr bool cell_bit13(uint16_t cell) {
    return (cell & MAP_CELL_BIT13) != 0;
}
constexpr uint16_t make_cell(unsigned tile, unsigned palette, bool hflip = false,
                             bool vflip = false) {
    return static_cast<uint16_t>((tile & MAP_CELL_TILE_MASK) |
                                 ((palette << MAP_CELL_PALETTE_SHIFT) & MAP_CELL_PALETTE_MASK) |
                                 (hflip ? MAP_CELL_HFLIP : 0) | (vflip ? MAP_CELL_VFLIP : 0));
}

// A SpriteTileWord: tile 0-511, sprite palette 0-7 (drawn with palette 8 + it), the window
// side, the priority over layer 2 and flips.
inline constexpr unsigned kSpritePaletteBase = 8;

constexpr unsigned sprite_tile_number(uint16_t word) {
    return word & SPRITE_TILE_NUMBER_MASK;
}
constexpr unsigned sprite_palette(uint16_t word) {
    return (word >> SPRITE_TILE_PALETTE_SHIFT) &
           (SPRITE_TILE_PALETTE_MASK >> SPRITE_TILE_PALETTE_SHIFT);
}
constexpr unsigned sprite_drawn_palette(uint16_t word) {
    return kSpritePaletteBase + sprite_palette(word);
}
constexpr bool sprite_outside_window(uint16_t word) {
    return (word & SPRITE_TILE_OUTSIDE_WINDOW) != 0;
}
constexpr bool sprite_in_front(uint16_t word) {
    return (word & SPRITE_TILE_PRIORITY) != 0;
}
constexpr bool sprite_hflip(uint16_t word) {
    return (word & SPRITE_TILE_HFLIP) != 0;
}
constexpr bool sprite_vflip(uint16_t word) {
    return (word & SPRITE_TILE_VFLIP) != 0;
}

// The four attribute bits as one number 0-15, the sprite pass's choice of blitter: bit 0 the
// window side, 1 the priority, 2 the H flip, 3 the V flip.
inline constexpr int kSpriteAttributesShift = 12;
static_assert(SPRITE_TILE_OUTSIDE_WINDOW == 1 << kSpriteAttributesShift &&
              SPRITE_TILE_PRIORITY == 2 << kSpriteAttributesShift &&
              SPRITE_TILE_HFLIP == 4 << kSpriteAttributesShift &&
              SPRITE_TILE_VFLIP == 8 << kSpriteAttributesShift);
constexpr unsigned sprite_attributes(uint16_t word) {
    return word >> kSpriteAttributesShift;
}

constexpr uint16_t make_sprite_tile_word(unsigned tile, unsigned palette, bool hflip = false,
                                         bool vflip = false) {
    return static_cast<uint16_t>(
        (tile & SPRITE_TILE_NUMBER_MASK) |
        ((palette << SPRITE_TILE_PALETTE_SHIFT) & SPRITE_TILE_PALETTE_MASK) |
        (hflip ? SPRITE_TILE_HFLIP : 0) | (vflip ? SPRITE_TILE_VFLIP : 0));
}

}  // namespace biosrt
