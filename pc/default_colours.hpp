// The colour table the PC's 256-colour mode starts with: 16 standard colours, 16 greys, nine
// rings of 24 hues and 8 black entries.
#pragma once

#include "pc/host_screen.hpp"

namespace biosrt {

HostColourTable default_colour_table();

}  // namespace biosrt
