// The one place the program picks how a window run goes. On a PC the window keeps the process
// the program was started in, and runs the program in a process of its own, from the same
// executable (app/window_session): window_choice.cpp loads the window module in the one and
// hands the other its side of the channel. A build for another platform puts its own
// window_choice.cpp in the place of this one (a page shows its program in one instance).
#pragma once

#include <optional>

#include "backends/window_backend.hpp"

namespace biosrt {

struct WindowSessionStart;

struct WindowSessionEnd {
    int status = 0;
    // The program's process was started: it ran the program's main, which this process then
    // must not run again.
    bool program_started = false;
};

// Whether this process is the program's process of a window session, started by the window's.
bool program_of_window_session();
// First thing in biosrt_run: the program's process of a window session takes back its
// standard output and error, which were put aside while its main did again what the window's
// process had done already. Nothing elsewhere.
void take_program_streams();

// Runs the window session in the process that is to keep the window, and tells how it ended;
// nothing where the program runs beside its window in this process (a page), whose window
// open_window_backend then gives.
std::optional<WindowSessionEnd> run_window_session(const WindowSessionStart& start);

// The program's window in this process (its side of the channel, in the program's process of
// a window session), or the failure that kept it from opening.
WindowBackendResult open_window_backend(const WindowOptions& options);

}  // namespace biosrt
