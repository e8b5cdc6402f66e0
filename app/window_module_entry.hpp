// The export of a loaded window module, checked before any of it is used: a library that
// exports something else by that name is refused, not followed into a crash.
#pragma once

#include <string>

#include "backends/window_backend.hpp"

namespace biosrt {

struct WindowModuleEntry {
    const WindowModule* module = nullptr;
    std::string error;  // else one line saying why `file` is no window module of this biosrt
};

// `handle` is `file` as dlopen gave it.
WindowModuleEntry window_module_entry(void* handle, const std::string& file);

}  // namespace biosrt
