// The background fill with the layers drawn over it in the same pass. On the picture the fill
// leaves one value, so what a layer draws over it needs no read of the buffer: each line is
// worked out from the planes and written once.
#pragma once

#include "display/display_state.hpp"
#include "render/frame_buffer.hpp"
#include "render/layer_planes.hpp"

namespace biosrt {

// The buffer as fill_background and draw_layer1 leave it. In the 4bpp form the fill leaves the
// margins as earlier frames left them in ColourModes 2 and 3, so there the layers are laid over
// the buffer as their own passes lay them.
template <PixelForm Form>
void fill_with_layer1(const DisplayState& display, LayerPlanes& planes, FrameBuffer& frame_buffer);

// The buffer as fill_background, draw_layer1 and draw_layer2_between_windows leave it.
template <PixelForm Form>
void fill_with_layers_between_windows(const DisplayState& display, LayerPlanes& planes,
                                      FrameBuffer& frame_buffer);

}  // namespace biosrt
