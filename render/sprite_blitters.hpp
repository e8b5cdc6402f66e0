// The sprite blitters: one algorithm for an 8 x 8 sprite tile, specialised at compile time for
// pixel form, flips, priority and window side, and the selection tables indexed by
// v = SpriteTileWord >> 12.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "render/frame_buffer.hpp"

namespace biosrt {

enum class WindowSide { kNone, kInsideOnly, kOutsideOnly };

// Draws pattern (64 colour numbers) with its top-left pixel at buffer pixel (bx, by); bx < 232
// and by < 152, so the margin takes whatever overhangs the picture.
using SpriteBlitter = void (*)(FrameBuffer& frame_buffer, int bx, int by, const uint8_t* pattern,
                               uint8_t palette_base);
using BlitterTable = std::array<SpriteBlitter, 16>;

// The flips fix the order in which the pattern is read; the window side and the priority fix
// which marks are tested. In 2bpp the whole pixel byte is written, which clears both marks; in
// 4bpp only the colour byte is.
template <PixelForm Form, bool HFlip, bool VFlip, bool InFront, WindowSide Side>
void blit_sprite(FrameBuffer& frame_buffer, int bx, int by, const uint8_t* pattern,
                 uint8_t palette_base) {
    using Layout = PixelLayout<Form>;
    const uint8_t colour0_drawn = Layout::colour0_drawn(palette_base >> Layout::kPaletteShift);
    uint8_t* row = pixel_at<Form>(frame_buffer, bx, by);
    for (int ty = 0; ty < 8; ++ty) {
        const uint8_t* source = pattern + (VFlip ? 7 - ty : ty) * 8;
        for (int tx = 0; tx < 8; ++tx) {
            const uint8_t k = source[HFlip ? 7 - tx : tx];
            uint8_t* pixel = row + tx * Layout::kStride;
            const uint8_t flags = pixel[Layout::kFlagOffset];
            bool drawn = ((k & Layout::kColourBits) | colour0_drawn) != 0;
            if constexpr (Side == WindowSide::kInsideOnly) {
                drawn = drawn && (flags & kMaskBit) == 0;
            } else if constexpr (Side == WindowSide::kOutsideOnly) {
                drawn = drawn && (flags & kMaskBit) != 0;
            }
            if constexpr (!InFront) {
                drawn = drawn && (flags & kLayer2Bit) == 0;
            }
            pixel[0] = drawn ? static_cast<uint8_t>(k | palette_base) : pixel[0];
        }
        row += Layout::kPitch;
    }
}

namespace detail {

// Bits of v: 3 vertical flip, 2 horizontal flip, 1 priority, 0 window side (1 = outside-only).
template <PixelForm Form, bool Windowed, std::size_t... V>
constexpr BlitterTable make_blitter_table(std::index_sequence<V...>) {
    return {&blit_sprite < Form, (V & 4) != 0, (V & 8) != 0, (V & 2) != 0,
            !Windowed      ? WindowSide::kNone
            : (V & 1) != 0 ? WindowSide::kOutsideOnly
                           : WindowSide::kInsideOnly > ...};
}

}  // namespace detail

// While the sprite window is off: v and v ^ 1 lead to the same blitter, 8 in all.
template <PixelForm Form>
inline constexpr BlitterTable kPlainBlitters =
    detail::make_blitter_table<Form, false>(std::make_index_sequence<16>{});

// While the sprite window is in force: 16 blitters, bit 0 of v choosing the window side.
template <PixelForm Form>
inline constexpr BlitterTable kWindowedBlitters =
    detail::make_blitter_table<Form, true>(std::make_index_sequence<16>{});

}  // namespace biosrt
