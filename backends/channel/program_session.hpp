// What the program of a window session tells its window beside the backend's calls, and what
// it started with: the session's clock; what the program read through the runtime (the
// clock's readings, the file extras' results and bytes), for the session's journal; and the
// status its run ended with through a way out (a program process that ends without it has
// crashed, to the window).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "backends/channel/session_journal.hpp"
#include "pc/host_clock.hpp"

namespace biosrt {

// The first message of a session, from the window.
struct SessionStart {
    // The clock the session started with, set or read at its start; none: the local time.
    std::optional<HostDateTime> clock;
    // A program started again replays the journal's ticks 1 to this one, unseen and
    // unpaced, shows the last of them and goes on from there; 0: no replay.
    uint64_t replay_until = 0;
    SessionJournal journal;
    // The keyboard took over from the script --play plays before the program was started.
    bool script_over = false;
};

std::vector<uint8_t> encode_session_start(const SessionStart& start);
std::optional<SessionStart> decode_session_start(const std::vector<uint8_t>& payload);

class ProgramSession {
  public:
    virtual ~ProgramSession() = default;

    virtual const SessionStart& session_start() const = 0;
    // Calls `live` once the replay the session starts with is over: from the first tick the
    // program runs live (at once when there is none).
    virtual void when_live(std::function<void()> live) = 0;
    // Calls `over` when the keyboard takes over from the script --play plays.
    virtual void when_script_over(std::function<void()> over) = 0;
    // The run ended through a way out with `status`: the window ends with the program.
    virtual void ended(int status) = 0;

    // The clock the program reads, as it would read without a session; one that
    // `follows_ticks` reads the same at the same tick however fast the ticks came.
    virtual void set_live_clock(HostClock live, bool follows_ticks) = 0;
    // The ticks begun so far.
    virtual uint64_t ticks() const = 0;
    // One reading of the program's clock.
    virtual HostDateTime read_clock() = 0;
    // A file extra's access: `load` reads the file into `block` as a load without a session
    // would, `write` writes as a save or screenshot would; each gives the status the program
    // gets.
    virtual uint16_t load(const char* path, void* block, uint16_t length,
                          const std::function<uint16_t()>& read_file) = 0;
    virtual uint16_t write(FileExtra kind, const char* path, uint16_t length,
                           const std::function<uint16_t()>& write_file) = 0;
};

}  // namespace biosrt
