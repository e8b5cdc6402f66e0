// A window module of another biosrt version, whose open must never be called.
#include <cstdlib>

#include "backends/window_backend.hpp"

extern "C" __attribute__((visibility("default"))) const biosrt::WindowModule biosrt_window_module;

const biosrt::WindowModule biosrt_window_module{
    "0.0.1", [](const biosrt::WindowOptions&) -> biosrt::SessionWindowResult { std::abort(); }};
