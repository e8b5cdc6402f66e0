// One composition of the console picture into the FrameBuffer, as the frame tick runs it.
#pragma once

#include "display/display_state.hpp"
#include "render/frame_buffer.hpp"
#include "render/layer_planes.hpp"

namespace biosrt {

// Background, then layer 1, layer 2 and sprites as the ControlWord asks, in the pixel form of
// the ColourMode (2bpp for modes 0 and 1, 4bpp for every other value). The layers come from
// `planes`, which keeps what it decodes for the next frames.
void compose_frame(const DisplayState& display, LayerPlanes& planes, FrameBuffer& frame_buffer);

// The same with planes of its own, decoded for this frame only.
void compose_frame(const DisplayState& display, FrameBuffer& frame_buffer);

}  // namespace biosrt
