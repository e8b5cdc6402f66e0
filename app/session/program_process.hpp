// The program's process of a window session: the program's executable started again, told by
// its environment which descriptors lead to the window (the channel and the picture memory)
// and which hold its standard output and error. It ends when the window's process does,
// whatever it was doing.
#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "backends/channel/program_link.hpp"

namespace biosrt {

inline constexpr const char* kProgramChannelVariable = "BIOSRT_PROGRAM_CHANNEL";

struct ProgramProcess {
    pid_t pid = -1;
    std::unique_ptr<ProgramLink> link;
};

// Starts the executable `path` with the command line `argv`; nothing, with why in `error`,
// when it cannot be started.
std::optional<ProgramProcess> start_program(const std::string& path, char** argv,
                                            std::string& error);

// Waits for the process to end and gives its wait status.
int wait_program(pid_t pid);

// In the program's process: whether the environment names a channel to the window.
bool program_channel_named();

struct ProgramChannel {
    int channel_fd = -1;
    int picture_fd = -1;
};

// Its standard output and error back: until biosrt_run comes, what the program's main does was
// done by the window's process already, and says nothing twice.
void restore_program_streams();

// The descriptors the environment names, which it then names no more, so that the
// program's own children do not take them for theirs; nothing when it names none.
std::optional<ProgramChannel> take_program_channel();

// The end signals, blocked until the program's own handlers are in place, come to them.
void unblock_end_signals();

}  // namespace biosrt
