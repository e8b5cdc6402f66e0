// SDL's render drivers: one by name, and whether GL draws on the processor.
#include "backends/sdl/render_driver.hpp"

#include <SDL.h>

#include <cstring>
#include <string_view>

namespace biosrt {

// Answers two questions from SDL's renderer info: at which index a named driver stands, by exact
// comparison, and whether a live renderer's GL is a software rasteriser, by searching GL's own
// renderer string.
int render_driver_index(const char* name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) {
            return i;
        }
    }
    return -1;
}

bool gl_renders_in_software(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // Six characters are compared, so "opengles2" passes as well as "opengl"; other drivers have
    // no GL string to ask for.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    // The renderer's GL context is the current one.
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    // Without the function or its string the answer falls back to false, as for a hardware driver.
    const unsigned char* name = get_string != nullptr ? get_string(kGlRenderer) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(name));
    for (const std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (text.find(software) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace biosrt
