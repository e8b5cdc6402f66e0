// The 2bpp form's background fill with the layers drawn over it in the same pass. The fill
// leaves one value in every byte, so what a layer draws over it needs no read of the buffer:
// each line is worked out from the planes and written once, every byte of it.
#pragma once

#include <cstdint>

#include "display/display_state.hpp"
#include "render/frame_buffer.hpp"
#include "render/layer_planes.hpp"

namespace biosrt {

// The buffer as fill_background and draw_layer1 leave it, when `background` is the fill's byte.
void fill_with_layer1(const DisplayState& display, LayerPlanes& planes, FrameBuffer& frame_buffer,
                      uint8_t background);

// The buffer as fill_background, draw_layer1 and draw_layer2_between_windows leave it.
void fill_with_layers_between_windows(const DisplayState& display, LayerPlanes& planes,
                                      FrameBuffer& frame_buffer, uint8_t background);

}  // namespace biosrt
