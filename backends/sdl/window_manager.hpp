// Whether a window manager runs where the window is: SDL's fullscreen is a request that only a
// window manager carries out.
#pragma once

#include <SDL.h>

namespace biosrt {

// True on an X display without a window manager (a bare X server, as under Xvfb); false where
// one runs or the window is not on X.
bool lacks_window_manager(SDL_Window* window);

}  // namespace biosrt
