// Parses key scripts into the scan code bytes each tick delivers and the other events.
#include "app/key_script.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <utility>
#include <vector>

#include "app/host_options.hpp"
#include "input/line_blanks.hpp"
#include "os/echo_quote.hpp"
#include "pc/host_screen.hpp"
#include "render/picture_area.hpp"

namespace biosrt {
namespace {

// Only the whole word counts as a tick: from_chars takes neither a sign nor a leading blank for an
// unsigned number, and the end check turns down "12x", where it would stop after 12. A number too
// big for 64 bits comes back as an error. The range check precedes the cast, so the value is
// narrowed only once it is known to be 1 to kMaxScriptTick.
std::optional<uint32_t> parse_tick(std::string_view text) {
    uint64_t tick = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), tick);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || tick == 0 ||
        tick > kMaxScriptTick) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(tick);
}

// The first word of `text` and what follows it, trimmed.
std::pair<std::string_view, std::string_view> first_word(std::string_view text) {
    text = trim_blanks(text);
    std::size_t end = 0;
    while (end < text.size() && !is_blank(text[end])) {
        ++end;
    }
    return {text.substr(0, end), trim_blanks(text.substr(end))};
}

// Expects trimmed text, as first_word leaves it: blanks alone would give one empty word instead of
// none.
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    while (!text.empty()) {
        const auto [word, rest] = first_word(text);
        words.push_back(word);
        text = rest;
    }
    return words;
}

// "X,Y,W,H": at least 1 x 1 and within the screen, which no picture is larger than.
std::optional<PictureRect> parse_rect(std::string_view text) {
    std::array<uint64_t, 4> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t comma = i + 1 < values.size() ? text.find(',') : text.size();
        const auto value =
            comma == std::string_view::npos ? std::nullopt : parse_decimal(text.substr(0, comma));
        if (!value || *value > kHostWidth) {
            return std::nullopt;
        }
        values[i] = *value;
        text.remove_prefix(std::min(comma + 1, text.size()));
    }
    const auto [x, y, width, height] = values;
    if (width == 0 || height == 0 || x + width > kHostWidth || y + height > kHostHeight) {
        return std::nullopt;
    }
    return PictureRect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                       static_cast<int>(height)};
}

// The size of a picture an expect may compare that its rectangles cover whole, as "W x H";
// empty when each such picture keeps a pixel to compare.
std::string size_covered(TickAction action, std::span<const PictureRect> rects) {
    std::vector<std::pair<int, int>> sizes;
    if (action == TickAction::expect) {
        sizes.emplace_back(kHostWidth, kHostHeight);
    } else {
        for (const uint16_t layout : {0, 1, 2}) {
            const std::span<const HostRect> areas = picture_areas(layout);
            int width = 0;
            for (const HostRect& area : areas) {
                width += area.width;
            }
            sizes.emplace_back(width, areas.front().height);
        }
    }
    for (const auto& [width, height] : sizes) {
        if (covers_all(width, height, rects)) {
            return std::to_string(width) + " x " + std::to_string(height);
        }
    }
    return {};
}

// "FILE [picture] [ignore X,Y,W,H]..." into the event; what is wrong, or empty.
std::string read_expect(std::span<const std::string_view> arguments, TickEvent& event) {
    namespace words = script_words;
    const std::string form = "expected \"TICK expect FILE [picture] [ignore X,Y,W,H]...\"";
    if (arguments.empty()) {
        return form;
    }
    std::size_t next = 1;
    const bool picture = next < arguments.size() && arguments[next] == words::picture;
    next += picture ? 1 : 0;
    event.action = picture ? TickAction::expect_picture : TickAction::expect;
    for (; next < arguments.size(); next += 2) {
        if (arguments[next] != words::ignore || next + 1 == arguments.size()) {
            return form;
        }
        const std::optional<PictureRect> rect = parse_rect(arguments[next + 1]);
        if (!rect) {
            return "ignore " + echo_quote(arguments[next + 1]) +
                   ": expected X,Y,W,H, a rectangle of 1 x 1 or more within the 320 x 200 screen";
        }
        event.ignore.push_back(*rect);
    }
    if (const std::string size = size_covered(event.action, event.ignore); !size.empty()) {
        return "the ignore rectangles cover the whole " + size +
               (picture ? " picture" : " screen") + ": the expect would compare nothing";
    }
    return {};
}

}  // namespace

KeyScriptParser::KeyScriptParser(std::size_t max_events) : max_events_(max_events) {}

bool KeyScriptParser::add(std::string_view text) {
    while (result_.error.empty() && !text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view piece = text.substr(0, end);
        // A text line holds none; a file name would end at it, short of what the line says.
        // The first fault of the line decides, so a pipe's reads say what the whole file says.
        const std::size_t nul = piece.find('\0');
        if (nul != std::string_view::npos && line_.size() + nul < kMaxScriptLine) {
            return fail("a NUL byte in the line");
        }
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

// Call once, after the last add(): it parses a last line that has no '\n', orders the events by
// tick and moves the result out of the parser.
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
    // Stable, so events of the same tick stay in the order the script gives them.
    std::stable_sort(result_.tick_events.begin(), result_.tick_events.end(),
                     [](const TickEvent& a, const TickEvent& b) { return a.tick < b.tick; });
    return std::move(result_);
}

// Drops everything parsed so far, so a failed result holds only its message. It returns false so
// that callers can report and leave in one statement.
bool KeyScriptParser::fail(const std::string& what) {
    result_.error = std::to_string(line_number_) + ": " + what;
    result_.script = KeyScript();
    result_.tick_events.clear();
    result_.clock.reset();
    return false;
}

bool KeyScriptParser::add_line(std::string_view line) {
    // The cut at '#' comes before any splitting, so a file name or quoted text cannot contain one.
    const auto [tick_word, rest] = first_word(line.substr(0, line.find('#')));
    if (tick_word.empty()) {
        return true;  // blank or comment only
    }
    const auto tick = parse_tick(tick_word);
    if (!tick) {
        return fail("tick " + echo_quote(tick_word) + " is not a whole number from 1 to " +
                    std::to_string(kMaxScriptTick));
    }
    const auto [event, arguments] = first_word(rest);
    return add_event(*tick, event, arguments);
}

bool KeyScriptParser::add_event(uint32_t tick, std::string_view event, std::string_view rest) {
    namespace words = script_words;
    const std::vector<std::string_view> arguments = words_of(rest);
    if (event == words::press || event == words::release) {
        if (arguments.size() != 1) {
            return fail("expected \"TICK press|release KEY\"");
        }
        const auto codes = key_event_codes(arguments[0], event == words::press);
        if (!codes) {
            return fail("unknown key " + echo_quote(arguments[0]) +
                        " (--help lists the key names)");
        }
        if (result_.script.size() + result_.tick_events.size() == max_events_) {
            return fail("more than " + std::to_string(max_events_) +
                        " events, the most a key script may hold");
        }
        result_.script.push_back(ScriptEvent{tick, *codes});
        return true;
    }
    if (event == words::clock) {
        // The clock a run starts with is read before its first tick, so it has one place.
        if (tick != 1) {
            return fail("a clock event belongs to tick 1, where the run starts");
        }
        if (result_.clock) {
            return fail("a second clock event");
        }
        const std::optional<HostDateTime> clock =
            rest.size() >= 2 && rest.front() == '"' && rest.back() == '"'
                ? parse_clock(rest.substr(1, rest.size() - 2))
                : std::nullopt;
        if (!clock) {
            return fail(
                "expected 1 clock \"YYYY-MM-DD HH:MM[:SS[.CC]]\", a time from 1980 to 2099");
        }
        result_.clock = clock;
        return true;
    }
    TickEvent tick_event{tick, TickAction::end, {}, {}, line_number_};
    if (event == words::snap) {
        if (arguments.size() != 1) {
            return fail("expected \"TICK snap FILE\"");
        }
        tick_event.action = TickAction::snap;
    } else if (event == words::expect) {
        if (const std::string problem = read_expect(arguments, tick_event); !problem.empty()) {
            return fail(problem);
        }
    } else if (event == words::end || event == words::gif_stop) {
        if (!arguments.empty()) {
            return fail("expected \"TICK " + std::string(event) + "\"");
        }
        tick_event.action = event == words::end ? TickAction::end : TickAction::gif_stop;
    } else if (event == words::gif) {
        if (arguments.size() != 1) {
            return fail("expected \"TICK gif FILE\"");
        }
        tick_event.action = TickAction::gif;
    } else {
        return fail(
            (event.empty() ? std::string("no event") : echo_quote(event) + " is not an event") +
            " (press, release, snap, expect, end, clock, gif or gif-stop)");
    }
    if (!arguments.empty()) {
        tick_event.file = arguments[0];
    }
    if (result_.script.size() + result_.tick_events.size() == max_events_) {
        return fail("more than " + std::to_string(max_events_) +
                    " events, the most a key script may hold");
    }
    if (result_.tick_events.size() == kMaxTickEvents) {
        return fail("more than " + std::to_string(kMaxTickEvents) +
                    " events that are not keys, the most a key script may hold");
    }
    result_.tick_events.push_back(std::move(tick_event));
    return true;
}

KeyScriptResult parse_key_script(std::string_view text, std::size_t max_events) {
    KeyScriptParser parser(max_events);
    // The returned bool can be ignored, because finish() hands over the error in its result.
    parser.add(text);
    return parser.finish();
}

uint64_t last_event_tick(const KeyScriptResult& script) {
    // Both lists are sorted by tick.
    uint64_t last = script.clock ? 1 : 0;
    if (!script.script.empty()) {
        last = std::max<uint64_t>(last, script.script.back().tick);
    }
    if (!script.tick_events.empty()) {
        last = std::max<uint64_t>(last, script.tick_events.back().tick);
    }
    return last;
}

bool has_end_event(const KeyScriptResult& script) {
    return std::any_of(script.tick_events.begin(), script.tick_events.end(),
                       [](const TickEvent& event) { return event.action == TickAction::end; });
}

}  // namespace biosrt
