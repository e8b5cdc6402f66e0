// The shade palettes and the ShadeMap.
#include "display/shade_services.hpp"

#include "display/limits.hpp"

namespace biosrt {
namespace {

// Four nibbles of a packed word, entry i in bits 4i to 4i + 3, each masked.
uint16_t pack_nibbles(const uint8_t* entries, int mask) {
    int word = 0;
    for (int i = 0; i < 4; ++i) {
        // The mask is applied before the shift, so it limits each entry by itself: {0, 2, 4, 6}
        // packs to 0x6420.
        word |= (entries[i] & mask) << (4 * i);
    }
    return static_cast<uint16_t>(word);
}

void unpack_nibbles(uint8_t* entries, uint16_t word, int mask) {
    for (int i = 0; i < 4; ++i) {
        entries[i] = static_cast<uint8_t>((word >> (4 * i)) & mask);
    }
}

}  // namespace

// Mask 7 drops the top bit of each nibble, keeping shade numbers within 0-7: writing 0xFFFF stores
// four 7s, which read back as 0x7777.
void set_shade_palette(DisplayState& state, uint16_t palette, uint16_t shades) {
    if (is_shade_palette(palette)) {
        unpack_nibbles(state.shade_palettes[palette].data(), shades, 7);
    }
}

uint16_t get_shade_palette(const DisplayState& state, uint16_t palette) {
    return is_shade_palette(palette) ? pack_nibbles(state.shade_palettes[palette].data(), 7) : 0;
}

// Both halves are replaced on each call. Mask 15 keeps whole nibbles, so the words read back
// unchanged; the initial map reads as low 0x6420 and high 0xECA8.
void set_shade_map(DisplayState& state, uint16_t low, uint16_t high) {
    unpack_nibbles(state.shade_map.data(), low, 15);
    unpack_nibbles(state.shade_map.data() + 4, high, 15);
}

uint16_t get_shade_map_low(const DisplayState& state) {
    return pack_nibbles(state.shade_map.data(), 15);
}

uint16_t get_shade_map_high(const DisplayState& state) {
    return pack_nibbles(state.shade_map.data() + 4, 15);
}

}  // namespace biosrt
