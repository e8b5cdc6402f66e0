// The frame tick: counts the frame, waits for the retrace, shows the previous composition in
// this tick's colours, composes the next picture and latches the buttons.
#pragma once

#include "runtime/runtime.hpp"

namespace biosrt {

// Returns, or ends the program through the exit path: when the quit button is held and
// RuntimeFlags bit 1 is clear, when the runtime's frame limit is reached, or when the
// backend asks to end.
void tick_frame(Runtime& runtime);

}  // namespace biosrt
