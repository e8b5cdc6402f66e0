// Screen output: copies the picture of the FrameBuffer to the HostScreen in one of four
// layouts, draws the static screen frame of a layout, and answers the orientation services.
#pragma once

#include <cstdint>

#include <biosrt/biosrt.h>

#include "input/keyboard.hpp"
#include "pc/host_screen.hpp"
#include "render/frame_buffer.hpp"

namespace biosrt {

inline constexpr uint8_t kBorderColour = HOST_INDEX_MODE01_WHITE;

// The host colour index a picture pixel shows as. 2bpp: (byte AND 3Fh) OR 40h, the mask and
// layer-2 bits never show. 4bpp: the colour byte; the flag byte is not read.
template <PixelForm Form>
constexpr uint8_t host_index(uint8_t byte) {
    if constexpr (Form == PixelForm::k2bpp) {
        return static_cast<uint8_t>((byte & 0x3F) | 0x40);
    } else {
        return byte;
    }
}

struct ScreenOutput {
    // OutputLayout: the layout number times two; (word AND 6) / 2 is the layout in effect.
    uint16_t layout_word = 0;
    // XORed with 5 before every layout-1 output, so the outputs see 3, 6, 3, ...
    uint8_t column_drop_phase = 6;
};

// The picture of the previous composition onto the picture area(s) of the current layout;
// nothing else of the HostScreen is written. Instantiated for both pixel forms.
template <PixelForm Form>
void output_frame(ScreenOutput& output, const FrameBuffer& frame, HostScreen& screen);

// A frame that nobody sees (a replay's) leaves the screen as it is; the output moves on as
// output_frame moves it, so that the next frame seen is output as it would have been.
void skip_frame_output(ScreenOutput& output);

// Clears the whole HostScreen and draws the border of the current layout.
void draw_screen_frame(const ScreenOutput& output, HostScreen& screen);

// Stores the layout, loads eleven codes into the active KeyMap (key_map nullptr: the default
// map of the stored layout word) and draws the new screen frame.
void set_output_layout(ScreenOutput& output, Keyboard& keyboard, HostScreen& screen,
                       uint16_t layout, const uint8_t* key_map);

// The layout in effect, 0-3.
uint16_t get_output_layout(const ScreenOutput& output);

}  // namespace biosrt
