// The sprite blitters: one algorithm for an 8 x 8 sprite tile, instantiated at compile time for
// pixel form, flips, priority and window side, and the selection tables indexed by
// v = SpriteTileWord >> 12.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "display/display_state.hpp"
#include "render/frame_buffer.hpp"
#include "render/pixel_word.hpp"
#include "render/tile_row.hpp"

namespace biosrt {

enum class WindowSide { kNone, kInsideOnly, kOutsideOnly };

// Whether a sprite tile with its top-left pixel at buffer pixel (bx, by) fits the buffer: it
// starts on the picture or in the left or top margin, and the margin takes what overhangs.
constexpr bool tile_fits(int bx, int by) {
    return bx >= 0 && bx < FrameBuffer::kMargin + kScreenWidth && by >= 0 &&
           by < FrameBuffer::kMargin + kScreenHeight;
}

// Draws pattern (64 colour numbers) with its top-left pixel at buffer pixel (bx, by). A
// position where the tile does not fit draws nothing.
using SpriteBlitter = void (*)(FrameBuffer& frame_buffer, int bx, int by, const uint8_t* pattern,
                               uint8_t palette_base);
using BlitterTable = std::array<SpriteBlitter, 16>;

// Two tile rows of 8 colour numbers.
using TwoRows = uint64_t __attribute__((vector_size(16)));

// The sprite rule for one pixel: colour number k over buffer pixel p. Only the marks of p are
// tested, and only those that the blitter's window side and priority call for.
template <PixelForm Form, bool InFront, WindowSide Side>
typename PixelLayout<Form>::Pixel sprite_pixel(uint8_t k, uint8_t palette_base,
                                               uint8_t colour0_drawn,
                                               typename PixelLayout<Form>::Pixel p) {
    using Layout = PixelLayout<Form>;
    const uint8_t marks = Layout::marks(p);
    const bool opaque = ((k & Layout::kColourBits) | colour0_drawn) != 0;
    bool window_open = true;
    if constexpr (Side == WindowSide::kInsideOnly) {
        window_open = (marks & kMaskBit) == 0;
    } else if constexpr (Side == WindowSide::kOutsideOnly) {
        window_open = (marks & kMaskBit) != 0;
    }
    const bool uncovered = InFront || (marks & kLayer2Bit) == 0;
    // Bitwise & keeps the loop over the tile free of branches.
    return (opaque & window_open & uncovered)
               ? Layout::with_colour(p, static_cast<uint8_t>(k | palette_base))
               : p;
}

// The flips fix the order in which the pattern is read into screen order. The tile and the
// buffer pixels under it are then combined in one loop of 64 that the compiler vectorises.
template <PixelForm Form, bool HFlip, bool VFlip, bool InFront, WindowSide Side>
void blit_sprite(FrameBuffer& frame_buffer, int bx, int by, const uint8_t* pattern,
                 uint8_t palette_base) {
    using Layout = PixelLayout<Form>;
    using Pixel = typename Layout::Pixel;
    if (!tile_fits(bx, by)) {
        return;
    }
    std::array<uint8_t, kTilePixels> colours;
    std::array<Pixel, kTilePixels> pixels;
    uint8_t* top_left = pixel_at<Form>(frame_buffer, bx, by);
    // The tile rows two at a time, put together in a register and stored as 16 bytes: the
    // loop below reads 16 bytes at a time, which waits long on two 8-byte stores (a flipped
    // row is turned in a register, so those rows could not be one copy).
    for (int ty = 0; ty < 8; ty += 2) {
        const TwoRows rows = {tile_row(pattern, ty, HFlip, VFlip),
                              tile_row(pattern, ty + 1, HFlip, VFlip)};
        std::memcpy(&colours[8 * ty], &rows, sizeof rows);
    }
    for (int ty = 0; ty < 8; ++ty) {
        std::memcpy(&pixels[8 * ty], top_left + ty * Layout::kPitch, 8 * sizeof(Pixel));
    }
    const uint8_t colour0_drawn =
        Layout::draws_colour0(palette_base >> Layout::kPaletteShift) ? 1 : 0;
    for (int i = 0; i < kTilePixels; ++i) {
        pixels[i] =
            sprite_pixel<Form, InFront, Side>(colours[i], palette_base, colour0_drawn, pixels[i]);
    }
    for (int ty = 0; ty < 8; ++ty) {
        std::memcpy(top_left + ty * Layout::kPitch, &pixels[8 * ty], 8 * sizeof(Pixel));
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
