// The two window passes: each rewrites the mask bit of every visible pixel, the layer-2 one for
// layer 2, the sprite one for the sprites. The marks of a window are worked out once a frame as
// rows of buffer columns, so that layer 2's kernel can apply both on its way through a line.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "display/display_state.hpp"
#include "render/frame_buffer.hpp"

namespace biosrt {

// What a window pass does to a buffer pixel of a line: (pixel & keep[column]) | set[column].
// Visible columns lose their mask bit and get the window's; margin columns keep everything.
template <PixelForm Form>
struct MarkRows {
    using Pixel = typename PixelLayout<Form>::Pixel;
    static constexpr int kColumns = 256;

    std::array<Pixel, kColumns> keep{};
    std::array<Pixel, kColumns> through{};  // set, on a line through the window
    std::array<Pixel, kColumns> beside{};   // set, on any other line
    int top = 0;
    int bottom = 0;

    const Pixel* set_row(int line) const {
        return top <= line && line < bottom ? through.data() : beside.data();
    }
};

// 0xFF in each column where `set` (a row of marks) leaves the mask bit clear, 0 where it sets
// it: where layer 2 may draw on a line with those marks.
template <PixelForm Form>
std::array<uint8_t, MarkRows<Form>::kColumns> allow_row(
    const std::array<typename MarkRows<Form>::Pixel, MarkRows<Form>::kColumns>& set) {
    std::array<uint8_t, MarkRows<Form>::kColumns> allow;
    for (int column = 0; column < MarkRows<Form>::kColumns; ++column) {
        allow[column] = (PixelLayout<Form>::marks(set[column]) & kMaskBit) != 0 ? 0 : 0xFF;
    }
    return allow;
}

// Applies the marks to the visible pixels of buffer row `row`, picture line `line`.
template <PixelForm Form>
inline void mark_line(const MarkRows<Form>& marks, int line, uint8_t* row) {
    using Pixel = typename MarkRows<Form>::Pixel;
    const Pixel* set = marks.set_row(line);
    for (int column = FrameBuffer::kMargin; column < FrameBuffer::kMargin + kScreenWidth;
         ++column) {
        Pixel pixel;
        std::memcpy(&pixel, row + column * sizeof(Pixel), sizeof pixel);
        pixel = static_cast<Pixel>((pixel & marks.keep[column]) | set[column]);
        std::memcpy(row + column * sizeof(Pixel), &pixel, sizeof pixel);
    }
}

// The marks of the layer-2 window by ControlWord bits 4-5, and of the sprite window by bit 3.
template <PixelForm Form>
MarkRows<Form> layer2_window_marks(const DisplayState& display);
template <PixelForm Form>
MarkRows<Form> sprite_window_marks(const DisplayState& display);

// Sets the mask bit where layer 2 must not draw, by ControlWord bits 4-5 and `layer2_window`.
template <PixelForm Form>
void mark_layer2_window(const DisplayState& display, FrameBuffer& frame_buffer);

// Sets the mask bit outside `sprite_window` while ControlWord bit 3 is set, clears it
// everywhere otherwise.
template <PixelForm Form>
void mark_sprite_window(const DisplayState& display, FrameBuffer& frame_buffer);

}  // namespace biosrt
