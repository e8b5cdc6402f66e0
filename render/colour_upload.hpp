// Host colour table upload: loads the host colour table from the DisplayState's colour tables
// in the form the current ColourMode needs, once per frame tick.
#pragma once

#include "display/display_state.hpp"
#include "host/virtual_pc.hpp"

namespace biosrt {

// Modes 0 and 1 write entries 0-0Fh and 40h-7Fh, modes 2 and 3 all 256; the entries a mode
// does not write keep what they held.
void upload_colour_table(const DisplayState& display, VirtualPc& pc);

}  // namespace biosrt
