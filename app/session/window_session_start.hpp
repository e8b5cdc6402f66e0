// What a window session starts from: the run's options, the window's with its files read in,
// the command line the program's process is started with, the clock the run starts with, and
// the key script --play plays.
#pragma once

#include <optional>
#include <string>

#include "app/host_options.hpp"
#include "app/key_script.hpp"
#include "backends/window_backend.hpp"
#include "pc/host_clock.hpp"

namespace biosrt {

struct WindowSessionStart {
    const HostOptions& options;
    const WindowOptions& window;
    std::string program;  // in front of every line the session says
    char** argv;          // the command line as it came, for the program's process
    std::optional<HostDateTime> clock;
    const KeyScriptResult& play;  // empty without --play
};

}  // namespace biosrt
