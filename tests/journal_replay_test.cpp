// The replay's rules, each a table of what a program asks and what the replay answers: keys by
// tick, the clock by tick, loads from the journal while they match it, writes never made.
#include "backends/channel/journal_replay.hpp"

#include <biosrt/biosrt.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace biosrt {
namespace {

// The second field marks which reading an answer came from. The year is the same throughout and
// the other fields keep their defaults, so comparing seconds is enough to tell two readings apart.
HostDateTime second(uint8_t s) {
    HostDateTime time;
    time.year = 2024;
    time.second = s;
    return time;
}

// Bytes come out at exactly the tick they were journaled under: those of tick 0 do not slide to
// tick 1, whose read gets nothing, and the two bytes of tick 2 arrive together in one read.
TEST(JournalReplayTest, EachTicksKeyboardReadGetsTheBytesItGotThen) {
    SessionJournal journal;
    const uint8_t at0[] = {0x01};
    const uint8_t at2[] = {0x20, 0xA0};
    const uint8_t at5[] = {0x12};
    journal.add_keys(0, at0);
    journal.add_keys(2, at2);
    journal.add_keys(5, at5);
    JournalReplay replay(journal, 6);
    const std::vector<std::vector<uint8_t>> expected = {{}, {0x20, 0xA0}, {}, {}, {0x12}, {}};
    for (uint64_t tick = 1; tick <= 6; ++tick) {
        // The table starts at tick 1, hence the index tick - 1. The span is copied into a vector
        // because spans have no equality operator.
        const std::span<const uint8_t> got = replay.keys(tick);
        EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.end()), expected[tick - 1]) << tick;
    }
    // The replay's second argument is its last tick, itself included: with 6, tick 6 still replays
    // and tick 7 does not.
    EXPECT_TRUE(replay.replaying(6));
    EXPECT_FALSE(replay.replaying(7));
}

TEST(JournalReplayTest, TheClockAnswersWithTheReadingsOfItsTickOrWhereItStoodLast) {
    SessionJournal journal;
    journal.add_clock({0, second(1)});
    journal.add_clock({3, second(2)});
    journal.add_clock({3, second(3)});
    journal.add_clock({6, second(4)});
    // The rows run in order against one replay, because an answer depends on the readings already
    // taken. At tick 3 the two readings give 2, then 3, and a third request stays at 3. Tick 7
    // passes over the untaken reading of tick 6 and answers with its second, 4.
    const struct {
        uint64_t tick;
        std::optional<uint8_t> second;  // of the answer
    } asked[] = {
        {0, 1},                  // as then
        {0, 1},                  // one reading more than then: where the clock stood
        {3, 2},                  // the readings of one tick in their order
        {3, 3}, {3, 3}, {7, 4},  // past a reading not taken, which tells where the clock stood
    };
    JournalReplay replay(journal, 10);
    for (const auto& a : asked) {
        const std::optional<HostDateTime> got = replay.clock(a.tick);
        ASSERT_TRUE(got) << a.tick;
        EXPECT_EQ(got->second, a.second) << a.tick;
    }
    // Without readings there is no last position to fall back on, so the answer is an empty
    // optional and not a default time.
    JournalReplay empty(SessionJournal(), 10);
    EXPECT_FALSE(empty.clock(1)) << "no reading at or before the tick";
}

// Loads are matched in journal order by name and length, and the save between them is stepped
// over. The first load that differs ends the matching for good: in "another length", b.bin asks
// for 2 bytes where 4 were journaled, and the a.bin after it gets nothing either, although a
// record for it is left.
TEST(JournalReplayTest, LoadsComeFromTheJournalUntilTheProgramAsksForSomethingElse) {
    SessionJournal journal;
    journal.add_file({0, FileExtra::load_memory, "a.bin", 2, FILE_DONE, {1, 2}});
    journal.add_file({0, FileExtra::save_memory, "a.bin", 2, FILE_DONE, {}});
    journal.add_file({1, FileExtra::load_memory, "b.bin", 4, FILE_NOT_OPENED, {0, 0, 0, 0}});
    journal.add_file({2, FileExtra::load_memory, "a.bin", 2, FILE_DONE, {3, 4}});
    const struct {
        const char* name;
        std::vector<std::pair<std::string, uint16_t>> loads;
        std::vector<bool> from_journal;
    } cases[] = {
        {"the same loads", {{"a.bin", 2}, {"b.bin", 4}, {"a.bin", 2}}, {true, true, true}},
        {"one more at the end",
         {{"a.bin", 2}, {"b.bin", 4}, {"a.bin", 2}, {"a.bin", 2}},
         {true, true, true, false}},
        {"another length", {{"a.bin", 2}, {"b.bin", 2}, {"a.bin", 2}}, {true, false, false}},
        {"another file first", {{"c.bin", 2}, {"a.bin", 2}}, {false, false}},
        {"one left out", {{"a.bin", 2}, {"a.bin", 2}}, {true, false}},
    };
    for (const auto& c : cases) {
        // Each case needs its own replay, since both the position in the journal and a mismatch
        // carry over to later calls.
        JournalReplay replay(journal, 5);
        for (std::size_t i = 0; i < c.loads.size(); ++i) {
            const FileRecord* record = replay.load(c.loads[i].first, c.loads[i].second);
            EXPECT_EQ(record != nullptr, c.from_journal[i]) << c.name << ", load " << i;
        }
    }
    JournalReplay replay(journal, 5);
    // Two records fit a.bin with length 2. The bytes 1, 2 show that the earlier one is taken, not
    // the one holding 3, 4.
    const FileRecord* first = replay.load("a.bin", 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bytes, (std::vector<uint8_t>{1, 2}));
    // A load that failed is matched like any other, so a non-null record does not mean success;
    // the caller has to look at its result.
    const FileRecord* second = replay.load("b.bin", 4);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->result, FILE_NOT_OPENED) << "the status it had then";
}

// The load at the head of the journal does not keep the writes from matching. After the first
// write that differs, the answers are FILE_DONE, also for later ones. In the last case the name
// shot.bmp fits but the kind does not, which is enough to end the match.
TEST(JournalReplayTest, WritesAnswerAsThenWhileTheyMatchAndAsASuccessAfter) {
    SessionJournal journal;
    journal.add_file({0, FileExtra::load_memory, "a.bin", 2, FILE_DONE, {1, 2}});
    journal.add_file({1, FileExtra::save_memory, "a.bin", 2, FILE_NOT_OPENED, {}});
    journal.add_file({2, FileExtra::save_screenshot, "shot.bmp", 0, FILE_TRANSFER_FAILED, {}});
    const struct {
        const char* name;
        std::vector<FileExtra> kinds;
        std::vector<std::string> paths;
        std::vector<uint16_t> answers;
    } cases[] = {
        {"the same writes",
         {FileExtra::save_memory, FileExtra::save_screenshot},
         {"a.bin", "shot.bmp"},
         {FILE_NOT_OPENED, FILE_TRANSFER_FAILED}},
        {"a screenshot of another name",
         {FileExtra::save_memory, FileExtra::save_screenshot, FileExtra::save_memory},
         {"a.bin", "other.bmp", "a.bin"},
         {FILE_NOT_OPENED, FILE_DONE, FILE_DONE}},
        {"a save where the screenshot was",
         {FileExtra::save_memory, FileExtra::save_memory},
         {"a.bin", "shot.bmp"},
         {FILE_NOT_OPENED, FILE_DONE}},
    };
    for (const auto& c : cases) {
        JournalReplay replay(journal, 5);
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            // These lengths repeat the journaled ones for each kind, so a write that fits by kind
            // and name fits by length too.
            const uint16_t length = c.kinds[i] == FileExtra::save_memory ? 2 : 0;
            EXPECT_EQ(replay.write(c.kinds[i], c.paths[i], length), c.answers[i])
                << c.name << ", write " << i;
        }
    }
}

}  // namespace
}  // namespace biosrt
