// The PC keyboard's table and the byte sequences its keys send.
#include "input/pc_keys.hpp"

#include <array>
#include <bitset>
#include <iterator>

namespace biosrt {
namespace {

// Builds the key of a row whose code goes out as one bare byte. The E0h flag can be all that tells
// two keys apart: Enter and NumpadEnter both have make code 1Ch, one through here and the other
// through e0.
constexpr Set1Key plain(uint8_t make) {
    return {make, false};
}
constexpr Set1Key e0(uint8_t make) {
    return {make, true};
}

// A usage must be unique here, since the lookup by usage keeps only the last row that has it. A
// make code may repeat: usages 31h and 32h both send 2Bh. Pause has no row because its sequence
// does not fit a Set1Key.
constexpr PcKey kKeys[] = {
    {0x04, "KeyA", plain(0x1E), "a"},
    {0x05, "KeyB", plain(0x30), "b"},
    {0x06, "KeyC", plain(0x2E), "c"},
    {0x07, "KeyD", plain(0x20), "d"},
    {0x08, "KeyE", plain(0x12), "e"},
    {0x09, "KeyF", plain(0x21), "f"},
    {0x0A, "KeyG", plain(0x22), "g"},
    {0x0B, "KeyH", plain(0x23), "h"},
    {0x0C, "KeyI", plain(0x17), "i"},
    {0x0D, "KeyJ", plain(0x24), "j"},
    {0x0E, "KeyK", plain(0x25), "k"},
    {0x0F, "KeyL", plain(0x26), "l"},
    {0x10, "KeyM", plain(0x32), "m"},
    {0x11, "KeyN", plain(0x31), "n"},
    {0x12, "KeyO", plain(0x18), "o"},
    {0x13, "KeyP", plain(0x19), "p"},
    {0x14, "KeyQ", plain(0x10), "q"},
    {0x15, "KeyR", plain(0x13), "r"},
    {0x16, "KeyS", plain(0x1F), "s"},
    {0x17, "KeyT", plain(0x14), "t"},
    {0x18, "KeyU", plain(0x16), "u"},
    {0x19, "KeyV", plain(0x2F), "v"},
    {0x1A, "KeyW", plain(0x11), "w"},
    {0x1B, "KeyX", plain(0x2D), "x"},
    {0x1C, "KeyY", plain(0x15), "y"},
    {0x1D, "KeyZ", plain(0x2C), "z"},

    {0x1E, "Digit1", plain(0x02), "1"},
    {0x1F, "Digit2", plain(0x03), "2"},
    {0x20, "Digit3", plain(0x04), "3"},
    {0x21, "Digit4", plain(0x05), "4"},
    {0x22, "Digit5", plain(0x06), "5"},
    {0x23, "Digit6", plain(0x07), "6"},
    {0x24, "Digit7", plain(0x08), "7"},
    {0x25, "Digit8", plain(0x09), "8"},
    {0x26, "Digit9", plain(0x0A), "9"},
    {0x27, "Digit0", plain(0x0B), "0"},

    {0x28, "Enter", plain(0x1C), "enter"},
    {0x29, "Escape", plain(0x01), "esc"},
    {0x2A, "Backspace", plain(0x0E), "backspace"},
    {0x2B, "Tab", plain(0x0F), "tab"},
    {0x2C, "Space", plain(0x39), "space"},
    {0x2D, "Minus", plain(0x0C), "minus"},
    {0x2E, "Equal", plain(0x0D), "equals"},
    {0x2F, "BracketLeft", plain(0x1A), "lbracket"},
    {0x30, "BracketRight", plain(0x1B), "rbracket"},
    {0x31, "Backslash", plain(0x2B), "backslash"},
    // The ISO key left of Enter sits where \ is; the browser calls it Backslash too.
    {0x32, "", plain(0x2B), ""},
    {0x33, "Semicolon", plain(0x27), "semicolon"},
    {0x34, "Quote", plain(0x28), "quote"},
    {0x35, "Backquote", plain(0x29), "backquote"},
    {0x36, "Comma", plain(0x33), "comma"},
    {0x37, "Period", plain(0x34), "period"},
    {0x38, "Slash", plain(0x35), "slash"},
    {0x39, "CapsLock", plain(0x3A), ""},
    {0x64, "IntlBackslash", plain(0x56), ""},
    {0xE0, "ControlLeft", plain(0x1D), "lctrl"},
    {0xE1, "ShiftLeft", plain(0x2A), "lshift"},
    {0xE2, "AltLeft", plain(0x38), "lalt"},
    {0xE5, "ShiftRight", plain(0x36), "rshift"},

    {0x3A, "F1", plain(0x3B), "f1"},
    {0x3B, "F2", plain(0x3C), "f2"},
    {0x3C, "F3", plain(0x3D), "f3"},
    {0x3D, "F4", plain(0x3E), "f4"},
    {0x3E, "F5", plain(0x3F), "f5"},
    {0x3F, "F6", plain(0x40), "f6"},
    {0x40, "F7", plain(0x41), "f7"},
    {0x41, "F8", plain(0x42), "f8"},
    {0x42, "F9", plain(0x43), "f9"},
    {0x43, "F10", plain(0x44), "f10"},
    {0x44, "F11", plain(0x57), "f11"},
    {0x45, "F12", plain(0x58), "f12"},

    {0x53, "NumLock", plain(0x45), ""},
    {0x47, "ScrollLock", plain(0x46), ""},
    {0x5F, "Numpad7", plain(0x47), ""},
    {0x60, "Numpad8", plain(0x48), ""},
    {0x61, "Numpad9", plain(0x49), ""},
    {0x56, "NumpadSubtract", plain(0x4A), ""},
    {0x5C, "Numpad4", plain(0x4B), ""},
    {0x5D, "Numpad5", plain(0x4C), ""},
    {0x5E, "Numpad6", plain(0x4D), ""},
    {0x57, "NumpadAdd", plain(0x4E), ""},
    {0x59, "Numpad1", plain(0x4F), ""},
    {0x5A, "Numpad2", plain(0x50), ""},
    {0x5B, "Numpad3", plain(0x51), ""},
    {0x62, "Numpad0", plain(0x52), ""},
    {0x63, "NumpadDecimal", plain(0x53), ""},
    {0x55, "NumpadMultiply", plain(0x37), ""},
    {0x58, "NumpadEnter", e0(0x1C), ""},
    {0x54, "NumpadDivide", e0(0x35), ""},

    {0xE4, "ControlRight", e0(0x1D), "rctrl"},
    {0xE6, "AltRight", e0(0x38), "ralt"},
    {0xE3, "MetaLeft", e0(0x5B), ""},
    {0xE7, "MetaRight", e0(0x5C), ""},
    {0x65, "ContextMenu", e0(0x5D), ""},
    // Print Screen without the faked shift that real keyboards wrap around it.
    {0x46, "PrintScreen", e0(0x37), ""},
    {0x49, "Insert", e0(0x52), ""},
    {0x4C, "Delete", e0(0x53), ""},
    {0x4A, "Home", e0(0x47), ""},
    {0x4D, "End", e0(0x4F), ""},
    {0x4B, "PageUp", e0(0x49), ""},
    {0x4E, "PageDown", e0(0x51), ""},
    {0x52, "ArrowUp", e0(0x48), "up"},
    {0x50, "ArrowLeft", e0(0x4B), "left"},
    {0x51, "ArrowDown", e0(0x50), "down"},
    {0x4F, "ArrowRight", e0(0x4D), "right"},

    {0x87, "IntlRo", plain(0x73), ""},
    {0x88, "KanaMode", plain(0x70), ""},
    {0x89, "IntlYen", plain(0x7D), ""},
    {0x8A, "Convert", plain(0x79), ""},
    {0x8B, "NonConvert", plain(0x7B), ""},

    {0x103, "MediaTrackPrevious", e0(0x10), ""},
    {0x102, "MediaTrackNext", e0(0x19), ""},
    {0x106, "AudioVolumeMute", e0(0x20), ""},
    {0x105, "MediaPlayPause", e0(0x22), ""},
    {0x104, "MediaStop", e0(0x24), ""},
    {0x81, "AudioVolumeDown", e0(0x2E), ""},
    {0x80, "AudioVolumeUp", e0(0x30), ""},
    {0x66, "Power", e0(0x5E), ""},
    {0x11A, "Sleep", e0(0x5F), ""},
};

// One more than the largest usage that can be looked up. The largest in the table is 11Ah; a row
// at 120h or above would index past the array while kByUsage is computed, and the build would stop
// there.
constexpr std::size_t kUsages = 0x120;

// Turns the rows into an array indexed by usage at compile time, so a lookup needs no search.
// Entries without a row keep make 0, which means no key; 48h, Pause's usage, is one of them.
constexpr auto kByUsage = [] {
    std::array<Set1Key, kUsages> table{};
    for (const PcKey& key : kKeys) {
        table[key.usage] = key.key;
    }
    return table;
}();

// Press and release in one: E1h 1Dh 45h, then the same with the break bit set in the last two
// bytes, 1Dh becoming 9Dh and 45h becoming C5h.
constexpr uint8_t kPauseSequence[] = {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
constexpr std::size_t kPausePart = 3;  // E1h and the two bytes behind it

}  // namespace

// The view points into a constant of static storage, so it stays valid for the whole run and the
// caller owns nothing.
std::span<const PcKey> pc_keys() {
    return kKeys;
}

// Any number is accepted: usages from 120h up give the same {0, false} as a gap in the table.
Set1Key set1_key_of_usage(unsigned usage) {
    return usage < kByUsage.size() ? kByUsage[usage] : Set1Key{};
}

Set1Key set1_key_of_code(std::string_view code) {
    // The row for usage 32h has an empty code, so without this test an empty string would match it
    // and give 2Bh.
    if (code.empty()) {
        return {};
    }
    for (const PcKey& key : kKeys) {
        if (key.code == code) {
            return key.key;
        }
    }
    return {};
}

void append_pause_codes(KeyAction action, std::vector<uint8_t>& codes) {
    // A repeat adds nothing either, so holding Pause down sends its sequence once.
    if (action == KeyAction::press) {
        codes.insert(codes.end(), std::begin(kPauseSequence), std::end(kPauseSequence));
    }
}

void append_set1_key_codes(Set1Key key, KeyAction action, std::vector<uint8_t>& codes) {
    // Leaving before the prefix is written keeps a missing key from putting a lone E0h or a 00h
    // among the codes.
    if (key.make == 0) {
        return;
    }
    // The prefix goes before the break code too: ControlRight sends E0h 1Dh when pressed and E0h
    // 9Dh when released.
    if (key.extended) {
        codes.push_back(kSet1ExtendedPrefix);
    }
    codes.push_back(action == KeyAction::release ? static_cast<uint8_t>(key.make | kSet1BreakBit)
                                                 : key.make);
}

// Walks the bytes key by key, noting presses, and stops at the first release of a key noted. 1Eh
// 30h 9Eh gives 2, leaving 9Eh for the next call. That call starts with no presses noted, so it
// takes the 9Eh; a non-empty input thus never gives 0.
std::size_t bytes_for_one_tick(const std::vector<uint8_t>& codes) {
    // Keys by make code, the E0h ones in the upper half.
    std::bitset<256> pressed;
    std::size_t at = 0;
    while (at < codes.size()) {
        // Read as ordinary codes, 1Dh 45h 9Dh C5h would look like two keys tapped and the sequence
        // would be split. Each round skips one half of it.
        if (codes[at] == kSet1PausePrefix) {
            // Pause's press and release are one sequence of the key itself.
            at += kPausePart;
            continue;
        }
        // Remembers where the key's bytes begin, prefix included, so that a cut never parts E0h
        // from its code: E0h 1Dh E0h 9Dh gives 2, not 3.
        const std::size_t start = at;
        const bool extended = codes[at] == kSet1ExtendedPrefix;
        // The step past the prefix is checked before the next read, as the bytes may end with E0h.
        if (extended && ++at == codes.size()) {
            break;
        }
        const uint8_t code = codes[at++];
        // Press and release must land on the same index, so the break bit is masked off and bit 7
        // tells the E0h keys apart: 1Dh and 9Dh give 1Dh, while E0h 1Dh and E0h 9Dh give 9Dh.
        const std::size_t key = (code & 0x7Fu) | (extended ? 0x80u : 0u);
        if ((code & kSet1BreakBit) == 0) {
            // A repeated make code sets the same bit again, so a held key's repeats cause no cut.
            pressed.set(key);
        } else if (pressed.test(key)) {
            return start;
        }
    }
    // The size rather than `at`, which the skip over a cut-off Pause half can carry past the end:
    // E1h 1Dh alone leaves `at` at 3 with 2 bytes waiting.
    return codes.size();
}

}  // namespace biosrt
