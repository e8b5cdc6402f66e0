// The signals that ask a run to end: SIGINT (Ctrl+C), SIGTERM, SIGHUP and SIGQUIT. The first
// ends the run through the exit path at the next frame tick, so the dumps and the recording
// are written. Another within a second of the first is the same request (as `timeout` sends
// one to the process and one to its group), unless both came from the terminal's keys: a
// second Ctrl+C, and any signal later than that second, ends the process at once, as the
// signal itself would, after `abrupt_end` (which must be safe in a signal handler: it
// removes the temporary file of a save under way). One that is ignored when the run starts
// (nohup) stays ignored.
#pragma once

#include <signal.h>

#include <array>

namespace biosrt {

// Installs the handlers for its lifetime and ignores SIGPIPE, so that a write into a closed
// pipe fails as a write instead of ending the process; the dispositions found come back after.
class EndSignals {
  public:
    explicit EndSignals(void (*abrupt_end)() = nullptr);
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

  private:
    std::array<struct sigaction, 4> saved_end_{};  // SIGINT, SIGTERM, SIGHUP, SIGQUIT
    struct sigaction saved_pipe_ {};
};

// SIGPIPE ignored for its lifetime, so that help or an error line into a closed pipe fails
// as a write, with the program's own message and status, instead of killing it.
class PipeSignalIgnored {
  public:
    PipeSignalIgnored();
    ~PipeSignalIgnored();
    PipeSignalIgnored(const PipeSignalIgnored&) = delete;
    PipeSignalIgnored& operator=(const PipeSignalIgnored&) = delete;

  private:
    struct sigaction saved_ {};
};

// One of the signals arrived since the last EndSignals was installed.
bool end_signal_received();

}  // namespace biosrt
