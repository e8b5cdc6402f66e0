// The key names of key scripts and recordings: esc, space, a-z, 0-9, the cursor, function,
// modifier and punctuation keys, 0xNN.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace biosrt {

// The bytes of one key event: a make or break code, behind an E0h prefix for an extended key.
// Two bytes at most, kept in place, so that a long key script costs a few bytes an event.
class KeyBytes {
  public:
    static constexpr std::size_t kMaxSize = 2;

    KeyBytes() = default;
    // Throws std::length_error for more than kMaxSize bytes.
    KeyBytes(std::initializer_list<uint8_t> bytes);

    const uint8_t* begin() const { return bytes_.data(); }
    const uint8_t* end() const { return bytes_.data() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool operator==(const KeyBytes& other) const;

  private:
    std::array<uint8_t, kMaxSize> bytes_{};
    uint8_t size_ = 0;
};

// The bytes one event sends, or nothing when the key has no name. Names are matched without
// regard to case.
std::optional<KeyBytes> key_event_codes(std::string_view key, bool press);

// The script's name of a make code (behind an E0h prefix when `extended`), or nullptr when the
// script has none and the byte is written as 0xNN.
const char* key_name(uint8_t make, bool extended);

}  // namespace biosrt
