// The background fill that starts every composition.
#pragma once

#include "display/display_state.hpp"
#include "render/frame_buffer.hpp"

namespace biosrt {

// Fills the FrameBuffer with the background of the current ColourMode and ControlWord.
void fill_background(const DisplayState& display, FrameBuffer& frame_buffer);

// What the fill leaves in every visible pixel: the byte of the 2bpp form, or the colour byte
// and flag byte (colour | flags << 8) of the 4bpp form.
uint16_t background_pixel(const DisplayState& display);

}  // namespace biosrt
