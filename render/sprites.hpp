// The sprite pass: the sprite range from its highest number down, one blitter per sprite.
#pragma once

#include "display/display_state.hpp"
#include "render/frame_buffer.hpp"

namespace biosrt {

// Draws the sprites of the range over the composition; the sprite window pass runs first.
template <PixelForm Form>
void draw_sprites(const DisplayState& display, FrameBuffer& frame_buffer);

}  // namespace biosrt
