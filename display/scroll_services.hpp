// The scroll position of each tile layer; layer 0 is layer 1, any other value layer 2.
#pragma once

#include <cstdint>

#include "display/display_state.hpp"

namespace biosrt {

void set_scroll(DisplayState& state, uint8_t layer, uint8_t x, uint8_t y);

// Low byte x, high byte y.
uint16_t get_scroll(const DisplayState& state, uint8_t layer);

}  // namespace biosrt
