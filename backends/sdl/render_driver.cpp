/*
 * Walks SDL's render drivers in order and returns the first index whose name matches exactly,
 * passing over drivers that SDL cannot describe.
 */
#include "backends/sdl/render_driver.hpp"

#include <SDL.h>

#include <cstring>

namespace biosrt {

int render_driver_index(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace biosrt
