// A window module whose table names no version, and whose open must never be called.
#include <cstdlib>

#include "backends/window_backend.hpp"

extern "C" __attribute__((visibility("default"))) const biosrt::WindowModule biosrt_window_module;

const biosrt::WindowModule biosrt_window_module{
    nullptr, [](const biosrt::WindowOptions&) -> biosrt::SessionWindowResult { std::abort(); }};
