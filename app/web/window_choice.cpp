// On a page, the window is the page's canvas, and a key script of its address plays on it.
#include "app/window_choice.hpp"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/key_script.hpp"
#include "backends/web/page_key_script.hpp"
#include "backends/web/web_backend.hpp"

namespace biosrt {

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
