// The key names of key scripts and recordings: PC set-1 make codes by name, and back.
#include "pc/key_names.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>

namespace biosrt {
namespace {

// Translates between key names and set-1 scan codes, in both directions over the same tables. From
// name to bytes, the named keys are tried first, then a single letter or digit, then a raw 0xNN
// byte, and a release is folded into the make code. On the way back only the make code and the
// extended flag count, so a raw byte that matches a table entry comes back under its name: 0x1E
// returns as a.
constexpr uint8_t kBreakBit = 0x80;
constexpr uint8_t kExtendedPrefix = 0xE0;

struct NamedKey {
    std::string_view name;
    uint8_t make;
    bool extended;
};

// Names here must be lower case, because same_name lowers only the key it is given. The flag
// separates keys that share a make code: 0x1D is lctrl without the prefix and rctrl with it.
constexpr NamedKey kNamedKeys[] = {
    {"esc", 0x01, false},       {"space", 0x39, false},     {"enter", 0x1C, false},
    {"tab", 0x0F, false},       {"backspace", 0x0E, false}, {"rshift", 0x36, false},
    {"lshift", 0x2A, false},    {"lctrl", 0x1D, false},     {"rctrl", 0x1D, true},
    {"lalt", 0x38, false},      {"ralt", 0x38, true},       {"up", 0x48, true},
    {"down", 0x50, true},       {"left", 0x4B, true},       {"right", 0x4D, true},
    {"f1", 0x3B, false},        {"f2", 0x3C, false},        {"f3", 0x3D, false},
    {"f4", 0x3E, false},        {"f5", 0x3F, false},        {"f6", 0x40, false},
    {"f7", 0x41, false},        {"f8", 0x42, false},        {"f9", 0x43, false},
    {"f10", 0x44, false},       {"f11", 0x57, false},       {"f12", 0x58, false},
    {"minus", 0x0C, false},     {"equals", 0x0D, false},    {"comma", 0x33, false},
    {"period", 0x34, false},    {"slash", 0x35, false},     {"semicolon", 0x27, false},
    {"quote", 0x28, false},     {"lbracket", 0x1A, false},  {"rbracket", 0x1B, false},
    {"backslash", 0x2B, false}, {"backquote", 0x29, false},
};

// Set-1 make codes of the letters a-z and the digits 0-9.
constexpr std::array<uint8_t, 26> kLetterCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
// Indexed by the digit's value, so 0 comes first although its code, 0x0B, follows that of 9.
constexpr std::array<uint8_t, 10> kDigitCodes = {0x0B, 0x02, 0x03, 0x04, 0x05,
                                                 0x06, 0x07, 0x08, 0x09, 0x0A};

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(std::string_view name, std::string_view key) {
    if (name.size() != key.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != lower(key[i])) {
            return false;
        }
    }
    return true;
}

std::optional<uint8_t> parse_hex_byte(std::string_view text) {
    if (text.size() != 4 || text[0] != '0' || lower(text[1]) != 'x') {
        return std::nullopt;
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data() + 2, text.data() + 4, value, 16);
    // from_chars stops without an error at the first character that is no hex digit, so for 0x5g
    // only the end check refuses the text.
    if (error != std::errc() || end != text.data() + 4) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(value);
}

}  // namespace

KeyBytes::KeyBytes(std::initializer_list<uint8_t> bytes) {
    // Must come before the copy, which does not check the room in bytes_ itself.
    if (bytes.size() > kMaxSize) {
        throw std::length_error("a key event has at most two bytes");
    }
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
    size_ = static_cast<uint8_t>(bytes.size());
}

bool KeyBytes::operator==(const KeyBytes& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
}

// The break bit goes on the make code alone, never on the prefix: pressing up gives E0 48,
// releasing it E0 C8.
std::optional<KeyBytes> key_event_codes(std::string_view key, bool press) {
    const auto code = [press](uint8_t make) {
        return static_cast<uint8_t>(press ? make : make | kBreakBit);
    };
    for (const NamedKey& named : kNamedKeys) {
        if (same_name(named.name, key)) {
            if (named.extended) {
                return KeyBytes{kExtendedPrefix, code(named.make)};
            }
            return KeyBytes{code(named.make)};
        }
    }
    if (key.size() == 1) {
        const char c = lower(key[0]);
        if (c >= 'a' && c <= 'z') {
            return KeyBytes{code(kLetterCodes[c - 'a'])};
        }
        if (c >= '0' && c <= '9') {
            return KeyBytes{code(kDigitCodes[c - '0'])};
        }
    }
    // A raw byte gets no prefix. One that already has the top bit set, such as 0x9E, gives the
    // same byte for press and release.
    if (const auto raw = parse_hex_byte(key)) {
        return KeyBytes{code(*raw)};
    }
    return std::nullopt;
}

const char* key_name(uint8_t make, bool extended) {
    for (const NamedKey& named : kNamedKeys) {
        if (named.make == make && named.extended == extended) {
            // Each view in the table covers a whole string literal, so data() is null-terminated
            // and stays valid for the program's life.
            return named.name.data();
        }
    }
    // Letters and digits exist only without the prefix; 0x1E behind E0 must not come back as a.
    if (extended) {
        return nullptr;
    }
    static constexpr const char* kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                               "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                               "s", "t", "u", "v", "w", "x", "y", "z"};
    static constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (std::size_t i = 0; i < kLetterCodes.size(); ++i) {
        if (kLetterCodes[i] == make) {
            return kLetters[i];
        }
    }
    for (std::size_t i = 0; i < kDigitCodes.size(); ++i) {
        if (kDigitCodes[i] == make) {
            return kDigits[i];
        }
    }
    return nullptr;
}

}  // namespace biosrt
