// Choosing among SDL's render drivers: one by name, and whether the one SDL chose draws GL
// on the processor.
#pragma once

struct SDL_Renderer;

namespace biosrt {

// The index of the render driver of that name; -1 (the first that works) when there is none.
int render_driver_index(const char* name);

// Whether the renderer draws with GL on one of Mesa's software rasterisers, which answer for
// GL where there is no graphics driver, as under Xvfb.
bool gl_renders_in_software(SDL_Renderer* renderer);

}  // namespace biosrt
