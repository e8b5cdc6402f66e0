// What a page's key script asks of the run besides its keys, as the options a headless run
// takes it by: its clock as --clock, its first end as --frames; and the events a page cannot
// play, refused before the program starts.
#pragma once

#include <string>
#include <vector>

#include "app/key_script.hpp"

namespace biosrt {

struct PageScriptOptions {
    std::vector<std::string> arguments;  // the address's options with the script's in place
    std::string error;                   // one line naming the event a page refuses
};

// `address` is the options of the page's address (page_arguments), in their order. The
// script's clock goes before them, so that clock= goes over it as --clock goes over a
// script's clock; its end goes after them unless frames= ends the run earlier, as a headless
// run ends at the first of the two.
PageScriptOptions page_script_options(const KeyScriptResult& script,
                                      const std::vector<std::string>& address);

}  // namespace biosrt
