// Host keys by set-1 code.
#include "backends/sdl/host_keys.hpp"

namespace biosrt {
namespace {

constexpr Set1Key kF6{0x40, false};
constexpr Set1Key kF7{0x41, false};
constexpr Set1Key kF8{0x42, false};
constexpr Set1Key kF9{0x43, false};
constexpr Set1Key kF10{0x44, false};
constexpr Set1Key kF11{0x57, false};
constexpr Set1Key kF12{0x58, false};
constexpr Set1Key kTab{0x0F, false};
constexpr Set1Key kBackquote{0x29, false};
constexpr uint8_t kEnterMake = 0x1C;  // the main Enter key, and behind E0h the keypad's

// Whether the hook would find the make code in the KeyMap: its search ends at a 00h.
bool uses_make_code(const KeyMap& keys, uint8_t make) {
    // A KeyMap that starts 1Eh, 00h, 0Fh gives false for 0Fh, since the loop stops at index 1.
    for (std::size_t i = 0; i < 12 && keys[i] != 0; ++i) {
        if (keys[i] == make) {
            return true;
        }
    }
    return false;
}

HostAction press_action(Set1Key key, bool alt_held, const KeyMap& keys) {
    // For Enter only the make code is compared, so the keypad's Enter with Alt held counts too;
    // the other keys must match as whole Set1Key values.
    if (key == kF11 || (key.make == kEnterMake && alt_held)) {
        return HostAction::fullscreen;
    }
    if (key == kF6) {
        return HostAction::capture;
    }
    if (key == kF7) {
        return HostAction::state_viewer;
    }
    if (key == kF8) {
        return HostAction::state_dump;
    }
    if (key == kF9) {
        return HostAction::pause;
    }
    if (key == kF10) {
        return HostAction::step;
    }
    if (key == kF12) {
        return HostAction::screenshot;
    }
    if (key == HostKeys::fast_forward_key(keys)) {
        return HostAction::fast_forward_on;
    }
    return HostAction::deliver;
}

}  // namespace

Set1Key HostKeys::fast_forward_key(const KeyMap& keys) {
    // Whichever of the two keys is not returned falls through press_action to the program.
    return uses_make_code(keys, kTab.make) ? kBackquote : kTab;
}

HostAction HostKeys::on_key(Set1Key key, KeyAction action, bool alt_held, const KeyMap& keys) {
    if (key.make == 0) {
        return HostAction::deliver;  // no PC key: sends nothing anyway
    }
    const std::size_t index = set1_key_index(key);
    switch (action) {
        case KeyAction::press: {
            // Answered before press_action, so a doubled press cannot toggle twice or count a
            // second fast-forward key that only one release would take back.
            if (taken_.test(index)) {
                return HostAction::none;  // a second press without a release between
            }
            const HostAction host = press_action(key, alt_held, keys);
            // A delivered press leaves its bit in taken_ clear, and that alone sends its repeats
            // and release to the program.
            if (host != HostAction::deliver) {
                taken_.set(index);
                fast_forward_.set(index, host == HostAction::fast_forward_on);
            }
            return host;
        }
        case KeyAction::repeat:
            return taken_.test(index) ? HostAction::none : HostAction::deliver;
        case KeyAction::release:
            if (!taken_.test(index)) {
                return HostAction::deliver;
            }
            taken_.reset(index);
            // The bit set at the press decides, not the present KeyMap: if Tab began fast-forward
            // and the KeyMap then takes up 0Fh, Tab's release still ends it.
            if (fast_forward_.test(index)) {
                fast_forward_.reset(index);
                return HostAction::fast_forward_off;
            }
            return HostAction::none;
    }
    // Reached only by an action value without a case above.
    return HostAction::deliver;
}

}  // namespace biosrt
