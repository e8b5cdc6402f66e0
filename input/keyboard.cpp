// The keyboard hook, the key maps and the KeyWord.
#include "input/keyboard.hpp"

namespace biosrt {
namespace {

// The KeyWord bit of each make-code position 1-12; position p + 12 clears the same bit.
constexpr std::array<uint16_t, 12> kPositionBits = {
    BUTTON_A_UP,    BUTTON_A_DOWN, BUTTON_A_RIGHT, BUTTON_A_LEFT, BUTTON_B_UP, BUTTON_B_DOWN,
    BUTTON_B_RIGHT, BUTTON_B_LEFT, BUTTON_2,       BUTTON_1,      BUTTON_3,    BUTTON_QUIT,
};

}  // namespace

void Keyboard::intercept(uint8_t scan_code) {
    last_scan_code_.store(scan_code);

    const KeyMap map = active_;  // one consistent copy, never half of a set_key_map
    // All 24 code positions are searched. A key whose make code is 00h (a client's 00h or
    // 80h) matches nothing, neither 00h nor its break 80h, and does not end the search, so
    // the keys behind it still press and release their buttons.
    for (std::size_t index = 0; index < 2 * kPositionBits.size(); ++index) {
        const uint8_t make = map[index % kPositionBits.size()];
        if (make == 0 || map[index] != scan_code) {
            continue;
        }
        if (index < kPositionBits.size()) {
            live_.fetch_or(kPositionBits[index]);
        } else {
            live_.fetch_and(static_cast<uint16_t>(~kPositionBits[index - kPositionBits.size()]));
        }
        break;
    }

    const uint8_t handed_on = runtime_flags.load() == 0 ? 0x00 : scan_code;
    if (previous_ != nullptr) {
        previous_->intercept(handed_on);
    }
}

void Keyboard::install(VirtualPc& pc) {
    if (pc.keyboard_intercept() != this) {
        previous_ = pc.keyboard_intercept();
        pc.set_keyboard_intercept(this);
    }
    live_.store(0);
}

void Keyboard::remove(VirtualPc& pc) {
    if (previous_ != nullptr) {
        pc.set_keyboard_intercept(previous_);
    }
}

uint16_t Keyboard::keyboard_read(VirtualPc& pc) {
    if (pc.key_waiting()) {
        pc.take_key();
    }
    return live_.load();
}

void Keyboard::set_key_map(const uint8_t* codes) {
    if (codes == nullptr) {
        return;  // no table to read: the active map stays
    }
    KeyMap map = active_;
    for (std::size_t i = 0; i < 11; ++i) {
        map[i] = codes[i] & 0x7F;
        map[i + 12] = static_cast<uint8_t>(map[i] | 0x80);
    }
    active_ = map;
}

}  // namespace biosrt
