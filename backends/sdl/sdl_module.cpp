// The window module's one export: the program finds it by name once it has loaded the module.
#include <biosrt/biosrt.h>

#include "backends/sdl/sdl_backend.hpp"

extern "C" __attribute__((visibility("default"))) const biosrt::WindowModule biosrt_window_module;

const biosrt::WindowModule biosrt_window_module{BIOSRT_VERSION, biosrt::create_sdl_backend};
