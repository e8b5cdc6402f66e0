// The one place the program picks its window backend: a build for another platform puts its
// own window_choice.cpp in the place of this one.
#pragma once

#include "backends/window_backend.hpp"

namespace biosrt {

// A window backend opened with `options`, or the failure that kept it from opening.
WindowBackendResult open_window_backend(const WindowOptions& options);

}  // namespace biosrt
