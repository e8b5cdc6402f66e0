// SDL's video start for a window, and the reasons it gives none.
#include "backends/sdl/sdl_video.hpp"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace biosrt {
namespace {

// " DISPLAY=:0", " WAYLAND_DISPLAY=wayland-0" or both: where a window was looked for.
std::string named_displays() {
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* value = std::getenv(variable); value != nullptr) {
            named += std::string(" ") + variable + '=' + value;
        }
    }
    return named;
}

}  // namespace

bool display_named() {
    // An explicit SDL_VIDEODRIVER names a display of its own (kmsdrm, offscreen).
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr ||
           std::getenv("SDL_VIDEODRIVER") != nullptr;
}

bool start_sdl_video(int display, SessionWindowResult& result) {
    // The end signals are the program's own, in a window as without one.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        result.message = SDL_GetError();
        SDL_Quit();
        return false;
    }
    // With a display that does not answer, SDL falls back to a driver that shows nothing;
    // that is no window, unless the user chose such a driver on purpose.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (std::getenv("SDL_VIDEODRIVER") == nullptr && (driver == "offscreen" || driver == "dummy")) {
        result.message = "no display answers at" + named_displays();
        SDL_Quit();
        return false;
    }
    const int displays = SDL_GetNumVideoDisplays();
    if (display < 0 || display >= displays) {
        result.failure = WindowFailure::no_such_display;
        result.message = "no monitor " + std::to_string(display) + ": the display has " +
                         std::to_string(displays) + " (from 0)";
        SDL_Quit();
        return false;
    }
    return true;
}

}  // namespace biosrt
