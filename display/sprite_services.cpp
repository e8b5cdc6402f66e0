// The sprite services; sprite numbers past the table are dropped (display/limits.hpp).
#include "display/sprite_services.hpp"

#include "display/caller_bytes.hpp"
#include "display/limits.hpp"

namespace biosrt {

void set_sprite_range(DisplayState& state, uint16_t first, uint16_t count) {
    state.sprite_first = first;
    state.sprite_count = count;
}

// Tile and position are separate fields, so setting one leaves the other as it was.
void set_sprite_tile(DisplayState& state, uint16_t sprite, uint16_t tile_word) {
    if (is_sprite(sprite)) {
        state.sprites[sprite].tile = tile_word;
    }
}

uint16_t get_sprite_tile(const DisplayState& state, uint16_t sprite) {
    return is_sprite(sprite) ? state.sprites[sprite].tile : 0;
}

void set_sprite_position(DisplayState& state, uint16_t sprite, uint16_t position) {
    if (is_sprite(sprite)) {
        state.sprites[sprite].position = position;
    }
}

uint16_t get_sprite_position(const DisplayState& state, uint16_t sprite) {
    return is_sprite(sprite) ? state.sprites[sprite].position : 0;
}

void set_sprite_block(DisplayState& state, uint16_t first, uint16_t count, const void* records) {
    if (records == nullptr) {
        return;
    }
    const auto* record = static_cast<const uint8_t*>(records);
    // The end is computed in 32 bits so it can't wrap: first 100 with count 0xFFFF would wrap to
    // 99 and write nothing, but here sprites 100-127 are written from 28 records.
    for (uint32_t sprite = first; sprite < uint32_t{first} + count && is_sprite(sprite);
         ++sprite, record += 4) {
        state.sprites[sprite].tile = read_le16(record);
        // A record holds y in byte 2 and x in byte 3, the reverse of the position word's byte
        // order: bytes 0x10, 0x20 become 0x1020, x 0x20 and y 0x10.
        state.sprites[sprite].position = static_cast<uint16_t>(record[3] | (record[2] << 8));
    }
}

}  // namespace biosrt
