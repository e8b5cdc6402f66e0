// Key scripts: one event a line, "TICK press|release KEY"; '#' starts a comment.
#pragma once

#include <string>
#include <string_view>

#include "backends/headless/headless_backend.hpp"
#include "pc/key_names.hpp"

namespace biosrt {

struct KeyScriptResult {
    KeyScript script;
    std::string error;  // empty on success; otherwise "LINE: what is wrong"
};

// Events of one tick keep their order; the script comes out sorted by tick.
KeyScriptResult parse_key_script(std::string_view text);

}  // namespace biosrt
