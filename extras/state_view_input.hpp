// What the state views are drawn from: the display state, the host's colours and the choices
// of the one looking at them.
#pragma once

#include "backends/state_view_source.hpp"
#include "display/display_state.hpp"
#include "pc/host_screen.hpp"

namespace biosrt {

// The sheet palette that draws each tile in the palette its first map cell or sprite uses.
inline constexpr int kAutoSheetPalette = -1;

struct StateViewInput {
    const DisplayState& display;
    const HostColourTable& host_colours;  // as the host holds it, for the palettes view
    int sheet_palette = 0;  // the palette the tile sheet is drawn with, 0-15, or kAutoSheetPalette
    PictureToggles toggles{};  // what the picture view leaves out or adds
};

}  // namespace biosrt
