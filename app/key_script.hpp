// Key scripts: one event a line, "TICK press|release KEY"; '#' starts a comment.
#pragma once

#include <string>
#include <string_view>

#include "backends/headless/headless_backend.hpp"

namespace biosrt {

struct KeyScriptResult {
    KeyScript script;
    std::string error;  // empty on success; otherwise "LINE: what is wrong"
};

// Events of one tick keep their order; the script comes out sorted by tick.
KeyScriptResult parse_key_script(std::string_view text);

// The bytes one event sends, or nothing when the key has no name.
std::optional<std::vector<uint8_t>> key_event_codes(std::string_view key, bool press);

// The script's name of a make code (behind an E0h prefix when `extended`), or nullptr when the
// script has none and the byte is written as 0xNN.
const char* key_name(uint8_t make, bool extended);

}  // namespace biosrt
