// A tile row of 8 colour numbers handled as one 64-bit word, so that it is read, turned and
// stored whole.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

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

// Eight pixels as a vector of bytes, for operations that work on each byte alone.
using EightBytes = uint8_t __attribute__((vector_size(8)));

// The bytes of `from` as a `To` of the same size (std::bit_cast, which the browser build's
// library lacks).
template <typename To, typename From>
constexpr To bits_as(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

// 0xFF in each byte of `bytes` where `bit` is clear, else 0, for one byte or eight: a compare,
// as the 8-byte vectors have no byte shift to compute it with.
template <typename Bytes>
[[gnu::always_inline]] inline Bytes where_clear(Bytes bytes, uint8_t bit) {
    if constexpr (std::is_same_v<Bytes, uint8_t>) {
        return (bytes & bit) == 0 ? 0xFF : 0;
    } else {
        return Bytes((bytes & bit) == 0);
    }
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
