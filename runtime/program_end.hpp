// Every way out of the program (exit path, fatal-message stop, unsupported-service stop) ends
// by throwing ProgramEnd; biosrt_run catches it, restores the host and returns the exit code.
#pragma once

namespace biosrt {

struct ProgramEnd {
    int exit_code = 0;
};

[[noreturn]] inline void end_process(int exit_code = 0) {
    throw ProgramEnd{exit_code};
}

}  // namespace biosrt
