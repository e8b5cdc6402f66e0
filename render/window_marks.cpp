// One marking algorithm for both windows and both pixel forms; the margin is never touched.
#include "render/window_marks.hpp"

#include <algorithm>
#include <cstdint>

namespace biosrt {

namespace {

constexpr uint16_t kLayer2WindowMode = 0x0030;
constexpr uint16_t kLayer2InsideOnly = 0x0020;
constexpr uint16_t kLayer2OutsideOnly = 0x0030;

template <PixelForm Form>
void set_mask_bits(uint8_t* row, int begin, int end, uint8_t mask) {
    using Layout = PixelLayout<Form>;
    for (int column = begin; column < end; ++column) {
        uint8_t& flags = row[column * Layout::kStride + Layout::kFlagOffset];
        flags = static_cast<uint8_t>((flags & ~kMaskBit) | mask);
    }
}

// Gives every visible pixel the mask value `inside` or `outside`; the comparisons are the
// unsigned 8-bit ones of the window, so a wrapped right or bottom leaves nothing inside.
template <PixelForm Form>
void mark_window(FrameBuffer& frame_buffer, const ScreenWindow& window, uint8_t inside,
                 uint8_t outside) {
    const int inside_begin = std::min<int>(window.left, kScreenWidth);
    const int inside_end = std::max(inside_begin, std::min<int>(window.right, kScreenWidth));
    for (int line = 0; line < kScreenHeight; ++line) {
        uint8_t* row =
            pixel_at<Form>(frame_buffer, FrameBuffer::kMargin, FrameBuffer::kMargin + line);
        if (line < window.top || line >= window.bottom) {
            set_mask_bits<Form>(row, 0, kScreenWidth, outside);
            continue;
        }
        set_mask_bits<Form>(row, 0, inside_begin, outside);
        set_mask_bits<Form>(row, inside_begin, inside_end, inside);
        set_mask_bits<Form>(row, inside_end, kScreenWidth, outside);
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
