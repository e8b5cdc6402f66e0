// One marking algorithm for both windows and both pixel forms: a window's marks are two rows
// of buffer columns, one for the lines through it and one for the others. The margin is never
// touched.
#include "render/window_marks.hpp"

#include <algorithm>
#include <cstdint>

#include "render/vector_clones.hpp"

namespace biosrt {

namespace {

constexpr uint16_t kLayer2WindowMode = CONTROL_LAYER2_WINDOW_MASK;
constexpr uint16_t kLayer2InsideOnly = CONTROL_LAYER2_INSIDE_WINDOW;
constexpr uint16_t kLayer2OutsideOnly = CONTROL_LAYER2_OUTSIDE_WINDOW;

constexpr int kFirstVisible = FrameBuffer::kMargin;
constexpr int kEndVisible = FrameBuffer::kMargin + kScreenWidth;

// The mask bit `inside` or `outside` (0 or kMaskBit) of every visible pixel: inside where
// left <= x < right and top <= y < bottom, in unsigned 8-bit comparisons, so a wrapped right
// or bottom leaves no column or line inside.
template <PixelForm Form>
MarkRows<Form> window_marks(const ScreenWindow& window, uint8_t inside, uint8_t outside) {
    using Pixel = typename MarkRows<Form>::Pixel;
    constexpr int kShift = 8 * PixelLayout<Form>::kFlagOffset;
    const auto mark = [](uint8_t bit) { return static_cast<Pixel>(Pixel{bit} << kShift); };
    MarkRows<Form> marks;
    marks.keep.fill(static_cast<Pixel>(~Pixel{0}));
    std::fill(&marks.keep[kFirstVisible], &marks.keep[kEndVisible],
              static_cast<Pixel>(~mark(kMaskBit)));
    std::fill(&marks.beside[kFirstVisible], &marks.beside[kEndVisible], mark(outside));
    marks.through = marks.beside;
    const int left = std::min<int>(window.left, kScreenWidth);
    const int right = std::clamp<int>(window.right, left, kScreenWidth);
    std::fill(&marks.through[kFirstVisible + left], &marks.through[kFirstVisible + right],
              mark(inside));
    marks.top = window.top;
    marks.bottom = window.bottom;
    return marks;
}

template <PixelForm Form>
struct ApplyMarks {
    [[gnu::always_inline]] static void run(const MarkRows<Form>& marks, FrameBuffer& frame_buffer) {
        for (int line = 0; line < kScreenHeight; ++line) {
            mark_line<Form>(marks, line,
                            pixel_at<Form>(frame_buffer, 0, FrameBuffer::kMargin + line));
        }
    }
};

template <PixelForm Form>
void apply_marks(const MarkRows<Form>& marks, FrameBuffer& frame_buffer) {
    run_kernel<ApplyMarks<Form>>(marks, frame_buffer);
}

}  // namespace

template <PixelForm Form>
MarkRows<Form> layer2_window_marks(const DisplayState& display) {
    switch (display.control & kLayer2WindowMode) {
        case kLayer2InsideOnly:
            return window_marks<Form>(display.layer2_window, 0, kMaskBit);
        case kLayer2OutsideOnly:
            return window_marks<Form>(display.layer2_window, kMaskBit, 0);
        default:
            return window_marks<Form>(display.layer2_window, 0, 0);
    }
}

template <PixelForm Form>
MarkRows<Form> sprite_window_marks(const DisplayState& display) {
    const uint8_t outside = (display.control & kControlSpriteWindow) != 0 ? kMaskBit : 0;
    return window_marks<Form>(display.sprite_window, 0, outside);
}

template <PixelForm Form>
void mark_layer2_window(const DisplayState& display, FrameBuffer& frame_buffer) {
    apply_marks<Form>(layer2_window_marks<Form>(display), frame_buffer);
}

template <PixelForm Form>
void mark_sprite_window(const DisplayState& display, FrameBuffer& frame_buffer) {
    apply_marks<Form>(sprite_window_marks<Form>(display), frame_buffer);
}

template MarkRows<PixelForm::k2bpp> layer2_window_marks<PixelForm::k2bpp>(const DisplayState&);
template MarkRows<PixelForm::k4bpp> layer2_window_marks<PixelForm::k4bpp>(const DisplayState&);
template MarkRows<PixelForm::k2bpp> sprite_window_marks<PixelForm::k2bpp>(const DisplayState&);
template MarkRows<PixelForm::k4bpp> sprite_window_marks<PixelForm::k4bpp>(const DisplayState&);
template void mark_layer2_window<PixelForm::k2bpp>(const DisplayState&, FrameBuffer&);
template void mark_layer2_window<PixelForm::k4bpp>(const DisplayState&, FrameBuffer&);
template void mark_sprite_window<PixelForm::k2bpp>(const DisplayState&, FrameBuffer&);
template void mark_sprite_window<PixelForm::k4bpp>(const DisplayState&, FrameBuffer&);

}  // namespace biosrt
