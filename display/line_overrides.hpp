// The direct routine that sets one screen line's scroll override, or clears them all.
#pragma once

#include <cstdint>

#include "display/display_state.hpp"

namespace biosrt {

// active 0 with line 0xFF (AX = 0x00FF) clears every entry; any other line of 144 or more is
// ignored. Otherwise entry line gets all five values.
void set_line_override(DisplayState& state, uint8_t active, uint8_t line, uint16_t layer1_x,
                       uint16_t layer1_y, uint16_t layer2_x, uint16_t layer2_y);

}  // namespace biosrt
