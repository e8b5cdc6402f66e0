// One marking algorithm for both windows and both pixel forms: each visible row in at most
// three runs, outside, inside and outside the window's columns. The margin is never touched.
#include "render/window_marks.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "render/vector_clones.hpp"

namespace biosrt {

namespace {

constexpr uint16_t kLayer2WindowMode = CONTROL_LAYER2_WINDOW_MASK;
constexpr uint16_t kLayer2InsideOnly = CONTROL_LAYER2_INSIDE_WINDOW;
constexpr uint16_t kLayer2OutsideOnly = CONTROL_LAYER2_OUTSIDE_WINDOW;

// Gives the mask bit of pixels [first, end) of a row the value `mark` (0 or kMaskBit), each
// pixel taken as one number so that the loop is one masked store the compiler vectorises.
template <PixelForm Form>
void mark_pixels(uint8_t* row, int first, int end, uint8_t mark) {
    using Pixel = typename PixelLayout<Form>::Pixel;
    constexpr int kShift = 8 * PixelLayout<Form>::kFlagOffset;
    const auto kept = static_cast<Pixel>(~(Pixel{kMaskBit} << kShift));
    const auto set = static_cast<Pixel>(Pixel{mark} << kShift);
    for (int column = first; column < end; ++column) {
        Pixel pixel;
        std::memcpy(&pixel, row + column * sizeof(Pixel), sizeof pixel);
        pixel = static_cast<Pixel>((pixel & kept) | set);
        std::memcpy(row + column * sizeof(Pixel), &pixel, sizeof pixel);
    }
}

// Gives the mask bit of every visible pixel the value `inside` or `outside` (0 or kMaskBit):
// inside where left <= x < right and top <= y < bottom, in unsigned 8-bit comparisons, so a
// wrapped right or bottom leaves no column or line inside.
template <PixelForm Form>
BIOSRT_VECTOR_CLONES void mark_window(FrameBuffer& frame_buffer, const ScreenWindow& window,
                                      uint8_t inside, uint8_t outside) {
    const int left = std::min<int>(window.left, kScreenWidth);
    const int right = std::clamp<int>(window.right, left, kScreenWidth);
    for (int line = 0; line < kScreenHeight; ++line) {
        uint8_t* row =
            pixel_at<Form>(frame_buffer, FrameBuffer::kMargin, FrameBuffer::kMargin + line);
        const bool within_lines = window.top <= line && line < window.bottom;
        if (!within_lines || inside == outside) {
            mark_pixels<Form>(row, 0, kScreenWidth, outside);
            continue;
        }
        mark_pixels<Form>(row, 0, left, outside);
        mark_pixels<Form>(row, left, right, inside);
        mark_pixels<Form>(row, right, kScreenWidth, outside);
    }
}

}  // namespace

template <PixelForm Form>
void mark_layer2_window(const DisplayState& display, FrameBuffer& frame_buffer) {
    switch (display.control & kLayer2WindowMode) {
        case kLayer2InsideOnly:
            mark_window<Form>(frame_buffer, display.layer2_window, 0, kMaskBit);
            return;
        case kLayer2OutsideOnly:
            mark_window<Form>(frame_buffer, display.layer2_window, kMaskBit, 0);
            return;
        default:
            mark_window<Form>(frame_buffer, display.layer2_window, 0, 0);
            return;
    }
}

template <PixelForm Form>
void mark_sprite_window(const DisplayState& display, FrameBuffer& frame_buffer) {
    const uint8_t outside = (display.control & kControlSpriteWindow) != 0 ? kMaskBit : 0;
    mark_window<Form>(frame_buffer, display.sprite_window, 0, outside);
}

template void mark_layer2_window<PixelForm::k2bpp>(const DisplayState&, FrameBuffer&);
template void mark_layer2_window<PixelForm::k4bpp>(const DisplayState&, FrameBuffer&);
template void mark_sprite_window<PixelForm::k2bpp>(const DisplayState&, FrameBuffer&);
template void mark_sprite_window<PixelForm::k4bpp>(const DisplayState&, FrameBuffer&);

}  // namespace biosrt
