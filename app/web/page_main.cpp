// What the page calls before the program starts: its address's options, checked.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/key_script.hpp"
#include "app/web/page_arguments.hpp"
#include "app/web/page_script_options.hpp"
#include "backends/web/page_key_script.hpp"

namespace {

char* copy_out(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    return copy;
}

}  // namespace

// The program's arguments for the address's search part, one a line; or "!" and the line
// that says why the page cannot start the program. The caller frees it.
extern "C" EMSCRIPTEN_KEEPALIVE char* biosrt_page_arguments(const char* query) {
    const biosrt::PageArguments parsed = biosrt::page_arguments(query);
    if (!parsed.error.empty()) {
        return copy_out("!" + parsed.error);
    }
    for (const std::string& argument : parsed.arguments) {
        if (argument.find('\n') != std::string::npos) {
            return copy_out("!a line break in the option " +
                            argument.substr(0, argument.find('=')));
        }
    }
    std::vector<std::string> arguments = parsed.arguments;
    if (parsed.has_key_script) {
        biosrt::KeyScriptParser parser;
        parser.add(parsed.key_script);
        const biosrt::KeyScriptResult script = parser.finish();
        if (!script.error.empty()) {
            return copy_out("!?keys: line " + script.error);
        }
        // Its keys play on the page; its clock and end become options.
        biosrt::PageScriptOptions options = biosrt::page_script_options(script, arguments);
        if (!options.error.empty()) {
            return copy_out("!" + options.error);
        }
        arguments = std::move(options.arguments);
        std::ofstream(biosrt::kPageKeyScript, std::ios::binary) << parsed.key_script;
    }
    std::string lines;
    for (const std::string& argument : arguments) {
        lines += argument + '\n';
    }
    return copy_out(lines);
}
