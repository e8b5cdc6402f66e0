// The composition buffer: 160 rows with an 8-pixel margin around the 224 x 144 picture, in a
// 2bpp form (one byte a pixel, 240 a row) and a 4bpp form (colour byte and flag byte, 256
// pixels a row). One storage area serves both forms.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace biosrt {

inline constexpr uint8_t kMaskBit = 0x40;
inline constexpr uint8_t kLayer2Bit = 0x80;

enum class PixelForm { k2bpp, k4bpp };

struct FrameBuffer {
    static constexpr int kRows = 160;
    static constexpr int kMargin = 8;
    static constexpr int kVisibleWidth = 224;
    static constexpr int kVisibleHeight = 144;
    static constexpr int kPitch2bpp = 240;  // bytes a row, one byte a pixel
    static constexpr int kPitch4bpp = 512;  // bytes a row, two bytes a pixel
    static constexpr std::size_t kBytes2bpp = kRows * kPitch2bpp;
    static constexpr std::size_t kBytes4bpp = kRows * kPitch4bpp;

    // Zero at start: the first tick shows an all-zero picture.
    std::array<uint8_t, kBytes4bpp> bytes{};

    // The byte of buffer pixel (column, row) in the 2bpp form.
    uint8_t* pixel_2bpp(int column, int row) { return &bytes[row * kPitch2bpp + column]; }
    const uint8_t* pixel_2bpp(int column, int row) const {
        return &bytes[row * kPitch2bpp + column];
    }
    // The colour byte of buffer pixel (column, row) in the 4bpp form; the flag byte follows.
    uint8_t* pixel_4bpp(int column, int row) { return &bytes[row * kPitch4bpp + 2 * column]; }
    const uint8_t* pixel_4bpp(int column, int row) const {
        return &bytes[row * kPitch4bpp + 2 * column];
    }
};

// A 4bpp pixel is handled as one 16-bit number, colour byte | flag byte << 8, copied in and
// out of the buffer as it lies in memory.
static_assert(std::endian::native == std::endian::little,
              "4bpp pixels assume a little-endian host");

// What the passes need to know of a pixel form, so that each pass is written once.
template <PixelForm Form>
struct PixelLayout;

template <>
struct PixelLayout<PixelForm::k2bpp> {
    using Pixel = uint8_t;
    static constexpr int kPitch = FrameBuffer::kPitch2bpp;
    static constexpr int kStride = 1;      // bytes from one pixel to the next
    static constexpr int kFlagOffset = 0;  // the marks share the pixel byte
    static constexpr int kPaletteShift = 2;
    static constexpr uint8_t kColourBits = 0x03;  // what the transparency test looks at
    // Colour 0 is drawn like any other colour in palettes 0-3 and 8-11.
    static constexpr bool draws_colour0(unsigned palette) { return (palette & 4) == 0; }
    static constexpr uint8_t marks(Pixel pixel) { return pixel; }
    // The whole byte is written, so its marks go.
    static constexpr Pixel with_colour(Pixel, uint8_t colour) { return colour; }
};

template <>
struct PixelLayout<PixelForm::k4bpp> {
    using Pixel = uint16_t;
    static constexpr int kPitch = FrameBuffer::kPitch4bpp;
    static constexpr int kStride = 2;
    static constexpr int kFlagOffset = 1;  // the flag byte follows the colour byte
    static constexpr int kPaletteShift = 4;
    static constexpr uint8_t kColourBits = 0x0F;
    // Colour 0 is transparent in every palette.
    static constexpr bool draws_colour0(unsigned) { return false; }
    static constexpr uint8_t marks(Pixel pixel) { return static_cast<uint8_t>(pixel >> 8); }
    // Only the colour byte is written; the flag byte keeps the marks.
    static constexpr Pixel with_colour(Pixel pixel, uint8_t colour) {
        return static_cast<Pixel>((pixel & 0xFF00) | colour);
    }
};

// The first byte of buffer pixel (column, row) in the given form.
template <PixelForm Form>
constexpr int pixel_offset(int column, int row) {
    return row * PixelLayout<Form>::kPitch + column * PixelLayout<Form>::kStride;
}

template <PixelForm Form>
uint8_t* pixel_at(FrameBuffer& frame_buffer, int column, int row) {
    return frame_buffer.bytes.data() + pixel_offset<Form>(column, row);
}

template <PixelForm Form>
const uint8_t* pixel_at(const FrameBuffer& frame_buffer, int column, int row) {
    return frame_buffer.bytes.data() + pixel_offset<Form>(column, row);
}

}  // namespace biosrt
