// The colour routines: the ColourMode, the palettes' 12-bit colours and the colour of each
// shade level.
#pragma once

#include <cstdint>

#include "display/display_state.hpp"

namespace biosrt {

// Ignored while colour_model is 0, and for values above 3.
void set_colour_mode(DisplayState& state, uint16_t mode);

// 0 while colour_model is 0.
uint16_t get_colour_mode(const DisplayState& state);

// rgb12: bits 8-11 red, 4-7 green, 0-3 blue. Palette and colour are masked to the current
// mode's table; ColourMode 0 has no such table, so nothing is set and 0 is read.
void set_palette_colour(DisplayState& state, uint16_t palette, uint16_t colour, uint16_t rgb12);
uint16_t get_palette_colour(const DisplayState& state, uint16_t palette, uint16_t colour);

// The 12-bit colour that stores an entry: the top four bits of each 6-bit component.
constexpr uint16_t rgb12_of(const RgbEntry& entry) {
    return static_cast<uint16_t>(((entry.red / 4) & 15) << 8 | ((entry.green / 4) & 15) << 4 |
                                 ((entry.blue / 4) & 15));
}

// table: 64 bytes, red, green, blue and a spare byte for shade levels 0 to 15.
void set_shade_rgb_table(DisplayState& state, const void* table);

}  // namespace biosrt
