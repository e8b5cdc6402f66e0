// The two window passes: each rewrites the mask bit of every visible pixel, the layer-2 one for
// layer 2, the sprite one for the sprites.
#pragma once

#include "display/display_state.hpp"
#include "render/frame_buffer.hpp"

namespace biosrt {

// Sets the mask bit where layer 2 must not draw, by ControlWord bits 4-5 and `layer2_window`.
template <PixelForm Form>
void mark_layer2_window(const DisplayState& display, FrameBuffer& frame_buffer);

// Sets the mask bit outside `sprite_window` while ControlWord bit 3 is set, clears it
// everywhere otherwise.
template <PixelForm Form>
void mark_sprite_window(const DisplayState& display, FrameBuffer& frame_buffer);

}  // namespace biosrt
