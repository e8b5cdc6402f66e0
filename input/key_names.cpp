// The key names of key scripts and recordings: PC set-1 make codes by name, and back, from
// the PC keyboard's table.
#include "input/key_names.hpp"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "input/pc_keys.hpp"

namespace biosrt {
namespace {

// Translates between key names and the set-1 bytes of a key event, in both directions by a linear
// search of pc_keys() that skips entries without a name. key_event_codes tries the table first and
// the 0xNN form second, and packs the bytes into a KeyBytes. key_name goes back from a make code
// and its extended flag to the name.
constexpr uint8_t kBreakBit = 0x80;
constexpr uint8_t kExtendedPrefix = 0xE0;

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only key is lowered, so a table name must be in lower case to match at all.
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
    // from_chars stops at the first character that is no hex digit: "0x1G" yields 1 without an
    // error, and only the end check refuses it.
    if (error != std::errc() || end != text.data() + 4) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(value);
}

}  // namespace

KeyBytes::KeyBytes(std::initializer_list<uint8_t> bytes) {
    // Checked before the copy, which would otherwise write past the two bytes of bytes_.
    if (bytes.size() > kMaxSize) {
        throw std::length_error("a key event has at most two bytes");
    }
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
    size_ = static_cast<uint8_t>(bytes.size());
}

bool KeyBytes::operator==(const KeyBytes& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
}

std::optional<KeyBytes> key_event_codes(std::string_view key, bool press) {
    const auto code = [press](uint8_t make) {
        return static_cast<uint8_t>(press ? make : make | kBreakBit);
    };
    for (const PcKey& named : pc_keys()) {
        if (!named.name.empty() && same_name(named.name, key)) {
            if (named.key.extended) {
                return KeyBytes{kExtendedPrefix, code(named.key.make)};
            }
            return KeyBytes{code(named.key.make)};
        }
    }
    if (const auto raw = parse_hex_byte(key)) {
        // A raw code with bit 7 already set comes out the same for press and release: 0x9E gives
        // 9Eh both times.
        return KeyBytes{code(*raw)};
    }
    return std::nullopt;
}

const char* key_name(uint8_t make, bool extended) {
    for (const PcKey& named : pc_keys()) {
        if (!named.name.empty() && named.key == Set1Key{make, extended}) {
            return named.name.data();
        }
    }
    return nullptr;
}

}  // namespace biosrt
