// The sprite services: the drawn range, each sprite's tile word and position, and blocks of
// sprites from records.
#pragma once

#include <cstdint>

#include "display/display_state.hpp"

namespace biosrt {

void set_sprite_range(DisplayState& state, uint16_t first, uint16_t count);
void set_sprite_tile(DisplayState& state, uint16_t sprite, uint16_t tile_word);
uint16_t get_sprite_tile(const DisplayState& state, uint16_t sprite);
// position: low byte x, high byte y.
void set_sprite_position(DisplayState& state, uint16_t sprite, uint16_t position);
uint16_t get_sprite_position(const DisplayState& state, uint16_t sprite);

// records: count records of 4 bytes: tile word (little-endian), then y, then x.
void set_sprite_block(DisplayState& state, uint16_t first, uint16_t count, const void* records);

}  // namespace biosrt
