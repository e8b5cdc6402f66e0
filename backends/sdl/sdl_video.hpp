// SDL's video for the program's window: whether a display is named at all, and SDL started
// on one that answers and has the monitor asked for.
#pragma once

#include "backends/window_backend.hpp"

namespace biosrt {

// DISPLAY, WAYLAND_DISPLAY or SDL_VIDEODRIVER names where a window would go.
bool display_named();

// Starts SDL's video for a window on monitor `display`. False when it cannot, with why in
// `result`'s message (and the failure no_such_display for a monitor the display lacks), SDL
// quit again.
bool start_sdl_video(int display, SessionWindowResult& result);

}  // namespace biosrt
