// Tile pattern upload and readback in the console's formats, and the colour numbers of 1-bit
// uploads. Every operation runs the same tile loop: from tile first on, count tiles, ending
// early at tile 512; the caller's data advances one tile's bytes per tile processed.
#pragma once

#include <cstdint>

#include "display/display_state.hpp"

namespace biosrt {

// 8 bytes a tile, one per row; bit 7 is the leftmost pixel.
void set_tiles_1bpp(DisplayState& state, uint16_t first, uint16_t count, const void* data);

// 16 bytes a tile: per row a plane 0 byte, then a plane 1 byte.
void set_tiles_2bpp(DisplayState& state, uint16_t first, uint16_t count, const void* data);
void get_tiles_2bpp(const DisplayState& state, uint16_t first, uint16_t count, void* buffer);

// 32 bytes a tile: four planes per row in ColourMode 2, two pixels a byte in ColourMode 3.
// In any other mode nothing is read or written.
void set_tiles_4bpp(DisplayState& state, uint16_t first, uint16_t count, const void* data);
void get_tiles_4bpp(const DisplayState& state, uint16_t first, uint16_t count, void* buffer);

// Bits 0-1 the colour of set bits, bits 2-3 the colour of clear bits.
void set_1bpp_colours(DisplayState& state, uint16_t colours);
uint16_t get_1bpp_colours(const DisplayState& state);

}  // namespace biosrt
