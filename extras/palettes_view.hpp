// The palettes view: swatches of every colour table of the state and of the host's, and what
// a swatch under a point holds.
#pragma once

#include <string>

#include "extras/state_view_input.hpp"
#include "pc/rgb_image.hpp"

namespace biosrt {

// Swatches of the shade palettes (with their shade numbers), the 2bpp and 4bpp colour tables,
// the ShadeMap and ShadeRgbTable (with their levels) and the host colour table.
RgbImage draw_palettes(const StateViewInput& input);

// The table entry of the swatch at (x, y) and its colour; empty between swatches.
std::string describe_palettes(const StateViewInput& input, int x, int y);

}  // namespace biosrt
