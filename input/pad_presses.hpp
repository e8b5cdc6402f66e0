// Gamepad inputs as key presses, for every backend's pads: an input held presses the key that
// the active KeyMap puts on the console button the PadMap gives it, so the pad turns with the
// layout as the keyboard does.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "input/keyboard.hpp"
#include "input/pad_map.hpp"

namespace biosrt {

class PadPresses {
  public:
    explicit PadPresses(PadMap map) : map_(map) {}

    // An input of some pad went down or up (each change once): appends the make code the
    // console button's first hold sends, or the break code its last release sends.
    void change(int input, bool held, const KeyMap& keys, std::vector<uint8_t>& codes);
    // The console button at KeyMap position `position` (0-11) went down or up for something
    // that names the button itself (a page's touch controls), counted with the pads' holds.
    void hold(uint8_t position, bool held, const KeyMap& keys, std::vector<uint8_t>& codes);

  private:
    PadMap map_;
    // Per console button: how many pad inputs hold it, and the make code its press sent, so
    // its release breaks that key even when the KeyMap changed in between.
    std::array<int, 12> holds_{};
    std::array<uint8_t, 12> sent_{};
};

}  // namespace biosrt
