// The key script the windowed backend records: its lines, and that reading them back gives the
// delivered bytes in their order and at their ticks.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/key_script.hpp"
#include "input/key_recorder.hpp"

namespace biosrt {
namespace {

using Event = std::pair<uint32_t, uint8_t>;  // tick, byte

std::string record(const std::vector<Event>& events, uint32_t end_tick) {
    std::ostringstream out;
    KeyRecorder recorder(out);
    for (const auto& [tick, code] : events) {
        recorder.record(tick, code);
    }
    recorder.finish(end_tick);
    return out.str();
}

// What a replay of the script delivers, byte by byte, with the tick of each.
std::vector<Event> replay(const std::string& script) {
    const KeyScriptResult parsed = parse_key_script(script);
    EXPECT_EQ(parsed.error, "");
    std::vector<Event> events;
    for (const ScriptEvent& event : parsed.script) {
        for (const uint8_t code : event.codes) {
            events.emplace_back(static_cast<uint32_t>(event.tick), code);
        }
    }
    return events;
}

TEST(KeyRecording, ALineTheStreamDoesNotTakeIsTheRecordingsError) {
    std::ofstream full("/dev/full");
    if (!full) {
        GTEST_SKIP() << "no /dev/full to write into";
    }
    KeyRecorder recorder(full);
    EXPECT_EQ(recorder.error(), 0);
    recorder.record(3, 0x12);
    EXPECT_EQ(recorder.error(), ENOSPC);
    recorder.finish(4);
    EXPECT_EQ(recorder.error(), ENOSPC) << "the first failure is the one kept";

    std::ostringstream fine;
    KeyRecorder written(fine);
    written.record(3, 0x12);
    written.finish(4);
    EXPECT_EQ(written.error(), 0);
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

TEST(KeyRecording, TheNewerNamesAreWrittenByName) {
    EXPECT_EQ(record({{2, 0xE0},
                      {2, 0x1D},
                      {3, 0xE0},
                      {3, 0xB8},
                      {4, 0x3B},
                      {4, 0xD8},
                      {5, 0x0F},
                      {5, 0x29},
                      {6, 0xAB}},
                     7),
              "2 press rctrl\n"
              "3 release ralt\n"
              "4 press f1\n"
              "4 release f12\n"
              "5 press tab\n"
              "5 press backquote\n"
              "6 release backslash\n"
              "# run ended at tick 7\n");
}

TEST(KeyRecording, OtherPrefixedKeysAndUnnamedBytesAreRaw) {
    // E0 1C is the keypad's Enter, E0 35 its slash; 48h unprefixed is the keypad's 8.
    EXPECT_EQ(record({{2, 0xE0},
                      {2, 0x1C},
                      {2, 0xE0},
                      {2, 0xB5},
                      {5, 0x48},
                      {5, 0xC8},
                      {6, 0x45},
                      {6, 0xC5}},
                     7),
              "2 press 0xE0\n"
              "2 press 0x1C\n"
              "2 press 0xE0\n"
              "2 release 0xB5\n"
              "5 press 0x48\n"
              "5 release 0xC8\n"
              "6 press 0x45\n"
              "6 release 0xC5\n"
              "# run ended at tick 7\n");
}

TEST(KeyRecording, ReplayGivesTheSameBytesAtTheSameTicks) {
    const std::vector<Event> delivered = {
        {1, 0x39}, {1, 0xE0}, {1, 0x4D}, {2, 0xE0}, {2, 0x4D}, {2, 0xE0}, {2, 0xCD},
        {2, 0xB9}, {3, 0xE0}, {3, 0x1C}, {3, 0xE0}, {3, 0x9C}, {4, 0xE1}, {4, 0x1D},
        {4, 0x45}, {4, 0xE1}, {4, 0x9D}, {4, 0xC5}, {5, 0x4B}, {5, 0xCB}, {6, 0x1E},
        {6, 0x2A}, {6, 0xAA}, {6, 0x9E}, {7, 0xE0}, {8, 0x50}, {8, 0xE0},
    };
    EXPECT_EQ(replay(record(delivered, 9)), delivered);
}

TEST(KeyRecording, KeysBeforeTheFirstTickGoToTheFirst) {
    // A script's ticks start at 1; that tick's read is the earliest a replay can deliver.
    EXPECT_EQ(record({{0, 0x39}}, 0), "1 press space\n# run ended at tick 0\n");
}

TEST(KeyRecording, APrefixLeftAtTheEndIsWrittenBeforeTheEndLine) {
    EXPECT_EQ(record({{3, 0xE0}}, 4), "3 press 0xE0\n# run ended at tick 4\n");
}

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
