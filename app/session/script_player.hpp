// --play in the window: a key script's key events delivered at their ticks, as a headless run
// plays them, until the keyboard and pads take over: at the first program key typed while the
// script has events left, or once it has none left. Its other events (snaps, expects, end)
// are the program's process's to meet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/key_script.hpp"

namespace biosrt {

class ScriptPlayer {
  public:
    explicit ScriptPlayer(const KeyScriptResult& script);

    // Whether the script still plays at `tick`: it has events at or after it, and nobody took
    // over.
    bool playing(uint64_t tick) const { return !taken_over_ && tick <= last_tick_; }
    bool taken_over() const { return taken_over_; }
    // The bytes of the key events up to `tick` not given yet, in the script's order.
    void take(uint64_t tick, std::vector<uint8_t>& codes);
    // The keyboard takes over: the script's events left are dropped.
    void take_over() { taken_over_ = true; }
    // The tick of the first key event after `tick`; none when there is none left to play.
    std::optional<uint64_t> next_key_tick(uint64_t tick) const;
    // A program started again goes on after `tick`: the key events after it come again.
    void rewind(uint64_t tick);

  private:
    KeyScript keys_;
    uint64_t last_tick_ = 0;  // of any of its events
    std::size_t next_ = 0;
    bool taken_over_ = false;
};

}  // namespace biosrt
