// The monochrome mode's shade palettes and ShadeMap, in their packed forms.
#pragma once

#include <cstdint>

#include "display/display_state.hpp"

namespace biosrt {

// shades: colour c's shade number in bits 4c to 4c + 2. Palettes above 15 are ignored and
// read back as 0.
void set_shade_palette(DisplayState& state, uint16_t palette, uint16_t shades);
uint16_t get_shade_palette(const DisplayState& state, uint16_t palette);

// low: entries 0-3, high: entries 4-7, one nibble each, entry 0 (or 4) in bits 0-3.
void set_shade_map(DisplayState& state, uint16_t low, uint16_t high);
uint16_t get_shade_map_low(const DisplayState& state);
uint16_t get_shade_map_high(const DisplayState& state);

}  // namespace biosrt
