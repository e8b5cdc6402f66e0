// The two tile layers, drawn line by line with scroll, line overrides, flips and palettes.
#pragma once

#include "display/display_state.hpp"
#include "render/frame_buffer.hpp"
#include "render/layer_planes.hpp"

namespace biosrt {

// Draws layer 1 over what the buffer holds, with its opaque pixels only.
template <PixelForm Form>
void draw_layer1(const DisplayState& display, LayerPlanes& planes, FrameBuffer& frame_buffer);

// Draws layer 2 with its opaque pixels where the mask bit is clear, and marks each drawn
// pixel with the layer-2 bit.
template <PixelForm Form>
void draw_layer2(const DisplayState& display, LayerPlanes& planes, FrameBuffer& frame_buffer);

// Layer 2 with both window passes folded in: each visible pixel takes the layer-2 window's
// mask bit, layer 2 draws, and the pixel ends with the sprite window's mask bit, as marking,
// drawing and marking again leave it, in one pass over the picture.
template <PixelForm Form>
void draw_layer2_between_windows(const DisplayState& display, LayerPlanes& planes,
                                 FrameBuffer& frame_buffer);

// Both with planes of their own, decoded for this call only.
template <PixelForm Form>
void draw_layer1(const DisplayState& display, FrameBuffer& frame_buffer);
template <PixelForm Form>
void draw_layer2(const DisplayState& display, FrameBuffer& frame_buffer);

}  // namespace biosrt
