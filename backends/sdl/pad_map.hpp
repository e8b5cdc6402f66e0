// Which console button each input of a gamepad presses: the buttons by SDL's names (a, b,
// start, dpup, ...) and each stick or trigger direction ("leftx-", "lefty+", "lefttrigger").
// A console button is a position of the KeyMap, so a pad presses whatever key the program's
// KeyMap puts on that button, and a turned layout turns the pad too.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backends/sdl/assignment_lines.hpp"

namespace biosrt {

// SDL's SDL_CONTROLLER_BUTTON_MAX and SDL_CONTROLLER_AXIS_MAX, which pad_map.cpp checks; kept
// here without SDL's header, as the window's options hold a PadMap.
inline constexpr int kPadButtons = 21;
inline constexpr int kPadAxes = 6;
inline constexpr int kPadInputs = kPadButtons + 2 * kPadAxes;

// A pad input: a button (SDL_GameControllerButton), or one direction of an axis
// (SDL_GameControllerAxis).
constexpr int pad_button_input(int button) {
    return button;
}
constexpr int pad_axis_input(int axis, bool positive) {
    return kPadButtons + 2 * axis + (positive ? 1 : 0);
}

// KeyMap positions 1-12 as indexes 0-11: the console button each input presses, or none.
using KeyMapPosition = std::optional<uint8_t>;

class PadMap {
  public:
    // d-pad and left stick: the directions of group A; right stick: group B; A and B: buttons
    // 1 and 2; Start: button 3; Back: the quit button.
    PadMap();

    KeyMapPosition position(int input) const { return positions_[input]; }

    // "INPUT = BUTTON" where BUTTON is 1, 2, 3, a_up, a_right, a_down, a_left, b_up, b_right,
    // b_down, b_left, quit (each also with a "button_" in front) or none; an error text naming
    // the bad name, else empty.
    std::string assign(const Assignment& assignment);

  private:
    std::array<KeyMapPosition, kPadInputs> positions_{};
};

struct PadMapResult {
    PadMap map;
    std::string error;  // "LINE: what is wrong"; empty on success
};

// The default assignment with the file's lines applied over it.
PadMapResult parse_pad_map(std::string_view text);

}  // namespace biosrt
