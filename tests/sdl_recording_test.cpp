// The key script the windowed backend records: its lines, and that reading them back gives the
// delivered bytes in their order and at their ticks.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/sdl/key_recorder.hpp"

namespace biosrt {
namespace {

using Event = std::pair<uint32_t, uint8_t>;  // tick, byte

// The recorder can only name a cursor key once it has seen the byte after E0h, so the text is
// complete only after finish, which also adds the closing # line.
std::string record(const std::vector<Event>& events, uint32_t end_tick) {
    std::ostringstream out;
    KeyRecorder recorder(out);
    for (const auto& [tick, code] : events) {
        recorder.record(tick, code);
    }
    recorder.finish(end_tick);
    return out.str();
}

// Reads a script the way a replay does: a named key's press gives its make code (behind E0h
// for the cursor keys), its release the break code; 0xNN gives byte NN on a press and NN | 80h
// on a release.
std::vector<Event> replay(const std::string& script) {
    const std::map<std::string, std::vector<uint8_t>> names = {
        {"esc", {0x01}},        {"space", {0x39}},      {"enter", {0x1C}},
        {"rshift", {0x36}},     {"lshift", {0x2A}},     {"up", {0xE0, 0x48}},
        {"down", {0xE0, 0x50}}, {"left", {0xE0, 0x4B}}, {"right", {0xE0, 0x4D}},
        {"a", {0x1E}},          {"e", {0x12}},          {"1", {0x02}},
    };
    std::vector<Event> events;
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        // The # line is dropped here, so the end tick never shows up among the events. The empty
        // test must come first, because line[0] is read right after it.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        uint32_t tick = 0;
        std::string action;
        std::string key;
        fields >> tick >> action >> key;
        // Any word other than release is treated as a press. The expectation below reports a bad
        // word but doesn't stop the loop.
        const bool release = action == "release";
        EXPECT_TRUE(release || action == "press") << line;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (key.rfind("0x", 0) == 0) {
            const auto code = static_cast<uint8_t>(std::stoi(key.substr(2), nullptr, 16));
            // A raw release is written with its high bit already set, and setting it again changes
            // nothing: release 0x9D gives 9Dh.
            events.emplace_back(tick, release ? static_cast<uint8_t>(code | 0x80) : code);
            continue;
        }
        const auto named = names.find(key);
        // A key that the recorder names but the table above lacks fails the test here, and its
        // bytes are left out of the result. New named keys in the replay test need an entry there.
        if (named == names.end()) {
            ADD_FAILURE() << "no replay name for " << line;
            continue;
        }
        for (std::size_t i = 0; i < named->second.size(); ++i) {
            const uint8_t code = named->second[i];
            const bool last = i + 1 == named->second.size();
            // The break bit goes on the final byte of the sequence: release right gives E0h, then
            // CDh.
            events.emplace_back(tick, release && last ? static_cast<uint8_t>(code | 0x80) : code);
        }
    }
    return events;
}

TEST(KeyRecording, NamedKeysAndCursorKeysWithTheirPrefix) {
    EXPECT_EQ(record({{1, 0x12},
                      {3, 0x92},
                      {4, 0xE0},
                      {4, 0x48},
                      {9, 0xE0},
                      {9, 0xC8},
                      {9, 0x01},
                      {10, 0x81},
                      {11, 0x36},
                      {11, 0xB6},
                      {12, 0x0B}},
                     20),
              "1 press e\n"
              "3 release e\n"
              "4 press up\n"
              "9 release up\n"
              "9 press esc\n"
              "10 release esc\n"
              "11 press rshift\n"
              "11 release rshift\n"
              "12 press 0\n"
              "# run ended at tick 20\n");
}

// E0h gets a press line of its own when the byte after it makes no named pair. A bare 48h must
// stay raw, since the name up would replay as E0h 48h, one byte too many.
TEST(KeyRecording, OtherPrefixedKeysAndUnnamedBytesAreRaw) {
    EXPECT_EQ(record({{2, 0xE0},
                      {2, 0x1D},
                      {2, 0xE0},
                      {2, 0x9D},
                      {5, 0x48},
                      {5, 0xC8},
                      {6, 0x3B},
                      {6, 0xBB}},
                     7),
              "2 press 0xE0\n"
              "2 press 0x1D\n"
              "2 press 0xE0\n"
              "2 release 0x9D\n"
              "5 press 0x48\n"
              "5 release 0xC8\n"
              "6 press 0x3B\n"
              "6 release 0xBB\n"
              "# run ended at tick 7\n");
}

// The hard cases are a repeated make code with no release between, E1h sequences, and E0h at tick
// 7 followed by 50h at tick 8. Joining those last two as down would put both on one tick, as a
// line holds a single tick. The list also ends on a lone E0h.
TEST(KeyRecording, ReplayGivesTheSameBytesAtTheSameTicks) {
    const std::vector<Event> delivered = {
        {1, 0x39}, {1, 0xE0}, {1, 0x4D}, {2, 0xE0}, {2, 0x4D}, {2, 0xE0}, {2, 0xCD},
        {2, 0xB9}, {3, 0xE0}, {3, 0x1C}, {3, 0xE0}, {3, 0x9C}, {4, 0xE1}, {4, 0x1D},
        {4, 0x45}, {4, 0xE1}, {4, 0x9D}, {4, 0xC5}, {5, 0x4B}, {5, 0xCB}, {6, 0x1E},
        {6, 0x2A}, {6, 0xAA}, {6, 0x9E}, {7, 0xE0}, {8, 0x50}, {8, 0xE0},
    };
    EXPECT_EQ(replay(record(delivered, 9)), delivered);
}

// The leftover prefix keeps its own tick 3, not the tick 4 passed to finish.
TEST(KeyRecording, APrefixLeftAtTheEndIsWrittenBeforeTheEndLine) {
    EXPECT_EQ(record({{3, 0xE0}}, 4), "3 press 0xE0\n# run ended at tick 4\n");
}

// The second finish adds nothing because no byte came in between. A later byte makes the next
// finish write the end line again, even at the same tick, so a # line can stand mid-script; replay
// skips it there too.
TEST(KeyRecording, EndsOnceUnlessKeysCameAfterTheEnd) {
    std::ostringstream out;
    KeyRecorder recorder(out);
    recorder.finish(5);
    recorder.finish(5);
    EXPECT_EQ(out.str(), "# run ended at tick 5\n");
    recorder.record(5, 0x1C);
    recorder.finish(5);
    EXPECT_EQ(out.str(), "# run ended at tick 5\n5 press enter\n# run ended at tick 5\n");
}

}  // namespace
}  // namespace biosrt
