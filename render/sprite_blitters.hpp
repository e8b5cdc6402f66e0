// The sprite blitters: one algorithm for an 8 x 8 sprite tile, specialised at compile time for
// pixel form, flips, priority and window side, and the selection tables indexed by
// v = SpriteTileWord >> 12.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "render/frame_buffer.hpp"
#include "render/pixel_word.hpp"

namespace biosrt {

enum class WindowSide { kNone, kInsideOnly, kOutsideOnly };

// Draws pattern (64 colour numbers) with its top-left pixel at buffer pixel (bx, by); bx < 232
// and by < 152, so the margin takes whatever overhangs the picture.
using SpriteBlitter = void (*)(FrameBuffer& frame_buffer, int bx, int by, const uint8_t* pattern,
                               uint8_t palette_base);
using BlitterTable = std::array<SpriteBlitter, 16>;

// One word of a sprite row; `colours` holds the pattern bytes in the form's layout.
template <PixelForm Form, bool InFront, WindowSide Side>
inline void blit_word(uint8_t* dest, PixelWord colours, PixelWord palette_base, PixelWord colour0) {
    const PixelWord pixels = load_word(dest);
    PixelWord drawn = coloured_pixels<Form>(colours) | colour0;
    if constexpr (Side == WindowSide::kInsideOnly) {
        drawn &= ~marked_pixels<Form, kMaskBit>(pixels);
    } else if constexpr (Side == WindowSide::kOutsideOnly) {
        drawn &= marked_pixels<Form, kMaskBit>(pixels);
    }
    if constexpr (!InFront) {
        drawn &= ~marked_pixels<Form, kLayer2Bit>(pixels);
    }
    store_word(dest, blend(drawn, colours | palette_base, pixels));
}

// The flips fix the order in which the pattern is read; the window side and the priority fix
// which marks are tested. In 2bpp the whole pixel byte is written, which clears both marks; in
// 4bpp only the colour byte is.
template <PixelForm Form, bool HFlip, bool VFlip, bool InFront, WindowSide Side>
void blit_sprite(FrameBuffer& frame_buffer, int bx, int by, const uint8_t* pattern,
                 uint8_t palette_base) {
    using Layout = PixelLayout<Form>;
    const PixelWord base = each_pixel<Form>(palette_base);
    const PixelWord colour0 = colour0_pixels<Form>(palette_base >> Layout::kPaletteShift);
    uint8_t* row = pixel_at<Form>(frame_buffer, bx, by);
    for (int ty = 0; ty < 8; ++ty) {
        PixelWord colours = load_word(pattern + (VFlip ? 7 - ty : ty) * 8);
        if constexpr (HFlip) {
            colours = reverse_bytes(colours);
        }
        if constexpr (Form == PixelForm::k2bpp) {
            blit_word<Form, InFront, Side>(row, colours, base, colour0);
        } else {
            blit_word<Form, InFront, Side>(row, spread_to_pixels(static_cast<uint32_t>(colours)),
                                           base, colour0);
            blit_word<Form, InFront, Side>(
                row + 8, spread_to_pixels(static_cast<uint32_t>(colours >> 32)), base, colour0);
        }
        row += Layout::kPitch;
    }
}

namespace detail {

constexpr WindowSide window_side(bool windowed, std::size_t v) {
    if (!windowed) {
        return WindowSide::kNone;
    }
    return (v & 1) != 0 ? WindowSide::kOutsideOnly : WindowSide::kInsideOnly;
}

// Bits of v: 3 vertical flip, 2 horizontal flip, 1 priority, 0 window side (1 = outside-only).
template <PixelForm Form, bool Windowed, std::size_t... V>
constexpr BlitterTable make_blitter_table(std::index_sequence<V...>) {
    return {
        &blit_sprite<Form, (V & 4) != 0, (V & 8) != 0, (V & 2) != 0, window_side(Windowed, V)>...};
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
