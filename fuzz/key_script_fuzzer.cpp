// The key-script target: a script parsed whole and in pieces must read the same, keep its
// bounds, and what the key recorder writes of its keys must read back as the same bytes.
// The first byte of an input bounds the events, the second sizes the pieces; the rest is the
// script.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/key_script.hpp"
#include "fuzz_check.hpp"
#include "fuzz_target.hpp"
#include "input/key_recorder.hpp"

namespace biosrt::fuzz {
namespace {

// A bound low enough for short inputs to reach, or the scripts' own.
std::size_t max_events_of(uint8_t choice) {
    return choice < 0xC0 ? std::size_t{1} + choice % 32 : kMaxScriptEvents;
}

// Pieces of 1 to 32 bytes in a pattern the choice sets, as reads of a pipe may come.
KeyScriptResult parse_in_pieces(std::string_view text, std::size_t max_events, uint8_t choice) {
    KeyScriptParser parser(max_events);
    for (std::size_t i = 0; !text.empty(); ++i) {
        const std::size_t size = 1 + (choice + i * 7) % 32;
        const std::string_view piece = text.substr(0, size);
        text.remove_prefix(piece.size());
        if (!parser.add(piece)) {
            break;
        }
    }
    return parser.finish();
}

bool same_events(const std::vector<TickEvent>& a, const std::vector<TickEvent>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TickEvent& x, const TickEvent& y) {
                          return x.tick == y.tick && x.action == y.action && x.file == y.file;
                      });
}

bool same_keys(const KeyScript& a, const KeyScript& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ScriptEvent& x, const ScriptEvent& y) {
                          return x.tick == y.tick && x.codes == y.codes;
                      });
}

bool names_a_file(TickAction action) {
    return action != TickAction::end && action != TickAction::gif_stop;
}

void check_result(const KeyScriptResult& result, std::size_t max_events) {
    if (!result.error.empty()) {
        check_error_line(result.error);
        check(result.script.empty() && result.tick_events.empty() && !result.clock,
              "a script with an error holds nothing");
        return;
    }
    check(result.script.size() + result.tick_events.size() <= max_events,
          "a script holds at most its bound of events");
    check(result.tick_events.size() <= kMaxTickEvents, "tick events are bounded");
    const auto by_tick = [](const auto& a, const auto& b) { return a.tick < b.tick; };
    check(std::is_sorted(result.script.begin(), result.script.end(), by_tick),
          "key events come sorted by tick");
    check(std::is_sorted(result.tick_events.begin(), result.tick_events.end(), by_tick),
          "tick events come sorted by tick");
    for (const ScriptEvent& event : result.script) {
        check(event.tick >= 1 && !event.codes.empty(), "a key event has a tick and bytes");
    }
    for (const TickEvent& event : result.tick_events) {
        check(event.tick >= 1, "a tick event has a tick");
        check(names_a_file(event.action) != event.file.empty(),
              "snap, expect and gif name a file, end and gif-stop none");
        check(event.file.find_first_of(" \t\r\v\f\n#") == std::string::npos,
              "a file name is one word");
    }
}

// Each key byte with the tick that delivers it, in delivery order.
std::vector<std::pair<uint32_t, uint8_t>> delivered_bytes(const KeyScript& script) {
    std::vector<std::pair<uint32_t, uint8_t>> bytes;
    for (const ScriptEvent& event : script) {
        for (const uint8_t code : event.codes) {
            bytes.emplace_back(event.tick, code);
        }
    }
    return bytes;
}

void check_recording(const KeyScriptResult& result) {
    std::ostringstream recording;
    KeyRecorder recorder(recording, result.clock);
    uint32_t last_tick = 1;
    for (const auto& [tick, code] : delivered_bytes(result.script)) {
        recorder.record(tick, code);
        last_tick = tick;
    }
    recorder.finish(last_tick, true);
    const KeyScriptResult replay = parse_key_script(recording.str());
    check(replay.error.empty(), "a recording reads back");
    check(delivered_bytes(replay.script) == delivered_bytes(result.script),
          "a recording delivers the bytes of the script it recorded");
    check(replay.clock == result.clock, "a recording starts at the script's clock");
}

}  // namespace
}  // namespace biosrt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace biosrt;
    using namespace biosrt::fuzz;
    if (size < 2) {
        return 0;
    }
    const std::size_t max_events = max_events_of(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    const KeyScriptResult whole = parse_key_script(text, max_events);
    check_result(whole, max_events);
    const KeyScriptResult pieces = parse_in_pieces(text, max_events, data[1]);
    check(pieces.error == whole.error && same_keys(pieces.script, whole.script) &&
              same_events(pieces.tick_events, whole.tick_events) && pieces.clock == whole.clock,
          "a script read in pieces reads as the whole text");
    if (whole.error.empty()) {
        check_recording(whole);
    }
    return 0;
}
