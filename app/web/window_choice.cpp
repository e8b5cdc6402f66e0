// On a page, the window is the page's canvas, beside the program in the page's own instance,
// and a key script of its address plays on it.
#include "app/window_choice.hpp"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/key_script.hpp"
#include "backends/web/page_key_script.hpp"
#include "backends/web/web_backend.hpp"

namespace biosrt {

bool program_of_window_session() {
    return false;
}

void take_program_streams() {}

std::optional<WindowSessionEnd> run_window_session(const WindowSessionStart&) {
    return std::nullopt;  // the page's program runs in the page's own instance
}

WindowBackendResult open_window_backend(const WindowOptions& options) {
    KeyScript script;
    if (std::ifstream file(kPageKeyScript, std::ios::binary); file) {
        // Checked before the program started.
        KeyScriptParser parser;
        parser.add(std::string(std::istreambuf_iterator<char>(file), {}));
        script = parser.finish().script;
    }
    WindowBackendResult result;
    result.backend = std::make_unique<WebBackend>(options, std::move(script));
    return result;
}

}  // namespace biosrt
