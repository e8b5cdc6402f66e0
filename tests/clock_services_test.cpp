// The clock group: one date or time field, or the whole ClockRecord, from the host clock;
// the other slots do nothing.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

#include "register_print.hpp"
#include "runtime_fixture.hpp"

namespace biosrt {
namespace {

// Calls the clock group's slots through dispatch on a stopped or scripted host clock and compares
// registers and buffers with exact values. ClockFixture stacks a backend, a VirtualPc and a
// Runtime; its helpers start from the kCaller registers, set AH to the slot and hand back what the
// service left. Tests that need a scripted clock build the same stack by hand, with a function
// that returns the elapsed hundredths. The kCaller words all differ, so comparing whole register
// sets shows a change in any of them.
constexpr Registers kCaller{0x00AB, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777};

// The clock stands still at `now`.
struct ClockFixture {
    explicit ClockFixture(HostDateTime now = testing::test_date_time())
        : pc(backend, HostClock(now, false)), runtime(pc) {}

    Registers clock(uint8_t function, Registers regs = kCaller, void* buffer = nullptr) {
        regs.set_ah(function);
        dispatch(runtime, runtime.clock_group, regs, {buffer, nullptr, nullptr});
        return regs;
    }
    uint16_t read_field(uint16_t field) {
        Registers regs = kCaller;
        regs.bx = field;
        return clock(0x02, regs).ax;
    }
    // The record has seven bytes. The eighth, filled with EEh like the rest, shows whether the
    // service writes past the end.
    std::array<uint8_t, 8> read_record() {
        std::array<uint8_t, 8> record;
        record.fill(0xEE);
        clock(0x04, kCaller, record.data());
        return record;
    }

    // Members are constructed in the order of their declaration; pc needs backend and runtime
    // needs pc, so this order must stay.
    testing::TestBackend backend;
    VirtualPc pc;
    Runtime runtime;
};

TEST(ClockReadFieldTest, EachFieldOfTheLastSecondsOf2024) {
    ClockFixture f;  // 31 December 2024, a Tuesday, 23:59:58
    // The year counts from 2000: 2024 gives 24, or 18h. 0100h would also give 18h if its low byte
    // alone counted. AH holds 02h on entry, so an answer of 0 shows that AX was written.
    const uint16_t fields[][2] = {
        {0, 0x0018},
        {1, 12},
        {2, 31},
        {3, 2},
        {4, 23},
        {5, 59},
        {6, 58},
        // BX is compared as a whole word: none of these is a field.
        {7, 0},
        {0x0100, 0},
        {0x8000, 0},
        {0xFFFF, 0},
    };
    for (const auto& [field, value] : fields) {
        EXPECT_EQ(f.read_field(field), value) << "BX = " << field;
    }
}

TEST(ClockReadFieldTest, OnlyAxChanges) {
    ClockFixture f;
    Registers in = kCaller;
    in.bx = 4;
    Registers expected = in;
    // The answer fills the whole word, so the 02h in AH must be gone as well.
    expected.ax = 23;
    EXPECT_EQ(f.clock(0x02, in), expected);
}

TEST(ClockReadRecordTest, SevenBytesOfTheLastSecondsOf2024) {
    ClockFixture f;
    const std::array<uint8_t, 8> expected = {0x18, 0x0C, 0x1F, 0x02, 0x17, 0x3B, 0x3A, 0xEE};
    EXPECT_EQ(f.read_record(), expected);
    Registers regs = kCaller;
    regs.set_ah(0x04);
    std::array<uint8_t, 7> record{};
    EXPECT_EQ(f.clock(0x04, kCaller, record.data()), regs);
}

TEST(ClockReadRecordTest, DateAndTimeOfOneReadingAtMidnight) {
    // Each reading of the host clock is one hundredth later than the one before.
    int64_t readings = 0;
    testing::TestBackend backend;
    // The first reading adds 0 hundredths and stays at 23:59:59.99. A second would add 1 and land
    // on 1 January, so a service that read date and time separately would mix two days.
    VirtualPc pc(backend, HostClock(HostDateTime{2024, 12, 31, 2, 23, 59, 59, 99},
                                    [&readings] { return readings++; }));
    Runtime runtime(pc);
    std::array<uint8_t, 7> record{};
    Registers regs = kCaller;
    regs.set_ah(0x04);
    dispatch(runtime, runtime.clock_group, regs, {record.data(), nullptr, nullptr});
    const std::array<uint8_t, 7> expected = {24, 12, 31, 2, 23, 59, 59};
    EXPECT_EQ(record, expected) << "not 31 December with the time of 1 January";
    // This also shows that building the Runtime takes no reading.
    EXPECT_EQ(readings, 1);
}

TEST(HostClockTest, AClockSetToAdvanceStartsAtItsFirstReading) {
    // As a window takes its time to open before the runtime start reads the clock.
    const HostDateTime start{2024, 12, 31, 2, 23, 59, 59, 0};
    const HostClock clock(start, true);
    // If the clock counted from its construction, these 30 ms would already show as 3 hundredths.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(clock.now(), start);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_GE(clock.now().hundredths, 3);
}

TEST(ClockReadRecordTest, NoBufferWritesNothing) {
    ClockFixture f;
    Registers regs = kCaller;
    regs.set_ah(0x04);
    EXPECT_EQ(f.clock(0x04), regs);
}

TEST(ClockYearTest, YearsOutside2000To2255) {
    struct Case {
        uint16_t year;
        uint16_t field;
        uint8_t record_byte;
    };
    // Before 2000 the field is negative in two's complement; the record keeps the low byte.
    const Case cases[] = {{1999, 0xFFFF, 0xFF},
                          {1980, 0xFFEC, 0xEC},
                          {2000, 0, 0},
                          {2255, 0x00FF, 0xFF},
                          {2300, 0x012C, 0x2C}};
    // 1999 - 2000 is -1, or FFFFh. 2300 - 2000 is 300, or 012Ch, of which the record keeps 2Ch,
    // the same byte that 2044 gives.
    for (const Case& c : cases) {
        ClockFixture f(HostDateTime{c.year, 6, 15, weekday_of(c.year, 6, 15), 8, 30, 0, 0});
        EXPECT_EQ(f.read_field(0), c.field) << c.year;
        EXPECT_EQ(f.read_record()[0], c.record_byte) << c.year;
    }
}

TEST(ClockYearTest, AClockThatRunsPast2099StartsAgainIn1980) {
    const HostDateTime last{2099, 12, 31, weekday_of(2099, 12, 31), 23, 59, 59, 50};
    struct Case {
        int64_t elapsed;  // hundredths since `last`
        std::array<uint8_t, 7> record;
        uint16_t year_field;
    };
    // From 59.50 seconds, 49 hundredths reach 59.99 and 50 reach midnight. A day has 24 x 60 x 60
    // x 100 = 8640000 hundredths; 59 days after 1 January is 29 February, and 366 days after is 1
    // January 1981, whose year field is -19, or FFEDh.
    const Case cases[] = {
        {49, {99, 12, 31, 4, 23, 59, 59}, 99},
        {50, {0xEC, 1, 1, 2, 0, 0, 0}, 0xFFEC},                    // 1980-01-01, a Tuesday
        {50 + 59LL * 8640000, {0xEC, 2, 29, 5, 0, 0, 0}, 0xFFEC},  // 1980 has its leap day
        {50 + 366LL * 8640000, {0xED, 1, 1, 4, 0, 0, 0}, 0xFFED},
    };
    for (const Case& c : cases) {
        testing::TestBackend backend;
        VirtualPc pc(backend, HostClock(last, [&c] { return c.elapsed; }));
        Runtime runtime(pc);
        std::array<uint8_t, 7> record{};
        Registers regs = kCaller;
        regs.set_ah(0x04);
        dispatch(runtime, runtime.clock_group, regs, {record.data(), nullptr, nullptr});
        EXPECT_EQ(record, c.record) << c.elapsed;
        regs = kCaller;
        regs.set_ah(0x02);
        regs.bx = 0;
        dispatch(runtime, runtime.clock_group, regs);
        EXPECT_EQ(regs.ax, c.year_field) << c.elapsed;
    }
}

TEST(ClockSlotsTest, TheOtherSlotsDoNothing) {
    ClockFixture f;
    // These are the slots from 00h to 09h without 02h and 04h. They get a real buffer, so that a
    // write to its start would show.
    for (const uint8_t function : {0x00, 0x01, 0x03, 0x05, 0x06, 0x07, 0x08, 0x09}) {
        std::array<uint8_t, 8> buffer;
        buffer.fill(0xEE);
        Registers expected = kCaller;
        expected.set_ah(function);
        EXPECT_EQ(f.clock(function, kCaller, buffer.data()), expected) << int{function};
        EXPECT_EQ(buffer[0], 0xEE) << int{function};
    }
}

}  // namespace
}  // namespace biosrt
