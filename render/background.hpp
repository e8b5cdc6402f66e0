// The background fill that starts every composition.
#pragma once

#include "display/display_state.hpp"
#include "render/frame_buffer.hpp"

namespace biosrt {

// Fills the FrameBuffer with the background of the current ColourMode and ControlWord.
void fill_background(const DisplayState& display, FrameBuffer& frame_buffer);

// Whether the fill covers the whole buffer, margins too (it covers the picture alone in the
// 4bpp ColourModes 2 and 3).
bool background_fills_margins(const DisplayState& display);

// What the fill leaves in every visible pixel: the byte of the 2bpp form, or the colour byte
// and flag byte (colour | flags << 8) of the 4bpp form.
uint16_t background_pixel(const DisplayState& display);

}  // namespace biosrt
