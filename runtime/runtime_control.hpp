// Runtime start and stop, and the three ways out of the program: the exit path, the
// fatal-message stop and the unsupported-service stop. Every way out ends with ProgramEnd{0}.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/runtime.hpp"

namespace biosrt {

// The two words of the command tail that the start-up code hands to the runtime start.
struct StartWords {
    uint16_t first = 0;
    uint16_t second = 0;
};

// Graphics mode, RuntimeFlags 1, TickCount from the time of day, the keyboard hook, no line
// overrides and no sprites, and the screen frame of the current layout.
void start_runtime(Runtime& runtime, StartWords words = {});
// Takes the keyboard hook away; the host stays in graphics mode.
void stop_runtime(Runtime& runtime);

[[noreturn]] void exit_path(Runtime& runtime);
// Shows the "$"-ended text on the text screen and waits for one key.
[[noreturn]] void fatal_stop(Runtime& runtime, const char* text);
// Shows "UNSUPPORTED BIOS:" and the "$"-ended name straight behind it.
[[noreturn]] void unsupported_service_stop(Runtime& runtime, const char* name);

// --warn=error's first warning, or a trace that could not be written: ends the program as
// the exit path does, with status 1.
[[noreturn]] void warning_stop(Runtime& runtime);

// The shown part of a "$"-ended text: all of it up to the "$" or a NUL, whichever comes first
// (a text screen scrolls what does not fit); a null text shows nothing.
std::string_view stop_text(const char* text);

}  // namespace biosrt
