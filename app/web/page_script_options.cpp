// The page's key script as options.
#include "app/web/page_script_options.hpp"

#include <charconv>
#include <optional>
#include <string_view>

#include "input/script_words.hpp"

namespace biosrt {
namespace {

// Why a page cannot play an event of this kind; empty for those it plays.
std::string_view refusal(TickAction action) {
    // There is no default case, so a compiler that checks switches over enums can point out a
    // TickAction added without a decision here.
    switch (action) {
        case TickAction::snap:
            return "a page writes no files (F12 downloads the canvas as a PNG)";
        case TickAction::expect:
        case TickAction::expect_picture:
            return "a page has no pictures to compare with (--keys plays the script natively)";
        case TickAction::gif:
        case TickAction::gif_stop:
            return "a page records no GIFs";
        case TickAction::end:
            return {};
    }
    return {};
}

std::string_view event_word(TickAction action) {
    switch (action) {
        case TickAction::snap:
            return script_words::snap;
        case TickAction::expect:
        case TickAction::expect_picture:
            return script_words::expect;
        case TickAction::gif:
            return script_words::gif;
        case TickAction::gif_stop:
            return script_words::gif_stop;
        case TickAction::end:
            return script_words::end;
    }
    return {};
}

// The ticks the address's last frames= asks for; nullopt without one, or where its value is
// not a plain count, which the options' parser then refuses.
std::optional<uint64_t> address_frames(const std::vector<std::string>& address, bool& unreadable) {
    static constexpr std::string_view kFrames = "--frames=";
    std::optional<uint64_t> frames;
    unreadable = false;
    // The loop runs to the end, so with --frames=300 and then --frames=200 the result is 200, and
    // unreadable too speaks for the last one.
    for (const std::string& argument : address) {
        if (argument == "--frames") {
            unreadable = true;
        }
        if (std::string_view(argument).substr(0, kFrames.size()) != kFrames) {
            continue;
        }
        const std::string_view value = std::string_view(argument).substr(kFrames.size());
        uint64_t count = 0;
        // An unsigned from_chars takes neither sign nor leading blank, so 600 passes, while an
        // empty value, -5 or a number past 64 bits gives an error, and 600x stops short of the
        // end. In those cases frames is still set, so the caller must look at unreadable first.
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
        unreadable = error != std::errc() || end != value.data() + value.size();
        frames = count;
    }
    return frames;
}

}  // namespace

PageScriptOptions page_script_options(const KeyScriptResult& script,
                                      const std::vector<std::string>& address) {
    PageScriptOptions result;
    std::optional<uint32_t> end;
    for (const TickEvent& event : script.tick_events) {
        // Nothing is put in arguments until every event has passed, so a refusal returns with the
        // error alone.
        if (const std::string_view why = refusal(event.action); !why.empty()) {
            result.error = "?keys: " + std::to_string(event.tick) + " " +
                           std::string(event_word(event.action)) +
                           (event.file.empty() ? "" : " " + event.file) + ": " + std::string(why);
            return result;
        }
        // Only the first end counts, but the loop goes on: an event listed after it that a page
        // cannot play is still refused.
        if (event.action == TickAction::end && !end) {
            end = event.tick;
        }
    }
    if (script.clock) {
        result.arguments.push_back("--clock=" + clock_text(*script.clock));
    }
    result.arguments.insert(result.arguments.end(), address.begin(), address.end());
    bool unreadable = false;
    const std::optional<uint64_t> frames = address_frames(address, unreadable);
    // With an end at tick 200, frames=600 or no frames= adds --frames=200 after the address's
    // options; frames=150 already stops sooner, so nothing is added. An unreadable frames= is left
    // as the last word, so that the options' parser meets it.
    if (end && !unreadable && (!frames || *end < *frames)) {
        result.arguments.push_back("--frames=" + std::to_string(*end));
    }
    return result;
}

}  // namespace biosrt
