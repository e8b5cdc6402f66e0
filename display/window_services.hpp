// The two screen windows: set from a start and a size, read back as a start and a size.
#pragma once

#include <cstdint>

#include "display/display_state.hpp"

namespace biosrt {

// right and bottom wrap modulo 256; a wrapped edge leaves no column, or no line, inside.
void set_window(ScreenWindow& window, uint8_t left, uint8_t top, uint8_t width, uint8_t height);

// Low byte left, high byte top.
uint16_t window_start(const ScreenWindow& window);

// Low byte width, high byte height, as the window was set, wrapped edge or not.
uint16_t window_size(const ScreenWindow& window);

}  // namespace biosrt
