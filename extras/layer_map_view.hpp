// The map views of layers 1 and 2: a layer's whole map as it draws it, with the outlines of
// what the screen shows, and what lies under a point of it.
#pragma once

#include <string>

#include "display/display_state.hpp"
#include "extras/state_view_input.hpp"
#include "pc/rgb_image.hpp"

namespace biosrt {

// A layer's map: 256 x 256 pixels, one a map pixel.
inline constexpr int kLayerSize = 256;

// The whole map of a layer (0 or 1) as the layer draws it, flips and palettes applied, the
// transparent pixels a checkerboard; outlined where the screen shows it at the current scroll,
// with a second outline where line overrides move the lines, and on layer 2 its window where
// the ControlWord masks by it.
RgbImage draw_layer_map(const StateViewInput& input, int layer);

// The map alone, without its outlines.
RgbImage draw_map_tiles(const DisplayState& display, int layer);

// The map cell at (x, y) with its fields, and the pixel's colour number; empty off the map.
std::string describe_layer_map(const StateViewInput& input, int layer, int x, int y);

}  // namespace biosrt
