// The session journal: what a program read, kept by tick, cut back to a tick for a program
// started again, and carried whole to it as bytes.
#include "backends/channel/session_journal.hpp"

#include <gtest/gtest.h>

namespace biosrt {
namespace {

// Fills a journal with keys, clock readings and file records at known ticks, then checks how it
// groups them, cuts them back and turns them into bytes. The tests share the journal built by
// sample(), so their expected counts hang on its ticks. Decoding must give back an equal journal
// from the complete bytes and refuse shorter, longer or wrongly marked ones.
HostDateTime at(uint8_t second, uint8_t hundredths = 0) {
    HostDateTime time;
    time.year = 2024;
    time.month = 6;
    time.day = 1;
    time.weekday = 6;
    time.hour = 12;
    time.second = second;
    time.hundredths = hundredths;
    return time;
}

// Keys at ticks 0, 3 (twice), 9; readings at 0 and 5; a load, a save and a screenshot.
SessionJournal sample() {
    SessionJournal journal;
    const uint8_t d_down[] = {0x20};
    const uint8_t d_up[] = {0xA0};
    const uint8_t up[] = {0xE0, 0x48};
    journal.add_keys(0, d_down);
    journal.add_keys(3, d_up);
    journal.add_keys(3, up);
    journal.add_keys(9, d_down);
    // An empty addition must neither start a run nor change the one at tick 9.
    journal.add_keys(9, {});
    journal.add_clock({0, at(0)});
    journal.add_clock({5, at(0, 7)});
    journal.add_file({1, FileExtra::load_memory, "score.bin", 4, 0, {1, 2, 3, 4}});
    journal.add_file({5, FileExtra::save_memory, "score.bin", 4, 0, {}});
    journal.add_file({9, FileExtra::save_screenshot, "shot.bmp", 0, 0xFFFF, {}});
    return journal;
}

TEST(SessionJournalTest, KeysOfOneTickAreOneRunInTheOrderTheyCame) {
    const SessionJournal journal = sample();
    ASSERT_EQ(journal.keys().size(), 3u);
    EXPECT_EQ(journal.keys()[1], (TickKeys{3, {0xA0, 0xE0, 0x48}}));
    EXPECT_EQ(journal.keys()[2], (TickKeys{9, {0x20}})) << "nothing added for no bytes";
    EXPECT_EQ(journal.last_tick(), 9u);
    // An empty journal answers 0, the same as one whose last entry is at tick 0.
    EXPECT_EQ(SessionJournal().last_tick(), 0u);
}

TEST(SessionJournalTest, KeepUntilLeavesWhatWasReadUpToTheEndOfThatTick) {
    const struct {
        uint64_t tick;
        std::size_t keys;
        std::size_t readings;
        std::size_t files;
    } cases[] = {
        {100, 3, 2, 3}, {9, 3, 2, 3}, {8, 2, 2, 2}, {5, 2, 2, 2},
        {4, 2, 1, 1},   {3, 2, 1, 1}, {0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh journal because keep_until cuts the one it is called on.
        SessionJournal journal = sample();
        // The given tick itself stays. At 5 the reading and the save of tick 5 remain; at 4 both
        // are gone, leaving one reading and one file.
        journal.keep_until(c.tick);
        EXPECT_EQ(journal.keys().size(), c.keys) << c.tick;
        EXPECT_EQ(journal.clock().size(), c.readings) << c.tick;
        EXPECT_EQ(journal.files().size(), c.files) << c.tick;
    }
}

TEST(SessionJournalTest, ItsBytesGiveTheSameJournalAndNoPartOfThemDoes) {
    for (const SessionJournal& journal : {SessionJournal(), sample()}) {
        const std::vector<uint8_t> bytes = journal.encode();
        EXPECT_EQ(SessionJournal::decode(bytes), journal);
        // Begins with no bytes at all, so even an empty journal must encode to something and
        // cannot be confused with missing data.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            EXPECT_FALSE(SessionJournal::decode(std::span(bytes).first(cut))) << cut;
        }
        std::vector<uint8_t> longer = bytes;
        // Bytes left over after a complete journal also make it invalid.
        longer.push_back(0);
        EXPECT_FALSE(SessionJournal::decode(longer));
    }
    std::vector<uint8_t> other = sample().encode();
    other[0] ^= 1;
    EXPECT_FALSE(SessionJournal::decode(other)) << "not a journal's mark";
}

TEST(SessionJournalTest, AFileRecordTravelsAloneAsItsMessageCarriesIt) {
    const SessionJournal journal = sample();
    for (const FileRecord& record : journal.files()) {
        const std::vector<uint8_t> bytes = encode_file_record(record);
        EXPECT_EQ(decode_file_record(bytes), record);
        // One byte short must fail both for the record that carries data and for those that carry
        // none.
        EXPECT_FALSE(decode_file_record(std::span(bytes).first(bytes.size() - 1)));
    }
}

}  // namespace
}  // namespace biosrt
