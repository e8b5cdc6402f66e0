// The outlines over a layer's map view: where the screen shows the map at the current scroll,
// where line overrides move its lines, and on layer 2 its window where the ControlWord masks by
// it.
#pragma once

#include "display/display_state.hpp"
#include "pc/rgb_image.hpp"

namespace biosrt {

// The outlines of the display's scroll, line overrides and layer-2 window over the map of
// `layer` (0 or 1); with `under`, the map without outlines, they are taken off instead where
// they were drawn.
void draw_map_outlines(const DisplayState& display, int layer, RgbImage& image,
                       const RgbImage* under = nullptr);

}  // namespace biosrt
