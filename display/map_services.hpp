// The map-block services: copy cells in and out, fill a block, and AND then OR its cells.
#pragma once

#include <cstdint>

#include "display/display_state.hpp"

namespace biosrt {

// A block of cells on one map; layer 0 is layer 1, any other value layer 2.
struct MapBlock {
    uint8_t layer = 0;
    uint8_t x = 0;
    uint8_t y = 0;
    uint8_t width = 0;
    uint8_t height = 0;
};

// cells: width x height little-endian words, row by row.
void set_map_block(DisplayState& state, const MapBlock& block, const void* cells);
void get_map_block(const DisplayState& state, const MapBlock& block, void* buffer);
void fill_map_block(DisplayState& state, const MapBlock& block, uint16_t cell);
void modify_map_block(DisplayState& state, const MapBlock& block, uint16_t set_bits,
                      uint16_t keep_mask);
uint16_t get_map_cell(const DisplayState& state, uint8_t layer, uint8_t x, uint8_t y);

}  // namespace biosrt
