// The key script the windowed backend records: its lines, and that reading them back gives the
// delivered bytes in their order and at their ticks.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/key_script.hpp"
#include "input/key_recorder.hpp"

namespace biosrt {
namespace {

using Event = std::pair<uint32_t, uint8_t>;  // tick, byte

// Runs the events through a recorder without a start clock or frame limit and closes it as ended
// from outside, so the returned text holds the key lines and one end line.
std::string record(const std::vector<Event>& events, uint32_t end_tick) {
    std::ostringstream out;
    KeyRecorder recorder(out);
    for (const auto& [tick, code] : events) {
        recorder.record(tick, code);
    }
    recorder.finish(end_tick, true);
    return out.str();
}

// What a replay of the script delivers, byte by byte, with the tick of each.
std::vector<Event> replay(const std::string& script) {
    // A parse error is reported here without stopping the helper; the events returned then are
    // whatever the result holds, and the caller's comparison still runs.
    const KeyScriptResult parsed = parse_key_script(script);
    EXPECT_EQ(parsed.error, "");
    std::vector<Event> events;
    for (const ScriptEvent& event : parsed.script) {
        // One script line can send several bytes, such as E0 48 for "up". Each becomes an event of
        // its own at the line's tick, the form in which the recorder was given them.
        for (const uint8_t code : event.codes) {
            events.emplace_back(static_cast<uint32_t>(event.tick), code);
        }
    }
    return events;
}

// On Linux, writes to /dev/full fail with ENOSPC. The error has to show right after record(), with
// no flush by the caller, so a recorder that left the line in the stream's buffer would fail this
// test.
TEST(KeyRecording, ALineTheStreamDoesNotTakeIsTheRecordingsError) {
    std::ofstream full("/dev/full");
    if (!full) {
        GTEST_SKIP() << "no /dev/full to write into";
    }
    KeyRecorder recorder(full);
    EXPECT_EQ(recorder.error(), 0);
    recorder.record(3, 0x12);
    EXPECT_EQ(recorder.error(), ENOSPC);
    recorder.finish(4, true);
    EXPECT_EQ(recorder.error(), ENOSPC) << "the first failure is the one kept";

    // The same calls on a stream that takes them leave the error at 0, so the value above comes
    // from the stream and not from the calls.
    std::ostringstream fine;
    KeyRecorder written(fine);
    written.record(3, 0x12);
    written.finish(4, true);
    EXPECT_EQ(written.error(), 0);
}

// A release is the press code with bit 7 set: 48h becomes C8h. An E0 and the byte after it become
// one line, so E0 C8 at tick 9 is "release up". The last key is never released, and the recorder
// adds no release for it.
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
              "20 end  # ended from outside\n");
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
              "7 end  # ended from outside\n");
}

// When a prefixed code has no name, the prefix and the code each get a raw line. An unprefixed 48h
// must not be written as "up", because that name sends E0 48, two bytes where one was delivered.
// B5h has bit 7 set and is therefore written as a release.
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
              "7 end  # ended from outside\n");
}

// The list holds the awkward orders: repeated prefixes, an E1 sequence, and an E0 at tick 7 whose
// next byte, 50h, comes at tick 8. Joining those two as "down" would move one of them to the
// other's tick. The final E0 has no byte after it.
TEST(KeyRecording, ReplayGivesTheSameBytesAtTheSameTicks) {
    const std::vector<Event> delivered = {
        {1, 0x39}, {1, 0xE0}, {1, 0x4D}, {2, 0xE0}, {2, 0x4D}, {2, 0xE0}, {2, 0xCD},
        {2, 0xB9}, {3, 0xE0}, {3, 0x1C}, {3, 0xE0}, {3, 0x9C}, {4, 0xE1}, {4, 0x1D},
        {4, 0x45}, {4, 0xE1}, {4, 0x9D}, {4, 0xC5}, {5, 0x4B}, {5, 0xCB}, {6, 0x1E},
        {6, 0x2A}, {6, 0xAA}, {6, 0x9E}, {7, 0xE0}, {8, 0x50}, {8, 0xE0},
    };
    // The end line does not disturb the comparison, since the parser keeps it among the tick
    // events and not in the key script.
    EXPECT_EQ(replay(record(delivered, 9)), delivered);
}

// Both the key and the end move from tick 0 to tick 1. Left at 0, either line would make the
// parser reject the script.
TEST(KeyRecording, KeysBeforeTheFirstTickGoToTheFirst) {
    // A script's ticks start at 1; that tick's read is the earliest a replay can deliver.
    EXPECT_EQ(record({{0, 0x39}}, 0), "1 press space\n1 end  # ended from outside\n");
}

// An E0 waits for its next byte, so finish() has to write out one still waiting. It keeps its own
// tick, 3, and not the end's.
TEST(KeyRecording, APrefixLeftAtTheEndIsWrittenBeforeTheEndLine) {
    EXPECT_EQ(record({{3, 0xE0}}, 4), "3 press 0xE0\n4 end  # ended from outside\n");
}

// A repeated finish() adds nothing, but a key recorded after the end makes the next finish() write
// an end line again, so the text still closes with one.
TEST(KeyRecording, EndsOnceUnlessKeysCameAfterTheEnd) {
    std::ostringstream out;
    KeyRecorder recorder(out);
    recorder.finish(5, true);
    recorder.finish(5, true);
    EXPECT_EQ(out.str(), "5 end  # ended from outside\n");
    recorder.record(5, 0x1C);
    recorder.finish(5, true);
    EXPECT_EQ(out.str(),
              "5 end  # ended from outside\n5 press enter\n5 end  # ended from outside\n");
}

// A replay of a crashed session crashes where it did, before the end the tick after.
TEST(KeyRecording, ACrashEndsTheScriptTheTickAfterItAndOnlyOnce) {
    std::ostringstream out;
    KeyRecorder recorder(out);
    recorder.record(2, 0x39);
    // The crash writes its end line at tick 10, one past the crash. The finish() that follows must
    // stay silent, because an end at tick 9 would come earlier and take its place.
    recorder.crashed(9);
    recorder.finish(9, true);
    EXPECT_EQ(out.str(), "2 press space\n10 end  # the program crashed at tick 9\n");
}

TEST(KeyRecording, ARecordingStartsWithItsClockAndEndsWhereItsReplayMust) {
    // The 4 is the weekday. It does not appear in the script's text, yet the parsed clock is
    // compared with this whole value, so the parser has to work it out from the date. The final 7
    // is hundredths, written with two digits as ".07".
    const HostDateTime start{2024, 2, 29, 4, 23, 59, 58, 7};
    struct Case {
        std::optional<uint64_t> frames;
        bool from_outside;
        const char* text;
        uint32_t replay_end;
    };
    // Ended from outside after tick 9, the replay ends after tick 9 too; a program that
    // ended itself after tick 9 does so again before its replay completes tick 10.
    const Case cases[] = {
        {std::nullopt, true,
         "1 clock \"2024-02-29 23:59:58.07\"\n2 press space\n9 end  # ended from outside\n", 9},
        {std::nullopt, false,
         "1 clock \"2024-02-29 23:59:58.07\"\n2 press space\n10 end  # the program ended "
         "itself\n",
         10},
        {300, false,
         "1 clock \"2024-02-29 23:59:58.07\"\n300 end  # the run's frame limit\n2 press "
         "space\n10 end  # the program ended itself\n",
         10},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        // With a frame limit, its end line is written before any key. The recorded lines are then
        // out of tick order, which the parser allows because it sorts them.
        KeyRecorder recorder(out, start, c.frames);
        recorder.record(2, 0x39);
        recorder.finish(9, c.from_outside);
        EXPECT_EQ(out.str(), c.text);

        const KeyScriptResult parsed = parse_key_script(out.str());
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.clock, start);
        ASSERT_FALSE(parsed.tick_events.empty());
        // The tick events are sorted, so the front one is the earliest end. In the third case the
        // end at tick 10 comes before the limit's end at 300, though it stands later in the text.
        EXPECT_EQ(parsed.tick_events.front().tick, c.replay_end);
    }
}

}  // namespace
}  // namespace biosrt
