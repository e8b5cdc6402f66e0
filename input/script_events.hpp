// The key events of a key script: what its parser gives, and what the headless and web
// backends play at their ticks.
#pragma once

#include <cstdint>
#include <vector>

#include "input/key_names.hpp"

namespace biosrt {

// The bytes of one key event and the tick they arrive at; ticks count from 1, the N-th wait
// for the retrace beginning tick N. Eight bytes, so a script of millions of events stays small.
struct ScriptEvent {
    uint32_t tick = 1;
    KeyBytes codes;
};
using KeyScript = std::vector<ScriptEvent>;

}  // namespace biosrt
