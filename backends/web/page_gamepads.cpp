// The standard gamepad mapping as PadMap inputs, and the touch controls as KeyMap positions.
#include "backends/web/page_gamepads.hpp"

#include <iterator>
#include <string_view>

namespace biosrt {
namespace {

// A stick counts as pushed one way beyond a quarter of its travel, as in the window.
constexpr double kDeadZone = 0.25;

constexpr int button_named(std::string_view name) {
    for (int button = 0; button < kPadButtons; ++button) {
        if (kPadButtonNames[button] == name) {
            return button;
        }
    }
    throw "no such pad button";  // at compile time: the table below names only SDL's
}

// The PadMap input of each button of the standard mapping, in its order; the triggers are
// buttons there and axes in the PadMap.
constexpr int kStandardButtons[] = {
    button_named("a"),
    button_named("b"),
    button_named("x"),
    button_named("y"),
    button_named("leftshoulder"),
    button_named("rightshoulder"),
    pad_axis_input(kPadAxisTriggerLeft, true),
    pad_axis_input(kPadAxisTriggerRight, true),
    button_named("back"),
    button_named("start"),
    button_named("leftstick"),
    button_named("rightstick"),
    button_named("dpup"),
    button_named("dpdown"),
    button_named("dpleft"),
    button_named("dpright"),
    button_named("guide"),
};

static_assert(kPadAxisLeftX == 0 && kPadAxisLeftY == 1 && kPadAxisRightX == 2 &&
                  kPadAxisRightY == 3,
              "the standard mapping's four axes are the PadMap's first four");

constexpr int kTouchControls = 12;
// Of each group's up, down, right and left on a turned picture, the direction it presses.
constexpr int kTurnedDirection[] = {2, 3, 1, 0};

int touched_position(int control, int layout) {
    const bool direction = control < 8;
    return direction && layout != 0 ? (control & ~3) + kTurnedDirection[control & 3] : control;
}

// The KeyMap positions the controls press in the layout (0-3), as bits.
uint16_t touched_positions(TouchControls held, int layout) {
    uint16_t positions = 0;
    for (int control = 0; control < kTouchControls; ++control) {
        if ((held >> control & 1u) != 0) {
            positions |= static_cast<uint16_t>(1u << touched_position(control, layout));
        }
    }
    return positions;
}

}  // namespace

TouchControls usable_touch_controls(const KeyMap& keys, int layout) {
    TouchControls usable = 0;
    for (int control = 0; control < kTouchControls; ++control) {
        if (keys[touched_position(control, layout)] != 0) {
            usable |= static_cast<TouchControls>(1u << control);
        }
    }
    return usable;
}

std::array<bool, kPadInputs> held_inputs(const PagePadState& state) {
    std::array<bool, kPadInputs> held{};
    for (std::size_t button = 0; button < std::size(kStandardButtons); ++button) {
        if ((state.buttons >> button & 1u) != 0) {
            held[kStandardButtons[button]] = true;
        }
    }
    for (int axis = 0; axis < 4; ++axis) {
        held[pad_axis_input(axis, false)] = state.axes[axis] < -kDeadZone;
        held[pad_axis_input(axis, true)] = state.axes[axis] > kDeadZone;
    }
    return held;
}

void PageGamepads::update(const std::array<std::optional<PagePadState>, kPads>& pads,
                          const KeyMap& keys, std::vector<uint8_t>& codes) {
    for (int pad = 0; pad < kPads; ++pad) {
        const std::array<bool, kPadInputs> now =
            pads[pad] ? held_inputs(*pads[pad]) : std::array<bool, kPadInputs>{};
        for (int input = 0; input < kPadInputs; ++input) {
            if (now[input] != held_[pad][input]) {
                held_[pad][input] = now[input];
                presses_.change(input, now[input], keys, codes);
            }
        }
    }
}

void PageGamepads::touch(TouchControls held, int layout, const KeyMap& keys,
                         std::vector<uint8_t>& codes) {
    const uint16_t now = touched_positions(held, layout);
    for (int position = 0; position < kTouchControls; ++position) {
        const bool held_now = (now >> position & 1u) != 0;
        if (held_now != ((touched_ >> position & 1u) != 0)) {
            presses_.hold(static_cast<uint8_t>(position), held_now, keys, codes);
        }
    }
    touched_ = now;
}

}  // namespace biosrt
