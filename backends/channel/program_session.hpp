// What the program of a window session tells its window beside the backend's calls, and what
// it started with: the session's clock, and the status its run ended with through a way out
// (a program process that ends without it has crashed, to the window).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/host_clock.hpp"

namespace biosrt {

// The first message of a session, from the window.
struct SessionStart {
    // The clock the session started with, set or read at its start; none: the local time.
    std::optional<HostDateTime> clock;
};

std::vector<uint8_t> encode_session_start(const SessionStart& start);
std::optional<SessionStart> decode_session_start(const std::vector<uint8_t>& payload);

class ProgramSession {
  public:
    virtual ~ProgramSession() = default;

    virtual const SessionStart& session_start() const = 0;
    // The run ended through a way out with `status`: the window ends with the program.
    virtual void ended(int status) = 0;
};

}  // namespace biosrt
