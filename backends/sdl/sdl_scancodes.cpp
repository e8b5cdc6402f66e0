// The scan code table of a 102-key PC keyboard (with the Japanese and multimedia extras) over
// SDL's scancodes.
#include "backends/sdl/sdl_scancodes.hpp"

#include <array>
#include <bitset>
#include <iterator>

namespace biosrt {
namespace {

struct Entry {
    SDL_Scancode scancode;
    Set1Key key;
};

constexpr Set1Key plain(uint8_t make) {
    return {make, false};
}
constexpr Set1Key e0(uint8_t make) {
    return {make, true};
}

constexpr Entry kEntries[] = {
    {SDL_SCANCODE_A, plain(0x1E)},
    {SDL_SCANCODE_B, plain(0x30)},
    {SDL_SCANCODE_C, plain(0x2E)},
    {SDL_SCANCODE_D, plain(0x20)},
    {SDL_SCANCODE_E, plain(0x12)},
    {SDL_SCANCODE_F, plain(0x21)},
    {SDL_SCANCODE_G, plain(0x22)},
    {SDL_SCANCODE_H, plain(0x23)},
    {SDL_SCANCODE_I, plain(0x17)},
    {SDL_SCANCODE_J, plain(0x24)},
    {SDL_SCANCODE_K, plain(0x25)},
    {SDL_SCANCODE_L, plain(0x26)},
    {SDL_SCANCODE_M, plain(0x32)},
    {SDL_SCANCODE_N, plain(0x31)},
    {SDL_SCANCODE_O, plain(0x18)},
    {SDL_SCANCODE_P, plain(0x19)},
    {SDL_SCANCODE_Q, plain(0x10)},
    {SDL_SCANCODE_R, plain(0x13)},
    {SDL_SCANCODE_S, plain(0x1F)},
    {SDL_SCANCODE_T, plain(0x14)},
    {SDL_SCANCODE_U, plain(0x16)},
    {SDL_SCANCODE_V, plain(0x2F)},
    {SDL_SCANCODE_W, plain(0x11)},
    {SDL_SCANCODE_X, plain(0x2D)},
    {SDL_SCANCODE_Y, plain(0x15)},
    {SDL_SCANCODE_Z, plain(0x2C)},

    {SDL_SCANCODE_1, plain(0x02)},
    {SDL_SCANCODE_2, plain(0x03)},
    {SDL_SCANCODE_3, plain(0x04)},
    {SDL_SCANCODE_4, plain(0x05)},
    {SDL_SCANCODE_5, plain(0x06)},
    {SDL_SCANCODE_6, plain(0x07)},
    {SDL_SCANCODE_7, plain(0x08)},
    {SDL_SCANCODE_8, plain(0x09)},
    {SDL_SCANCODE_9, plain(0x0A)},
    {SDL_SCANCODE_0, plain(0x0B)},

    {SDL_SCANCODE_ESCAPE, plain(0x01)},
    {SDL_SCANCODE_MINUS, plain(0x0C)},
    {SDL_SCANCODE_EQUALS, plain(0x0D)},
    {SDL_SCANCODE_BACKSPACE, plain(0x0E)},
    {SDL_SCANCODE_TAB, plain(0x0F)},
    {SDL_SCANCODE_LEFTBRACKET, plain(0x1A)},
    {SDL_SCANCODE_RIGHTBRACKET, plain(0x1B)},
    {SDL_SCANCODE_RETURN, plain(0x1C)},
    {SDL_SCANCODE_LCTRL, plain(0x1D)},
    {SDL_SCANCODE_SEMICOLON, plain(0x27)},
    {SDL_SCANCODE_APOSTROPHE, plain(0x28)},
    {SDL_SCANCODE_GRAVE, plain(0x29)},
    {SDL_SCANCODE_LSHIFT, plain(0x2A)},
    {SDL_SCANCODE_BACKSLASH, plain(0x2B)},
    {SDL_SCANCODE_NONUSHASH, plain(0x2B)},  // the ISO key left of Enter sits where \ is
    {SDL_SCANCODE_COMMA, plain(0x33)},
    {SDL_SCANCODE_PERIOD, plain(0x34)},
    {SDL_SCANCODE_SLASH, plain(0x35)},
    {SDL_SCANCODE_RSHIFT, plain(0x36)},
    {SDL_SCANCODE_LALT, plain(0x38)},
    {SDL_SCANCODE_SPACE, plain(0x39)},
    {SDL_SCANCODE_CAPSLOCK, plain(0x3A)},
    {SDL_SCANCODE_NONUSBACKSLASH, plain(0x56)},

    {SDL_SCANCODE_F1, plain(0x3B)},
    {SDL_SCANCODE_F2, plain(0x3C)},
    {SDL_SCANCODE_F3, plain(0x3D)},
    {SDL_SCANCODE_F4, plain(0x3E)},
    {SDL_SCANCODE_F5, plain(0x3F)},
    {SDL_SCANCODE_F6, plain(0x40)},
    {SDL_SCANCODE_F7, plain(0x41)},
    {SDL_SCANCODE_F8, plain(0x42)},
    {SDL_SCANCODE_F9, plain(0x43)},
    {SDL_SCANCODE_F10, plain(0x44)},
    {SDL_SCANCODE_F11, plain(0x57)},
    {SDL_SCANCODE_F12, plain(0x58)},

    {SDL_SCANCODE_NUMLOCKCLEAR, plain(0x45)},
    {SDL_SCANCODE_SCROLLLOCK, plain(0x46)},
    {SDL_SCANCODE_KP_7, plain(0x47)},
    {SDL_SCANCODE_KP_8, plain(0x48)},
    {SDL_SCANCODE_KP_9, plain(0x49)},
    {SDL_SCANCODE_KP_MINUS, plain(0x4A)},
    {SDL_SCANCODE_KP_4, plain(0x4B)},
    {SDL_SCANCODE_KP_5, plain(0x4C)},
    {SDL_SCANCODE_KP_6, plain(0x4D)},
    {SDL_SCANCODE_KP_PLUS, plain(0x4E)},
    {SDL_SCANCODE_KP_1, plain(0x4F)},
    {SDL_SCANCODE_KP_2, plain(0x50)},
    {SDL_SCANCODE_KP_3, plain(0x51)},
    {SDL_SCANCODE_KP_0, plain(0x52)},
    {SDL_SCANCODE_KP_PERIOD, plain(0x53)},
    {SDL_SCANCODE_KP_MULTIPLY, plain(0x37)},
    {SDL_SCANCODE_KP_ENTER, e0(0x1C)},
    {SDL_SCANCODE_KP_DIVIDE, e0(0x35)},

    {SDL_SCANCODE_RCTRL, e0(0x1D)},
    {SDL_SCANCODE_RALT, e0(0x38)},
    {SDL_SCANCODE_LGUI, e0(0x5B)},
    {SDL_SCANCODE_RGUI, e0(0x5C)},
    {SDL_SCANCODE_APPLICATION, e0(0x5D)},
    // Print Screen without the faked shift that real keyboards wrap around it.
    {SDL_SCANCODE_PRINTSCREEN, e0(0x37)},
    {SDL_SCANCODE_INSERT, e0(0x52)},
    {SDL_SCANCODE_DELETE, e0(0x53)},
    {SDL_SCANCODE_HOME, e0(0x47)},
    {SDL_SCANCODE_END, e0(0x4F)},
    {SDL_SCANCODE_PAGEUP, e0(0x49)},
    {SDL_SCANCODE_PAGEDOWN, e0(0x51)},
    {SDL_SCANCODE_UP, e0(0x48)},
    {SDL_SCANCODE_LEFT, e0(0x4B)},
    {SDL_SCANCODE_DOWN, e0(0x50)},
    {SDL_SCANCODE_RIGHT, e0(0x4D)},

    {SDL_SCANCODE_INTERNATIONAL1, plain(0x73)},
    {SDL_SCANCODE_INTERNATIONAL2, plain(0x70)},
    {SDL_SCANCODE_INTERNATIONAL3, plain(0x7D)},
    {SDL_SCANCODE_INTERNATIONAL4, plain(0x79)},
    {SDL_SCANCODE_INTERNATIONAL5, plain(0x7B)},

    {SDL_SCANCODE_AUDIOPREV, e0(0x10)},
    {SDL_SCANCODE_AUDIONEXT, e0(0x19)},
    {SDL_SCANCODE_AUDIOMUTE, e0(0x20)},
    {SDL_SCANCODE_AUDIOPLAY, e0(0x22)},
    {SDL_SCANCODE_AUDIOSTOP, e0(0x24)},
    {SDL_SCANCODE_VOLUMEDOWN, e0(0x2E)},
    {SDL_SCANCODE_VOLUMEUP, e0(0x30)},
    {SDL_SCANCODE_POWER, e0(0x5E)},
    {SDL_SCANCODE_SLEEP, e0(0x5F)},
};

constexpr auto kTable = [] {
    std::array<Set1Key, SDL_NUM_SCANCODES> table{};
    for (const Entry& entry : kEntries) {
        table[entry.scancode] = entry.key;
    }
    return table;
}();

// Pause sends this on a press and nothing on its release, and it never repeats.
constexpr uint8_t kPauseSequence[] = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
constexpr std::size_t kPausePart = 3;  // E1h and the two bytes behind it

}  // namespace

Set1Key set1_key(SDL_Scancode scancode) {
    const auto index = static_cast<std::size_t>(scancode);
    return index < kTable.size() ? kTable[index] : Set1Key{};
}

void append_set1_codes(SDL_Scancode scancode, KeyAction action, std::vector<uint8_t>& codes) {
    if (scancode == SDL_SCANCODE_PAUSE) {
        if (action == KeyAction::press) {
            codes.insert(codes.end(), std::begin(kPauseSequence), std::end(kPauseSequence));
        }
        return;
    }
    append_set1_key_codes(set1_key(scancode), action, codes);
}

void append_set1_key_codes(Set1Key key, KeyAction action, std::vector<uint8_t>& codes) {
    if (key.make == 0) {
        return;
    }
    if (key.extended) {
        codes.push_back(kSet1ExtendedPrefix);
    }
    codes.push_back(action == KeyAction::release ? static_cast<uint8_t>(key.make | kSet1BreakBit)
                                                 : key.make);
}

std::size_t bytes_for_one_tick(const std::vector<uint8_t>& codes) {
    // Keys by make code, the E0h ones in the upper half.
    std::bitset<256> pressed;
    std::size_t at = 0;
    while (at < codes.size()) {
        if (codes[at] == kSet1PausePrefix) {
            // Pause's press and release are one sequence of the key itself.
            at += kPausePart;
            continue;
        }
        const std::size_t start = at;
        const bool extended = codes[at] == kSet1ExtendedPrefix;
        if (extended && ++at == codes.size()) {
            break;
        }
        const uint8_t code = codes[at++];
        const std::size_t key = (code & 0x7Fu) | (extended ? 0x80u : 0u);
        if ((code & kSet1BreakBit) == 0) {
            pressed.set(key);
        } else if (pressed.test(key)) {
            return start;
        }
    }
    return codes.size();
}

}  // namespace biosrt
