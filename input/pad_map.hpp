// Which console button each input of a gamepad presses: the buttons by SDL's names (a, b,
// start, dpup, ...) and each stick or trigger direction ("leftx-", "lefty+", "lefttrigger").
// A console button is a position of the KeyMap, so a pad presses whatever key the program's
// KeyMap puts on that button, and a turned layout turns the pad too.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "input/assignment_lines.hpp"

namespace biosrt {

// A game controller's buttons and axes as SDL numbers and names them (SDL_GameControllerButton,
// SDL_GameControllerAxis), so that pad maps read the same names in every backend; the window
// backend's tests hold these tables to SDL's own.
inline constexpr std::string_view kPadButtonNames[] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "misc1",
    "paddle1",
    "paddle2",
    "paddle3",
    "paddle4",
    "touchpad",
};
inline constexpr std::string_view kPadAxisNames[] = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger",
};
inline constexpr int kPadButtons = std::size(kPadButtonNames);
inline constexpr int kPadAxes = std::size(kPadAxisNames);
inline constexpr int kPadInputs = kPadButtons + 2 * kPadAxes;

// The buttons and axes the default assignment names.
inline constexpr int kPadButtonA = 0;
inline constexpr int kPadButtonB = 1;
inline constexpr int kPadButtonBack = 4;
inline constexpr int kPadButtonStart = 6;
inline constexpr int kPadButtonDpadUp = 11;
inline constexpr int kPadButtonDpadDown = 12;
inline constexpr int kPadButtonDpadLeft = 13;
inline constexpr int kPadButtonDpadRight = 14;
inline constexpr int kPadAxisLeftX = 0;
inline constexpr int kPadAxisLeftY = 1;
inline constexpr int kPadAxisRightX = 2;
inline constexpr int kPadAxisRightY = 3;
inline constexpr int kPadAxisTriggerLeft = 4;
inline constexpr int kPadAxisTriggerRight = 5;

// A pad input: a button, or one direction of an axis.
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
