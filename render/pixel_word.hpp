// Eight pixel bytes handled as one 64-bit word: a tile row is decoded, tested and written with a
// few word operations instead of a loop over its pixels. In the 2bpp form a word is 8 pixels;
// in the 4bpp form it is 4 pixels, each a colour byte followed by its flag byte.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "render/frame_buffer.hpp"

namespace biosrt {

// The 4bpp words keep a pixel's colour byte in the low half of its 16-bit lane.
static_assert(std::endian::native == std::endian::little,
              "pixel words assume a little-endian host");

using PixelWord = uint64_t;

inline constexpr PixelWord kEachByte = 0x0101010101010101;
inline constexpr PixelWord kEachLane = 0x0001000100010001;

inline PixelWord load_word(const uint8_t* bytes) {
    PixelWord word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

inline void store_word(uint8_t* bytes, PixelWord word) {
    std::memcpy(bytes, &word, sizeof word);
}

constexpr PixelWord each_byte(uint8_t value) {
    return kEachByte * value;
}

// The eight bytes in reverse order: a tile row read right to left.
constexpr PixelWord reverse_bytes(PixelWord word) {
    word = ((word & 0x00FF00FF00FF00FF) << 8) | ((word >> 8) & 0x00FF00FF00FF00FF);
    word = ((word & 0x0000FFFF0000FFFF) << 16) | ((word >> 16) & 0x0000FFFF0000FFFF);
    return (word << 32) | (word >> 32);
}

// 0xFF in each byte that has any of `Bits` set, 0x00 in the others.
template <uint8_t Bits>
constexpr PixelWord bytes_with_any(PixelWord word) {
    PixelWord high;
    if constexpr ((Bits & 0x80) == 0) {
        // Adding 7Fh sets bit 7 of each byte that is not zero and cannot carry out of a byte.
        high = ((word & each_byte(Bits)) + each_byte(0x7F)) & each_byte(0x80);
    } else if constexpr (Bits == 0x80) {
        high = word & each_byte(0x80);
    } else {
        const PixelWord chosen = word & each_byte(Bits);
        high = (((chosen & each_byte(0x7F)) + each_byte(0x7F)) | chosen) & each_byte(0x80);
    }
    return (high - (high >> 7)) | high;  // bit 7 spread over its byte
}

// The bytes of `chosen` where `mask` is 0xFF, those of `other` elsewhere.
constexpr PixelWord blend(PixelWord mask, PixelWord chosen, PixelWord other) {
    return (chosen & mask) | (other & ~mask);
}

// Four colour numbers, first pixel in the low byte, as the colour bytes of four 4bpp pixels.
constexpr PixelWord spread_to_pixels(uint32_t colours) {
    PixelWord word = colours;
    word = (word | word << 16) & 0x0000FFFF0000FFFF;
    return (word | word << 8) & 0x00FF00FF00FF00FF;
}

// `value` in the colour byte of every pixel of a word.
template <PixelForm Form>
constexpr PixelWord each_pixel(uint8_t value) {
    return (Form == PixelForm::k2bpp ? kEachByte : kEachLane) * value;
}

// 0xFF in the colour byte of each pixel whose colour number is not 0; `colours` has its flag
// bytes 0 in the 4bpp form.
template <PixelForm Form>
constexpr PixelWord coloured_pixels(PixelWord colours) {
    return bytes_with_any<PixelLayout<Form>::kColourBits>(colours);
}

// 0xFF in the colour byte of every pixel if the palette draws colour 0, else 0.
template <PixelForm Form>
constexpr PixelWord colour0_pixels(unsigned palette) {
    return PixelLayout<Form>::draws_colour0(palette) ? each_pixel<Form>(0xFF) : 0;
}

// 0xFF in the colour byte of each pixel whose marks (the pixel byte in 2bpp, the flag byte in
// 4bpp) have `Mark` set.
template <PixelForm Form, uint8_t Mark>
constexpr PixelWord marked_pixels(PixelWord pixels) {
    if constexpr (Form == PixelForm::k2bpp) {
        return bytes_with_any<Mark>(pixels);
    } else {
        return bytes_with_any<Mark>(pixels >> 8) & each_pixel<Form>(0xFF);
    }
}

}  // namespace biosrt
