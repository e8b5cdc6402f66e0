// What the page calls before the program starts: its address's options, checked.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "app/web/page_arguments.hpp"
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
    const biosrt::PageStart start = biosrt::page_start(query);
    if (start.key_script) {
        std::ofstream(biosrt::kPageKeyScript, std::ios::binary) << *start.key_script;
    }
    return copy_out(start.reply);
}
