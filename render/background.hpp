// The background fill that starts every composition.
#pragma once

#include "display/display_state.hpp"
#include "render/frame_buffer.hpp"

namespace biosrt {

// Fills the FrameBuffer with the background of the current ColourMode and ControlWord.
void fill_background(const DisplayState& display, FrameBuffer& frame_buffer);

}  // namespace biosrt
