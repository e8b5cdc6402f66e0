// The picture view: the composition the next frame tick makes of the state as it is now, at
// twice its size, with a caption naming what the toggles hide; and, under a point of it, what
// made that pixel.
#pragma once

#include <string>

#include "backends/state_view_source.hpp"
#include "display/display_state.hpp"
#include "pc/host_screen.hpp"
#include "pc/rgb_image.hpp"
#include "render/frame_buffer.hpp"
#include "render/layer_planes.hpp"

namespace biosrt {

inline constexpr int kPictureScale = 2;
inline constexpr int kPictureCaption = 12;  // the caption's rows below the picture
inline constexpr int kPictureViewWidth = kScreenWidth * kPictureScale;
inline constexpr int kPictureViewHeight = kScreenHeight * kPictureScale + kPictureCaption;

// The state with the hidden passes' ControlWord bits cleared.
DisplayState shown_state(const DisplayState& display, const PictureToggles& toggles);

// What the picture view keeps from one drawing to the next: the layers' decoded planes and the
// buffer it composes on, so that drawing it again costs what a frame tick's composition does.
struct PictureCanvas {
    LayerPlanes planes;
    FrameBuffer frame;
};

// Into `image`, whose pixels are drawn over where it has the view's size: drawing the view
// again takes no new memory.
void draw_picture_view(const DisplayState& display, const HostColourTable& host_colours,
                       const PictureToggles& toggles, PictureCanvas& canvas, RgbImage& image);
RgbImage draw_picture_view(const DisplayState& display, const HostColourTable& host_colours,
                           const PictureToggles& toggles);

// One line on the pixel under (x, y) of the view; empty outside the picture.
std::string describe_picture_view(const DisplayState& display, const HostColourTable& host_colours,
                                  const PictureToggles& toggles, int x, int y);

}  // namespace biosrt
