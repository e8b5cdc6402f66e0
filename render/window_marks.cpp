// One marking algorithm for both windows and both pixel forms: the marks of a row within the
// window's lines and of a row outside them are built once per pass and laid over each visible
// row. The margin is never touched.
#include "render/window_marks.hpp"

#include <array>
#include <cstdint>

namespace biosrt {

namespace {

constexpr uint16_t kLayer2WindowMode = CONTROL_LAYER2_WINDOW_MASK;
constexpr uint16_t kLayer2InsideOnly = CONTROL_LAYER2_INSIDE_WINDOW;
constexpr uint16_t kLayer2OutsideOnly = CONTROL_LAYER2_OUTSIDE_WINDOW;

template <PixelForm Form>
constexpr int kRowBytes = PixelLayout<Form>::kStride* kScreenWidth;

// What a row keeps of each byte: all but the mask bit of each pixel's marks.
template <PixelForm Form>
constexpr std::array<uint8_t, kRowBytes<Form>> kKept = [] {
    std::array<uint8_t, kRowBytes<Form>> kept{};
    kept.fill(0xFF);
    for (int column = 0; column < kScreenWidth; ++column) {
        kept[column * PixelLayout<Form>::kStride + PixelLayout<Form>::kFlagOffset] =
            static_cast<uint8_t>(~kMaskBit);
    }
    return kept;
}();

// The mask bits of one visible row, at their places in the row.
template <PixelForm Form>
using RowMarks = std::array<uint8_t, kRowBytes<Form>>;

// Every pixel of a row takes the mask value `inside` where left <= x < right (unsigned 8-bit
// comparisons, so a wrapped right leaves no column inside), `outside` elsewhere.
template <PixelForm Form>
RowMarks<Form> row_marks(const ScreenWindow& window, uint8_t inside, uint8_t outside) {
    using Layout = PixelLayout<Form>;
    RowMarks<Form> marks{};
    for (int column = 0; column < kScreenWidth; ++column) {
        marks[column * Layout::kStride + Layout::kFlagOffset] =
            window.left <= column && column < window.right ? inside : outside;
    }
    return marks;
}

// One loop over the whole row, which the compiler vectorises.
template <PixelForm Form>
void mark_row(uint8_t* row, const RowMarks<Form>& marks) {
    for (int i = 0; i < kRowBytes<Form>; ++i) {
        // In 2bpp every byte holds marks, so the kept bits are one constant.
        const uint8_t kept =
            Form == PixelForm::k2bpp ? static_cast<uint8_t>(~kMaskBit) : kKept<Form>[i];
        row[i] = (row[i] & kept) | marks[i];
    }
}

// Gives the mask bit of every visible pixel the value `inside` or `outside` (0 or kMaskBit).
template <PixelForm Form>
void mark_window(FrameBuffer& frame_buffer, const ScreenWindow& window, uint8_t inside,
                 uint8_t outside) {
    const RowMarks<Form> within_lines = row_marks<Form>(window, inside, outside);
    const RowMarks<Form> other_lines = row_marks<Form>(window, outside, outside);
    for (int line = 0; line < kScreenHeight; ++line) {
        const bool in = window.top <= line && line < window.bottom;
        mark_row<Form>(
            pixel_at<Form>(frame_buffer, FrameBuffer::kMargin, FrameBuffer::kMargin + line),
            in ? within_lines : other_lines);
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
