// Writes the scan codes a session delivered as a key script: one event a line,
// "TICK press|release KEY", so that a replay delivers the same bytes in the same order.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

namespace biosrt {

class KeyRecorder {
  public:
    explicit KeyRecorder(std::ostream& out);

    // One delivered byte; `tick` is the tick whose keyboard read got it.
    void record(uint32_t tick, uint8_t code);
    // Ends the script with a comment naming the tick the run ended at. Written again only
    // when something was recorded since, so a run ending twice still ends in one such line.
    void finish(uint32_t tick);

  private:
    struct Pending {
        uint32_t tick;
        uint8_t code;
    };

    void write_raw(uint32_t tick, uint8_t code);
    void flush_prefix();

    std::ostream& out_;
    std::optional<Pending> prefix_;  // an E0h held back until the byte behind it is known
    bool finished_ = false;
};

}  // namespace biosrt
