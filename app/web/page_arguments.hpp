// The program's options in the page's address: ?frames=600&keys=...&clock=... as the
// command line a headless run would take, refusing what a page cannot do.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace biosrt {

struct PageArguments {
    // Each NAME=VALUE as --NAME VALUE (--NAME alone for a bare NAME), in the address's order.
    std::vector<std::string> arguments;
    // keys= carries the key script itself, lines parted by newlines or ';'; the page plays it
    // as a headless run would, beside the keys typed on it.
    std::string key_script;
    bool has_key_script = false;
    std::string error;  // one line naming the option a page refuses, or a bad address
};

// `query` is the address's search part, with or without its '?'.
PageArguments page_arguments(std::string_view query);

// What the page hands the program for its address: the program's arguments, one a line, or
// "!" and the line that says why the page cannot start the program; and the key script,
// checked, when the address carries one and the program can start.
struct PageStart {
    std::string reply;
    std::optional<std::string> key_script;
};

PageStart page_start(std::string_view query);

}  // namespace biosrt
