// One marking algorithm for both windows and both pixel forms: the marks of a row within the
// window's lines and of a row outside them are built once per pass and laid over each visible
// row. The margin is never touched.
#include "render/window_marks.hpp"

#include <array>
#include <cstdint>

namespace biosrt {

namespace {

constexpr uint16_t kLayer2WindowMode = 0x0030;
constexpr uint16_t kLayer2InsideOnly = 0x0020;
constexpr uint16_t kLayer2OutsideOnly = 0x0030;

template <PixelForm Form>
constexpr int kRowBytes = kScreenWidth* PixelLayout<Form>::kStride;

// The marks of one visible row: each byte is kept under `keep` and then gets the bits of
// `set`, so that a whole row is marked in one loop the compiler vectorises.
template <PixelForm Form>
struct RowMarks {
    std::array<uint8_t, kRowBytes<Form>> keep;
    std::array<uint8_t, kRowBytes<Form>> set;
};

// Every pixel of a row takes the mask value `inside` where left <= x < right (unsigned 8-bit
// comparisons, so a wrapped right leaves no column inside), `outside` elsewhere.
template <PixelForm Form>
RowMarks<Form> row_marks(const ScreenWindow& window, uint8_t inside, uint8_t outside) {
    using Layout = PixelLayout<Form>;
    RowMarks<Form> marks;
    marks.keep.fill(0xFF);
    marks.set.fill(0);
    for (int column = 0; column < kScreenWidth; ++column) {
        const int flags = column * Layout::kStride + Layout::kFlagOffset;
        marks.keep[flags] = static_cast<uint8_t>(~kMaskBit);
        marks.set[flags] = window.left <= column && column < window.right ? inside : outside;
    }
    return marks;
}

template <PixelForm Form>
void mark_row(uint8_t* row, const RowMarks<Form>& marks) {
    for (int i = 0; i < kRowBytes<Form>; ++i) {
        row[i] = (row[i] & marks.keep[i]) | marks.set[i];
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
