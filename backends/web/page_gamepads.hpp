// The browser's gamepads, read once an animation frame: a pad with the standard mapping as
// the inputs a PadMap names (SDL's), pressing keys through PadPresses as the window's pads do.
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

class PageGamepads {
  public:
    static constexpr int kPads = 4;

    explicit PageGamepads(PadMap map) : presses_(map) {}

    // The pads as the page sees them now (a pad not there holds nothing); appends the scan
    // codes of what changed.
    void update(const std::array<std::optional<PagePadState>, kPads>& pads, const KeyMap& keys,
                std::vector<uint8_t>& codes);

  private:
    PadPresses presses_;
    std::array<std::array<bool, kPadInputs>, kPads> held_{};
};

}  // namespace biosrt
