// Parses key scripts into the scan code bytes each tick delivers.
#include "app/key_script.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

#include "pc/echo_quote.hpp"

namespace biosrt {
namespace {

std::optional<uint32_t> parse_tick(std::string_view text) {
    uint64_t tick = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), tick);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || tick == 0 ||
        tick > kMaxScriptTick) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(tick);
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The words of a line up to its comment, at most `limit` of them (one more tells of too many).
std::vector<std::string_view> words_of(std::string_view line, std::size_t limit) {
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (words.size() <= limit) {
        while (at < line.size() && is_blank(line[at])) {
            ++at;
        }
        if (at == line.size()) {
            break;
        }
        const std::size_t start = at;
        while (at < line.size() && !is_blank(line[at])) {
            ++at;
        }
        words.push_back(line.substr(start, at - start));
    }
    return words;
}

}  // namespace

KeyScriptParser::KeyScriptParser(std::size_t max_events) : max_events_(max_events) {}

bool KeyScriptParser::add(std::string_view text) {
    while (result_.error.empty() && !text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view piece = text.substr(0, end);
        if (line_.size() + piece.size() > kMaxScriptLine) {
            return fail("line longer than " + std::to_string(kMaxScriptLine) + " bytes");
        }
        if (end == std::string_view::npos) {
            line_.append(piece);
            break;
        }
        if (line_.empty()) {
            add_line(piece);
        } else {
            line_.append(piece);
            add_line(line_);
            line_.clear();
        }
        ++line_number_;
        text.remove_prefix(end + 1);
    }
    return result_.error.empty();
}

KeyScriptResult KeyScriptParser::finish() {
    if (result_.error.empty() && !line_.empty()) {
        add_line(line_);
        line_.clear();
    }
    KeyScript& script = result_.script;
    const auto by_tick = [](const ScriptEvent& a, const ScriptEvent& b) { return a.tick < b.tick; };
    // A recording is in order already; sorting it anyway would cost a second copy.
    if (!std::is_sorted(script.begin(), script.end(), by_tick)) {
        std::stable_sort(script.begin(), script.end(), by_tick);
    }
    return std::move(result_);
}

bool KeyScriptParser::fail(const std::string& what) {
    result_.error = std::to_string(line_number_) + ": " + what;
    result_.script = KeyScript();
    return false;
}

bool KeyScriptParser::add_line(std::string_view line) {
    const std::vector<std::string_view> words = words_of(line, 3);
    if (words.empty()) {
        return true;  // blank or comment only
    }
    if (words.size() != 3) {
        return fail("expected \"TICK press|release KEY\"");
    }
    const auto tick = parse_tick(words[0]);
    if (!tick) {
        return fail("tick " + echo_quote(words[0]) + " is not a whole number from 1 to " +
                    std::to_string(kMaxScriptTick));
    }
    if (words[1] != "press" && words[1] != "release") {
        return fail(echo_quote(words[1]) + " is neither press nor release");
    }
    const auto codes = key_event_codes(words[2], words[1] == "press");
    if (!codes) {
        return fail("unknown key " + echo_quote(words[2]) + " (--help lists the key names)");
    }
    if (result_.script.size() == max_events_) {
        return fail("more than " + std::to_string(max_events_) +
                    " events, the most a key script may hold");
    }
    result_.script.push_back(ScriptEvent{*tick, *codes});
    return true;
}

KeyScriptResult parse_key_script(std::string_view text, std::size_t max_events) {
    KeyScriptParser parser(max_events);
    parser.add(text);
    return parser.finish();
}

}  // namespace biosrt
