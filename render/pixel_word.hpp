// A tile row of 8 colour numbers handled as one 64-bit word, so that it is read, turned and
// stored whole.
#pragma once

#include <cstdint>
#include <cstring>

namespace biosrt {

using PixelWord = uint64_t;

inline constexpr PixelWord kEachByte = 0x0101010101010101;

inline PixelWord load_word(const uint8_t* bytes) {
    PixelWord word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

inline void store_word(uint8_t* bytes, PixelWord word) {
    std::memcpy(bytes, &word, sizeof word);
}

// `value` in each of the eight bytes.
constexpr PixelWord each_byte(uint8_t value) {
    return kEachByte * value;
}

// The eight bytes in reverse order: a tile row read right to left.
constexpr PixelWord reverse_bytes(PixelWord word) {
    word = ((word & 0x00FF00FF00FF00FF) << 8) | ((word >> 8) & 0x00FF00FF00FF00FF);
    word = ((word & 0x0000FFFF0000FFFF) << 16) | ((word >> 16) & 0x0000FFFF0000FFFF);
    return (word << 32) | (word >> 32);
}

}  // namespace biosrt
