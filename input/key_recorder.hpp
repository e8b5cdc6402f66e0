// Writes the scan codes a session delivered as a key script: one event a line,
// "TICK press|release KEY", so that a replay delivers the same bytes in the same order; the
// clock the session started with first, and an end event where the session ended, so that the
// script replays the session alone.
#pragma once

#include <cerrno>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "pc/host_clock.hpp"

namespace biosrt {

class KeyRecorder {
  public:
    // Writes the clock event at once, and an end event at `frames` when the run has that
    // frame limit.
    explicit KeyRecorder(std::ostream& out, std::optional<HostDateTime> clock = std::nullopt,
                         std::optional<uint64_t> frames = std::nullopt);

    // One delivered byte; `tick` is the tick whose keyboard read got it.
    void record(uint32_t tick, uint8_t code);
    // Ends the script with an end event: at `tick` when the run was ended from outside after
    // that tick (a closed window, a signal); when the program ended itself, at the tick after,
    // which its replay never completes. Written again only when something was recorded
    // since, so a run ending twice still ends in one such line.
    void finish(uint32_t tick, bool ended_from_outside);
    // Ends the script of a session whose program crashed after `tick` began: at the tick
    // after, which a replay that crashes where the session did never completes.
    void crashed(uint32_t tick);

    // 0, or the errno of the first line the stream did not take (a full disk, /dev/full);
    // the recording goes on being tried, but the script is not whole.
    int error() const { return error_; }

  private:
    struct Pending {
        uint32_t tick;
        uint8_t code;
    };

    void write_raw(uint32_t tick, uint8_t code);
    void write_line(uint32_t tick, std::string_view action, const char* key);
    void write_end(uint32_t end, const std::string& why);
    void put(const std::string& line);
    void flush_prefix();

    std::ostream& out_;
    std::optional<Pending> prefix_;  // an E0h held back until the byte behind it is known
    bool finished_ = false;
    int error_ = 0;
};

}  // namespace biosrt
