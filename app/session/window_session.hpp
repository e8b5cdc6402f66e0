// The window's process of a window session: it keeps the window and runs the program in a
// process of its own, started from the same executable, answering its messages with the
// window: the pictures shown, the retraces paced, the keys handed over and recorded.
#pragma once

#include "app/session/window_session_start.hpp"
#include "app/window_choice.hpp"
#include "backends/window_backend.hpp"

namespace biosrt {

// Runs the program in `window` until it ends; the status the run ends with is the program's.
WindowSessionEnd keep_window_session(SessionWindow& window, const WindowSessionStart& start);

}  // namespace biosrt
