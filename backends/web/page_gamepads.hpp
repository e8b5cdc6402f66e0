// The page's pads, read once an animation frame: the browser's gamepads with the standard
// mapping as the inputs a PadMap names (SDL's), and the page's touch controls, which name
// console buttons; both press keys through PadPresses as the window's pads do.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "input/keyboard.hpp"
#include "input/pad_map.hpp"
#include "input/pad_presses.hpp"

namespace biosrt {

// What the page reads of a pad with the standard mapping: its buttons as bits in the order
// of that mapping, and its four stick axes from -1 to 1.
struct PagePadState {
    uint32_t buttons = 0;
    std::array<double, 4> axes{};
};

// The PadMap inputs a pad of the standard mapping holds.
std::array<bool, kPadInputs> held_inputs(const PagePadState& state);

// The touch controls as bits, bit N the control of the console button at KeyMap position N
// (0-3 group A up, down, right, left; 4-7 group B's; 8 button 2, 9 button 1, 10 button 3,
// 11 quit). In a turned layout (1-3) the d-pads' directions press the buttons that point
// that way on the turned picture, as the vertical KeyMap's arrow keys do: up presses right,
// right down, down left and left up.
using TouchControls = uint16_t;

// The controls whose button the KeyMap gives a key, so that the page shows only those.
TouchControls usable_touch_controls(const KeyMap& keys, int layout);

class PageGamepads {
  public:
    static constexpr int kPads = 4;

    explicit PageGamepads(PadMap map) : presses_(map) {}

    // The pads as the page sees them now (a pad not there holds nothing); appends the scan
    // codes of what changed.
    void update(const std::array<std::optional<PagePadState>, kPads>& pads, const KeyMap& keys,
                std::vector<uint8_t>& codes);
    // The touch controls held now in the layout; appends the scan codes of what changed. A
    // button held by a pad and a touch at once is pressed once, as by two pads.
    void touch(TouchControls held, int layout, const KeyMap& keys, std::vector<uint8_t>& codes);

  private:
    PadPresses presses_;
    std::array<std::array<bool, kPadInputs>, kPads> held_{};
    uint16_t touched_ = 0;  // KeyMap positions the touch controls hold
};

}  // namespace biosrt
