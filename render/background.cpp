// The background fill: one block fill in the 2bpp modes, the visible area only in 4bpp.
#include "render/background.hpp"

#include <cstring>

#include "render/vector_clones.hpp"

namespace biosrt {

namespace {

// Mask bit plus palette 4, colour 0: a value no layer or sprite pixel of ColourMode 0 takes.
constexpr uint8_t kMonoBackground = 0x50;

// Palette (ControlWord bits 12-15) times 4 plus colour number (bits 8-9).
uint8_t background_value(uint16_t control) {
    return static_cast<uint8_t>(((control >> 12) & 15) * 4 + ((control >> 8) & 3));
}

// The visible area only, one 16-bit pixel at a time (colour byte, flag byte 0): a plain store
// loop, which beats copying a prepared row.
struct FillVisible4bpp {
    [[gnu::always_inline]] static void run(FrameBuffer& frame_buffer, uint8_t colour) {
        const uint16_t pixel = colour;
        for (int line = 0; line < FrameBuffer::kVisibleHeight; ++line) {
            uint8_t* row = pixel_at<PixelForm::k4bpp>(frame_buffer, FrameBuffer::kMargin,
                                                      FrameBuffer::kMargin + line);
            for (int column = 0; column < FrameBuffer::kVisibleWidth; ++column) {
                std::memcpy(row + 2 * column, &pixel, sizeof pixel);
            }
        }
    }
};

}  // namespace

uint16_t background_pixel(const DisplayState& display) {
    switch (display.colour_mode) {
        case 1:
        case 2:
        case 3:
            return background_value(display.control);
        default:
            return display.uses_4bpp_form() ? kMonoBackground << 8 | kMonoBackground
                                            : kMonoBackground;
    }
}

bool background_fills_margins(const DisplayState& display) {
    return display.colour_mode != 2 && display.colour_mode != 3;
}

void fill_background(const DisplayState& display, FrameBuffer& frame_buffer) {
    switch (display.colour_mode) {
        case 1:
            std::memset(frame_buffer.bytes.data(), background_value(display.control),
                        FrameBuffer::kBytes2bpp);
            return;
        case 2:
        case 3:
            run_kernel<FillVisible4bpp>(frame_buffer, background_value(display.control));
            return;
        default: {
            // Modes above 3 run the 4bpp pipeline: fill the whole buffer of that form like mode 0.
            const std::size_t bytes =
                display.uses_4bpp_form() ? FrameBuffer::kBytes4bpp : FrameBuffer::kBytes2bpp;
            std::memset(frame_buffer.bytes.data(), kMonoBackground, bytes);
            return;
        }
    }
}

}  // namespace biosrt
