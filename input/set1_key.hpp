// A PC key as scan code set 1 knows it: its make code and whether an E0h prefix comes first.
// Free of SDL, so that the window's options can name keys.
#pragma once

#include <cstddef>
#include <cstdint>

namespace biosrt {

struct Set1Key {
    uint8_t make = 0;  // 0: no such key on a PC keyboard
    bool extended = false;
    bool operator==(const Set1Key&) const = default;
};

// A key as an index below kSet1Keys: its make code, the E0h keys from 128 on.
inline constexpr std::size_t kSet1Keys = 256;
constexpr std::size_t set1_key_index(Set1Key key) {
    return (key.make & 0x7Fu) | (key.extended ? 0x80u : 0u);
}

inline constexpr uint8_t kSet1ExtendedPrefix = 0xE0;
inline constexpr uint8_t kSet1PausePrefix = 0xE1;  // Pause alone sends it
inline constexpr uint8_t kSet1BreakBit = 0x80;

enum class KeyAction { press, repeat, release };

}  // namespace biosrt
