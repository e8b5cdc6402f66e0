// Controller events as scan codes of the active KeyMap.
#include "backends/sdl/gamepad.hpp"

#include <SDL.h>

#include <algorithm>

#include "input/set1_key.hpp"

namespace biosrt {
namespace {

// A stick counts as pushed one way beyond a quarter of its travel, so a worn stick resting
// a little off centre presses nothing.
constexpr int kDeadZone = 8192;

// The pad map numbers inputs as SDL does.
static_assert(kPadButtons == SDL_CONTROLLER_BUTTON_MAX && kPadAxes == SDL_CONTROLLER_AXIS_MAX);
// The button number of an SDL event is used below as the pad input's index without translation, so
// the two numberings have to agree.
static_assert(kPadButtonA == SDL_CONTROLLER_BUTTON_A && kPadButtonB == SDL_CONTROLLER_BUTTON_B &&
              kPadButtonBack == SDL_CONTROLLER_BUTTON_BACK &&
              kPadButtonStart == SDL_CONTROLLER_BUTTON_START &&
              kPadButtonDpadUp == SDL_CONTROLLER_BUTTON_DPAD_UP &&
              kPadButtonDpadDown == SDL_CONTROLLER_BUTTON_DPAD_DOWN &&
              kPadButtonDpadLeft == SDL_CONTROLLER_BUTTON_DPAD_LEFT &&
              kPadButtonDpadRight == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(kPadAxisLeftX == SDL_CONTROLLER_AXIS_LEFTX &&
              kPadAxisLeftY == SDL_CONTROLLER_AXIS_LEFTY &&
              kPadAxisRightX == SDL_CONTROLLER_AXIS_RIGHTX &&
              kPadAxisRightY == SDL_CONTROLLER_AXIS_RIGHTY &&
              kPadAxisTriggerLeft == SDL_CONTROLLER_AXIS_TRIGGERLEFT &&
              kPadAxisTriggerRight == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

}  // namespace

Gamepads::Gamepads(PadMap map) : map_(map) {}

// Each entry of pads_ keeps one open of its controller, closed here. No release codes are sent for
// inputs still held; only handle() has a list to put them in.
Gamepads::~Gamepads() {
    for (const Pad& pad : pads_) {
        SDL_GameControllerClose(pad.controller);
    }
}

void Gamepads::handle(const SDL_Event& event, const KeyMap& keys, std::vector<uint8_t>& codes) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            open(event.cdevice.which);  // a device index here, an instance id everywhere else
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(event.cdevice.which, keys, codes);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Events of a pad that is not open are dropped, and the range check keeps the button
            // number inside the pad's held array.
            if (Pad* pad = find(event.cbutton.which);
                pad != nullptr && event.cbutton.button < kPadButtons) {
                set_input(*pad, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN, keys,
                          codes);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* pad = find(event.caxis.which);
                pad != nullptr && event.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
                const auto axis = static_cast<SDL_GameControllerAxis>(event.caxis.axis);
                // Each motion sets both directions of the axis. A jump from -20000 to 20000 in one
                // event releases the negative input and then presses the positive one, and a value
                // from -8192 to 8192 releases both.
                set_input(*pad, pad_axis_input(axis, false), event.caxis.value < -kDeadZone, keys,
                          codes);
                set_input(*pad, pad_axis_input(axis, true), event.caxis.value > kDeadZone, keys,
                          codes);
            }
            break;
        default:
            break;
    }
}

void Gamepads::open(int device_index) {
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (controller == nullptr) {
        return;  // a device SDL has no mapping for: no pad
    }
    const SDL_JoystickID instance =
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (find(instance) != nullptr) {
        SDL_GameControllerClose(controller);  // opened before: SDL counts the opens
        return;
    }
    pads_.push_back(Pad{instance, controller, {}});
}

void Gamepads::close(int32_t instance, const KeyMap& keys, std::vector<uint8_t>& codes) {
    Pad* pad = find(instance);
    if (pad == nullptr) {
        return;
    }
    // Releasing goes through set_input so that the counts shared by the pads go down too. Were the
    // pad just erased, its share would stay in holds_ and the key would never be released.
    for (int input = 0; input < kPadInputs; ++input) {
        set_input(*pad, input, false, keys, codes);
    }
    SDL_GameControllerClose(pad->controller);
    pads_.erase(pads_.begin() + (pad - pads_.data()));
}

// The pointer leads into pads_, so it holds only until a pad is added or erased.
Gamepads::Pad* Gamepads::find(int32_t instance) {
    const auto pad = std::find_if(pads_.begin(), pads_.end(),
                                  [instance](const Pad& p) { return p.instance == instance; });
    return pad == pads_.end() ? nullptr : &*pad;
}

// Two layers decide whether a code is sent: the pad's held array filters out repeats of the same
// state, and holds_ counts the inputs of all pads that share a console button.
void Gamepads::set_input(Pad& pad, int input, bool held, const KeyMap& keys,
                         std::vector<uint8_t>& codes) {
    // Axis motions keep reporting a stick that is already pushed. Without this return each of them
    // would raise the count again, and one release could not bring it back to zero.
    if (pad.held[input] == held) {
        return;
    }
    pad.held[input] = held;
    const KeyMapPosition position = map_.position(input);
    // An input the pad map gives no button still has its state recorded but sends nothing.
    if (!position) {
        return;
    }
    const uint8_t p = *position;
    if (held) {
        // With two inputs on one button, the first press takes the count from 0 to 1 and sends the
        // make code, and the second takes it to 2 in silence. The first release takes it back to
        // 1, also in silence, and the last one reaches 0 and sends the break code.
        if (holds_[p]++ == 0) {
            sent_[p] = keys[p];
            // A 00h there would end the hook's search: it stands for no key.
            if (sent_[p] != 0) {
                codes.push_back(sent_[p]);
            }
        }
    } else if (--holds_[p] == 0 && sent_[p] != 0) {
        codes.push_back(static_cast<uint8_t>(sent_[p] | kSet1BreakBit));
    }
}

}  // namespace biosrt
