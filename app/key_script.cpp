// Parses key scripts into the scan code bytes each tick delivers.
#include "app/key_script.hpp"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace biosrt {
namespace {

std::optional<uint64_t> parse_tick(std::string_view text) {
    uint64_t tick = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), tick);
    if (error != std::errc() || end != text.data() + text.size() || tick == 0) {
        return std::nullopt;
    }
    return tick;
}

}  // namespace

KeyScriptResult parse_key_script(std::string_view text) {
    KeyScriptResult result;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string tick_word, action, key, extra;
        if (!(words >> tick_word)) {
            continue;  // blank or comment only
        }
        const auto fail = [&](const std::string& what) {
            result.error = std::to_string(number) + ": " + what;
            result.script.clear();
            return result;
        };
        if (!(words >> action >> key) || (words >> extra)) {
            return fail("expected \"TICK press|release KEY\"");
        }
        const auto tick = parse_tick(tick_word);
        if (!tick) {
            return fail("tick \"" + tick_word + "\" is not a whole number of 1 or more");
        }
        if (action != "press" && action != "release") {
            return fail("\"" + action + "\" is neither press nor release");
        }
        const auto codes = key_event_codes(key, action == "press");
        if (!codes) {
            return fail("unknown key \"" + key +
                        "\" (esc, space, enter, rshift, lshift, up, down, left, right, a-z, "
                        "0-9 or 0xNN)");
        }
        result.script.push_back(ScriptEvent{*tick, *codes});
    }
    std::stable_sort(result.script.begin(), result.script.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.tick < b.tick; });
    return result;
}

}  // namespace biosrt
