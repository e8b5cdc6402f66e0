// The key names of key scripts and recordings: esc, space, a-z, 0-9, the cursor keys, 0xNN.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace biosrt {

// The bytes one event sends, or nothing when the key has no name.
std::optional<std::vector<uint8_t>> key_event_codes(std::string_view key, bool press);

// The script's name of a make code (behind an E0h prefix when `extended`), or nullptr when the
// script has none and the byte is written as 0xNN.
const char* key_name(uint8_t make, bool extended);

}  // namespace biosrt
