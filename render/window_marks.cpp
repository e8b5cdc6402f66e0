// One marking algorithm for both windows and both pixel forms. Every row outside the window's
// lines takes one constant word of marks; the rows within them take a marks row built once per
// pass. The margin is never touched.
#include "render/window_marks.hpp"

#include <array>
#include <cstdint>

#include "render/pixel_word.hpp"

namespace biosrt {

namespace {

constexpr uint16_t kLayer2WindowMode = 0x0030;
constexpr uint16_t kLayer2InsideOnly = 0x0020;
constexpr uint16_t kLayer2OutsideOnly = 0x0030;

template <PixelForm Form>
constexpr int kRowBytes = kScreenWidth* PixelLayout<Form>::kStride;

template <PixelForm Form>
constexpr int kRowWords = kRowBytes<Form> / 8;

// The mask bits of the pixels of a word, where they lie in the word.
template <PixelForm Form>
constexpr PixelWord kMaskBits = each_pixel<Form>(kMaskBit) << (8 * PixelLayout<Form>::kFlagOffset);

template <PixelForm Form>
using MarksRow = std::array<PixelWord, kRowWords<Form>>;

// The mask bits of one visible row within the window's lines: `inside` for the columns
// left <= x < right (unsigned 8-bit comparisons, so a wrapped right leaves none), `outside` for
// the others.
template <PixelForm Form>
MarksRow<Form> window_row(const ScreenWindow& window, uint8_t inside, uint8_t outside) {
    using Layout = PixelLayout<Form>;
    std::array<uint8_t, kRowBytes<Form>> bytes{};
    for (int column = 0; column < kScreenWidth; ++column) {
        const bool in = window.left <= column && column < window.right;
        bytes[column * Layout::kStride + Layout::kFlagOffset] = in ? inside : outside;
    }
    MarksRow<Form> row;
    for (int word = 0; word < kRowWords<Form>; ++word) {
        row[word] = load_word(&bytes[word * 8]);
    }
    return row;
}

template <PixelForm Form>
void set_row_marks(uint8_t* row, const MarksRow<Form>& marks) {
    for (int word = 0; word < kRowWords<Form>; ++word) {
        uint8_t* pixels = row + word * 8;
        store_word(pixels, (load_word(pixels) & ~kMaskBits<Form>) | marks[word]);
    }
}

// Gives the mask bit of every visible pixel the value `inside` or `outside` (0 or kMaskBit).
template <PixelForm Form>
void mark_window(FrameBuffer& frame_buffer, const ScreenWindow& window, uint8_t inside,
                 uint8_t outside) {
    const MarksRow<Form> within_lines = window_row<Form>(window, inside, outside);
    MarksRow<Form> other_lines;
    other_lines.fill(outside != 0 ? kMaskBits<Form> : 0);
    for (int line = 0; line < kScreenHeight; ++line) {
        const bool in = window.top <= line && line < window.bottom;
        set_row_marks<Form>(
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
