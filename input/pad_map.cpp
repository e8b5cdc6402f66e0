// Pad inputs by name, console buttons by name, and the default assignment.
#include "input/pad_map.hpp"

#include <cctype>

#include "os/echo_quote.hpp"

namespace biosrt {
namespace {

// KeyMap positions, counted from 0.
constexpr uint8_t kAUp = 0, kADown = 1, kARight = 2, kALeft = 3;
constexpr uint8_t kBUp = 4, kBDown = 5, kBRight = 6, kBLeft = 7;
constexpr uint8_t kButton2 = 8, kButton1 = 9, kButton3 = 10, kQuit = 11;

struct ButtonName {
    std::string_view name;
    uint8_t position;
};

// Names are stored in lower case and without the "button_" prefix, because console_button folds
// and strips what it is given before comparing it here.
constexpr ButtonName kButtonNames[] = {
    {"1", kButton1},      {"2", kButton2},    {"3", kButton3},    {"a_up", kAUp},
    {"a_right", kARight}, {"a_down", kADown}, {"a_left", kALeft}, {"b_up", kBUp},
    {"b_right", kBRight}, {"b_down", kBDown}, {"b_left", kBLeft}, {"quit", kQuit},
};

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // The cast to unsigned char keeps bytes of 80h and above from reaching tolower as negative
        // values, which it is not defined for.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

// Two cases leave position empty: "none", with known set, and an unknown name, with known clear.
// PadMap::assign must test known to tell them apart.
struct ConsoleButton {
    bool known = false;
    KeyMapPosition position;  // nothing for none
};

ConsoleButton console_button(std::string_view name) {
    std::string key = lower(name);
    // Tested before the prefix is stripped, so "none" is accepted but "button_none" ends up as an
    // unknown name.
    if (key == "none") {
        return {true, std::nullopt};
    }
    constexpr std::string_view kPrefix = "button_";
    // rfind with position 0 matches only at the start of the name: "Button_A_Up" becomes "a_up",
    // and a bare "a_up" passes through unchanged.
    if (key.rfind(kPrefix, 0) == 0) {
        key.erase(0, kPrefix.size());
    }
    for (const ButtonName& button : kButtonNames) {
        if (button.name == key) {
            return {true, button.position};
        }
    }
    return {};
}

// The index found is used as SDL's number for the button or axis, so the order of the name tables
// matters.
template <std::size_t N>
std::optional<int> index_of(const std::string_view (&names)[N], std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// A pad input by SDL's button or axis name; an axis takes '-' or '+' behind it, a trigger
// (which only moves one way) may leave it out.
std::optional<int> pad_input(std::string_view name) {
    const std::string key = lower(name);
    if (const std::optional<int> button = index_of(kPadButtonNames, key)) {
        return pad_button_input(*button);
    }
    // A view into key, so dropping the sign copies nothing; key has to outlive it.
    std::string_view axis_name = key;
    bool positive = true;
    const bool signed_name = !key.empty() && (key.back() == '-' || key.back() == '+');
    if (signed_name) {
        positive = key.back() == '+';
        axis_name.remove_suffix(1);
    }
    const std::optional<int> axis = index_of(kPadAxisNames, axis_name);
    if (!axis) {
        return std::nullopt;
    }
    // A trigger accepts no sign or '+', a stick axis needs one of the two signs. "lefttrigger" and
    // "lefttrigger+" both give 21 + 2 * 4 + 1 = 30, while "lefttrigger-" and a bare "leftx" give
    // nothing.
    const bool trigger = *axis == kPadAxisTriggerLeft || *axis == kPadAxisTriggerRight;
    if (trigger ? !positive : !signed_name) {
        return std::nullopt;
    }
    return pad_axis_input(*axis, positive);
}

}  // namespace

// Inputs not set here, such as x, y and the triggers, stay empty and press nothing until a map
// line assigns them.
PadMap::PadMap() {
    const auto set = [this](int input, uint8_t position) { positions_[input] = position; };
    set(pad_button_input(kPadButtonDpadUp), kAUp);
    set(pad_button_input(kPadButtonDpadRight), kARight);
    set(pad_button_input(kPadButtonDpadDown), kADown);
    set(pad_button_input(kPadButtonDpadLeft), kALeft);
    // Stick y grows downwards.
    set(pad_axis_input(kPadAxisLeftY, false), kAUp);
    set(pad_axis_input(kPadAxisLeftX, true), kARight);
    set(pad_axis_input(kPadAxisLeftY, true), kADown);
    set(pad_axis_input(kPadAxisLeftX, false), kALeft);
    set(pad_axis_input(kPadAxisRightY, false), kBUp);
    set(pad_axis_input(kPadAxisRightX, true), kBRight);
    set(pad_axis_input(kPadAxisRightY, true), kBDown);
    set(pad_axis_input(kPadAxisRightX, false), kBLeft);
    set(pad_button_input(kPadButtonA), kButton1);
    set(pad_button_input(kPadButtonB), kButton2);
    // No console button is named start; button 3 is the one the face buttons leave.
    set(pad_button_input(kPadButtonStart), kButton3);
    set(pad_button_input(kPadButtonBack), kQuit);
}

// Both names are resolved before anything is stored, so a bad line leaves the map as it was.
// Several inputs may share one button, and "none" clears an input's default.
std::string PadMap::assign(const Assignment& assignment) {
    const std::optional<int> input = pad_input(assignment.from);
    if (!input) {
        return "unknown pad input " + echo_quote(assignment.from);
    }
    const ConsoleButton button = console_button(assignment.to);
    if (!button.known) {
        return "unknown console button " + echo_quote(assignment.to);
    }
    positions_[*input] = button.position;
    return {};
}

PadMapResult parse_pad_map(std::string_view text) {
    PadMapResult result;
    const AssignmentLines lines = parse_assignment_lines(text);
    if (!lines.error.empty()) {
        result.error = lines.error;
        return result;
    }
    for (const Assignment& assignment : lines.assignments) {
        if (std::string error = result.map.assign(assignment); !error.empty()) {
            // Lines before the bad one have already changed the map; resetting it means an error
            // comes with the plain defaults, not a half-applied file.
            result.map = PadMap();
            result.error = std::to_string(assignment.line) + ": " + error;
            return result;
        }
    }
    return result;
}

}  // namespace biosrt
