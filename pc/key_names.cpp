// The key names of key scripts and recordings: PC set-1 make codes by name, and back.
#include "pc/key_names.hpp"

#include <array>
#include <charconv>

namespace biosrt {
namespace {

constexpr uint8_t kBreakBit = 0x80;
constexpr uint8_t kExtendedPrefix = 0xE0;

struct NamedKey {
    std::string_view name;
    uint8_t make;
    bool extended;
};

constexpr std::array<NamedKey, 9> kNamedKeys = {{
    {"esc", 0x01, false},
    {"space", 0x39, false},
    {"enter", 0x1C, false},
    {"rshift", 0x36, false},
    {"lshift", 0x2A, false},
    {"up", 0x48, true},
    {"down", 0x50, true},
    {"left", 0x4B, true},
    {"right", 0x4D, true},
}};

// Set-1 make codes of the letters a-z and the digits 0-9.
constexpr std::array<uint8_t, 26> kLetterCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
constexpr std::array<uint8_t, 10> kDigitCodes = {0x0B, 0x02, 0x03, 0x04, 0x05,
                                                 0x06, 0x07, 0x08, 0x09, 0x0A};

std::optional<uint8_t> parse_hex_byte(std::string_view text) {
    if (text.size() != 4 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        return std::nullopt;
    }
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data() + 2, text.data() + 4, value, 16);
    if (error != std::errc() || end != text.data() + 4) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(value);
}

}  // namespace

std::optional<std::vector<uint8_t>> key_event_codes(std::string_view key, bool press) {
    const auto code = [press](uint8_t make) {
        return static_cast<uint8_t>(press ? make : make | kBreakBit);
    };
    for (const NamedKey& named : kNamedKeys) {
        if (named.name == key) {
            if (named.extended) {
                return std::vector<uint8_t>{kExtendedPrefix, code(named.make)};
            }
            return std::vector<uint8_t>{code(named.make)};
        }
    }
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') {
        return std::vector<uint8_t>{code(kLetterCodes[key[0] - 'a'])};
    }
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
        return std::vector<uint8_t>{code(kDigitCodes[key[0] - '0'])};
    }
    if (const auto raw = parse_hex_byte(key)) {
        return std::vector<uint8_t>{code(*raw)};
    }
    return std::nullopt;
}

const char* key_name(uint8_t make, bool extended) {
    for (const NamedKey& named : kNamedKeys) {
        if (named.make == make && named.extended == extended) {
            return named.name.data();
        }
    }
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
