// The page's address as host options.
#include "app/web/page_arguments.hpp"

#include <optional>
#include <string>
#include <utility>

#include "app/key_script.hpp"
#include "app/web/page_script_options.hpp"

namespace biosrt {
namespace {

// Turns the query of a page's address into command line options and, if given, a key script.
// page_arguments splits and decodes the query, refuses what a page cannot do and stops at the
// first error. page_start takes that result, checks the script, lets it change the options and
// joins them one to a line. An error leaves page_start as a text behind a '!', which sets it apart
// from options, since those taken from the address begin with "--".
struct Refusal {
    std::string_view name;
    std::string_view reason;
    std::string_view allowed_value = {};  // the one value a page takes, if any
};

constexpr std::string_view kNoFiles =
    "a page has no files to read or write (keys= takes a key script itself)";
constexpr std::string_view kPageFills = "the page fills the browser's window";

// Names are compared whole. An option that is not listed here passes on to the program's own
// parser, which has to judge it.
constexpr Refusal kRefusals[] = {
    {"headless", "a page always shows its picture"},
    {"trace", "a page has no files to write (trace=- writes the trace on the page)", "-"},
    {"realtime", "a page always runs at the refresh rate"},
    {"expect-output", kNoFiles},
    {"expect-report", kNoFiles},
    {"screen-raw", kNoFiles},
    {"screen-png", kNoFiles},
    {"dump-state", kNoFiles},
    {"dump-palette", kNoFiles},
    {"record", kNoFiles},
    {"gif", kNoFiles},
    {"key-file", kNoFiles},
    {"pad-map", kNoFiles},
    {"scale", kPageFills},
    {"display", kPageFills},
    {"vsync", "a page always draws once an animation frame"},
    {"fullscreen", "a browser goes fullscreen only when asked from the page itself"},
    {"title", "a page has the title it was built with (biosrt_page)"},
    {"pause-on-focus-loss", "a page pauses while its tab is hidden"},
    {"play", "a page has no files to read (keys= plays a key script on the page)"},
    {"pause-at", "a page keeps no session to run ahead in"},
    {"reload", "a page is reloaded by the browser"},
};

std::optional<int> hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

// %XX as its byte and '+' as a space, as a form in an address encodes them.
std::optional<std::string> decode(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            decoded += ' ';
        } else if (text[i] != '%') {
            decoded += text[i];
        } else {
            // Both digits must lie inside the text. In "%41" i + 2 is 2, below the size 3, and the
            // byte is 4 * 16 + 1 = 65, 'A'; in "%4" the size is 2, so no digit is read and the
            // text is refused.
            const auto high = i + 2 < text.size() ? hex_digit(text[i + 1]) : std::nullopt;
            const auto low = i + 2 < text.size() ? hex_digit(text[i + 2]) : std::nullopt;
            if (!high || !low) {
                return std::nullopt;
            }
            decoded += static_cast<char>(*high * 16 + *low);
            // Steps over the two digits; the loop's own step passes the '%'.
            i += 2;
        }
    }
    return decoded;
}

// An option as the program's parser takes it: the decoded text split at its first '=', so an
// escaped '=' (screen-raw%3Dx) names the option as a plain one does.
struct ParsedOption {
    std::string text;
    std::string name;
    std::optional<std::string> value;
};

ParsedOption as_parsed(std::string text) {
    ParsedOption option{std::move(text), {}, {}};
    const std::size_t equals = option.text.find('=');
    // Without an '=' the position is npos, which makes the whole text the name and leaves the
    // value unset. "name=" has a value, an empty one.
    option.name = option.text.substr(0, equals);
    if (equals != std::string::npos) {
        option.value = option.text.substr(equals + 1);
    }
    return option;
}

// The line a page refuses the option with, if it does.
std::optional<std::string> refusal(const ParsedOption& option) {
    for (const Refusal& refusal : kRefusals) {
        // An option without a value equals no allowed value, so "trace" is refused while "trace=-"
        // passes. The empty check is needed because "record=" would otherwise match the empty
        // allowed_value of its entry.
        const bool allowed =
            !refusal.allowed_value.empty() && option.value == refusal.allowed_value;
        if (option.name == refusal.name && !allowed) {
            return "?" + option.name + ": " + std::string(refusal.reason);
        }
    }
    return std::nullopt;
}

}  // namespace

// For example "?trace=-&keys=a;b" gives the argument "--trace=-" and a key script of two lines,
// "a" and "b".
PageArguments page_arguments(std::string_view query) {
    PageArguments result;
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    while (!query.empty()) {
        // Split before decoding, so an escaped '&' (%26) stays inside its part.
        const std::size_t end = query.find('&');
        const std::string_view part = query.substr(0, end);
        // The last part has to empty the query by hand: npos + 1 wraps to 0 and would start the
        // same query over without end.
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (part.empty()) {
            continue;
        }
        const std::size_t equals = part.find('=');
        const auto name = decode(part.substr(0, equals));
        const auto value = equals == std::string_view::npos ? std::optional<std::string>()
                                                            : decode(part.substr(equals + 1));
        // The value is unset both when there is no '=' and when its decoding failed; only the
        // second is an error, and the position of '=' tells them apart.
        if (!name || (equals != std::string_view::npos && !value)) {
            result.error = "a bad %-escape in the page's address: " + std::string(part);
            return result;
        }
        // Joined again before the split, since the decoded name may hold an '=' of its own.
        const ParsedOption option = as_parsed(value ? *name + "=" + *value : *name);
        if (const auto refused = refusal(option)) {
            result.error = *refused;
            return result;
        }
        if (option.name == "keys") {
            if (!option.value) {
                result.error = "?keys: the key script goes after keys=";
                return result;
            }
            // A later keys= replaces an earlier one.
            result.key_script = *option.value;
            for (char& c : result.key_script) {
                // Done after decoding, so an escaped ';' (%3B) breaks the line too, and no ';'
                // reaches the script.
                c = c == ';' ? '\n' : c;
            }
            // A flag of its own, because "keys=" gives an empty script that still counts as given.
            result.has_key_script = true;
            continue;
        }
        result.arguments.push_back("--" + option.text);
    }
    return result;
}

PageStart page_start(std::string_view query) {
    const PageArguments parsed = page_arguments(query);
    if (!parsed.error.empty()) {
        return {"!" + parsed.error, std::nullopt};
    }
    for (const std::string& argument : parsed.arguments) {
        // The options are joined with line breaks below, so one holding a decoded %0A would come
        // out as two.
        if (argument.find('\n') != std::string::npos) {
            return {"!a line break in the option " + argument.substr(0, argument.find('=')),
                    std::nullopt};
        }
    }
    std::vector<std::string> arguments = parsed.arguments;
    std::optional<std::string> key_script;
    if (parsed.has_key_script) {
        // Parsed here to find errors and to get at what becomes options; the page is handed the
        // text, not this result.
        KeyScriptParser parser;
        parser.add(parsed.key_script);
        const KeyScriptResult script = parser.finish();
        if (!script.error.empty()) {
            return {"!?keys: line " + script.error, std::nullopt};
        }
        // Its keys play on the page; its clock and end become options.
        PageScriptOptions options = page_script_options(script, arguments);
        if (!options.error.empty()) {
            return {"!" + options.error, std::nullopt};
        }
        // The new list stands in for the one from the address, as page_script_options was given
        // that one to work from.
        arguments = std::move(options.arguments);
        key_script = parsed.key_script;
    }
    std::string lines;
    for (const std::string& argument : arguments) {
        // Each option ends its line, the last one too; no options at all give an empty text.
        lines += argument + '\n';
    }
    return {lines, key_script};
}

}  // namespace biosrt
