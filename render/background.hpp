// The background fill that starts every composition.
#pragma once

#include "display/display_state.hpp"
#include "render/frame_buffer.hpp"

namespace biosrt {

// Fills the FrameBuffer with the background of the current ColourMode and ControlWord.
void fill_background(const DisplayState& display, FrameBuffer& frame_buffer);

// Whether the fill leaves the mask bit of every visible pixel clear (ColourModes 1-3).
bool background_mask_clear(const DisplayState& display);

}  // namespace biosrt
