// Writes the scan codes a session delivered as a key script: one event a line,
// "TICK press|release KEY", so that a replay delivers the same bytes in the same order.
#pragma once

#include <cerrno>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace biosrt {

class KeyRecorder {
  public:
    explicit KeyRecorder(std::ostream& out);

    // One delivered byte; `tick` is the tick whose keyboard read got it.
    void record(uint32_t tick, uint8_t code);
    // Ends the script with a comment naming the tick the run ended at. Written again only
    // when something was recorded since, so a run ending twice still ends in one such line.
    void finish(uint32_t tick);

    // 0, or the errno of the first line the stream did not take (a full disk, /dev/full);
    // the recording goes on being tried, but the script is not whole.
    int error() const { return error_; }

  private:
    struct Pending {
        uint32_t tick;
        uint8_t code;
    };

    void write_raw(uint32_t tick, uint8_t code);
    void write_line(uint32_t tick, const char* action, const char* key);
    void put(const std::string& line);
    void flush_prefix();

    std::ostream& out_;
    std::optional<Pending> prefix_;  // an E0h held back until the byte behind it is known
    bool finished_ = false;
    int error_ = 0;
};

}  // namespace biosrt
