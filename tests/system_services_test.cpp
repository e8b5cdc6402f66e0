// The system group: frame waiting, the tick count, the owner record, the fixed word, and the
// eighteen services that stop the program with their names.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "param_names.hpp"
#include "register_print.hpp"
#include "runtime/program_end.hpp"
#include "runtime/runtime_control.hpp"
#include "runtime_fixture.hpp"

namespace biosrt {
namespace {

// The tests call the system group through a fixture that has already started the runtime, then
// compare the whole returned register set, so a stray change to an unrelated register fails as
// surely as a wrong result. The function number travels in AH and a buffer goes in as the first of
// three pointers. Side effects are read from the runtime's counters and from what the backend
// recorded. Registers here start with distinct values, so a swap between two of them shows.
constexpr Registers kCaller{0x00AB, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777};

struct SystemFixture : testing::RuntimeFixture {
    SystemFixture() { start_runtime(runtime); }

    // Sets AH on its own copy of the registers, so an expected value built from the same input
    // needs with_ah unless the service overwrites AX.
    Registers sys(uint8_t function, Registers regs = kCaller, void* buffer = nullptr) {
        regs.set_ah(function);
        return call(runtime.system_group, regs, {buffer, nullptr, nullptr});
    }
    Registers wait_frames(uint16_t frames) {
        Registers regs = kCaller;
        regs.cx = frames;
        return sys(0x02, regs);
    }
    // Called for its effect on key_poll_count; the returned registers are dropped.
    void key_read() {
        Registers regs;
        call(runtime.key_group, regs);
    }
};

Registers with_ah(Registers regs, uint8_t function) {
    regs.set_ah(function);
    return regs;
}

TEST(WaitFramesTest, RunsCxTicksAndReturnsNothing) {
    for (const uint16_t frames : {0, 1, 3}) {
        SCOPED_TRACE(frames);
        // A new fixture for each count, because retraces is compared as an absolute number.
        SystemFixture f;
        const uint32_t ticks = f.runtime.tick_count;
        Registers expected = with_ah(kCaller, 0x02);
        expected.cx = frames;
        EXPECT_EQ(f.wait_frames(frames), expected);
        EXPECT_EQ(f.runtime.tick_count, ticks + frames);
        EXPECT_EQ(f.backend.retraces, frames);
    }
}

TEST(WaitFramesTest, ResetsThePollCountUnlessItWaitsNoFrame) {
    SystemFixture f;
    f.key_read();
    // The order matters: the count must be 1 before the zero wait to show that it survives, and
    // the last read shows that counting resumes from 0 after the reset.
    f.wait_frames(0);
    EXPECT_EQ(f.runtime.key_poll_count, 1);
    f.wait_frames(3);
    EXPECT_EQ(f.runtime.key_poll_count, 0);
    f.key_read();
    EXPECT_EQ(f.runtime.key_poll_count, 1);
}

TEST(WaitFramesTest, HeldQuitEndsTheWaitAtTheFirstTick) {
    SystemFixture f;
    // Delivered before the wait starts, so the button is already down at the first tick: five
    // frames are asked for, one retrace happens.
    f.pc.deliver_scan_code(0x01);  // Esc: the quit button
    EXPECT_THROW(f.wait_frames(5), ProgramEnd);
    EXPECT_EQ(f.backend.retraces, 1);
}

TEST(ReadTicksTest, LowWordInAxHighWordInDx) {
    SystemFixture f;
    // The two halves differ, so returning them in the wrong registers would fail.
    f.runtime.tick_count = 0x0D2D1E19;
    Registers expected = with_ah(kCaller, 0x03);
    expected.ax = 0x1E19;
    expected.dx = 0x0D2D;
    EXPECT_EQ(f.sys(0x03), expected);
}

TEST(ReadFixedWordTest, AxIsAAAA) {
    SystemFixture f;
    Registers expected = kCaller;
    expected.ax = 0xAAAA;
    EXPECT_EQ(f.sys(0x12), expected);
}

constexpr std::array<uint8_t, 22> kOwnerRecord = {
    'K', 'E', 'V', 'R', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAF, 0x07, 0x06, 0x10, 0x01, 0x01};

class OwnerRecordTest : public ::testing::TestWithParam<uint16_t> {};

TEST_P(OwnerRecordTest, CopiesAtMost22BytesAndReturns0) {
    SystemFixture f;
    const uint16_t wanted = GetParam();
    std::array<uint8_t, 128> buffer;
    // 0xEE does not occur in the record, so each byte the service left alone can be told from a
    // copied one.
    buffer.fill(0xEE);
    Registers in = kCaller;
    in.cx = wanted;
    Registers expected = with_ah(in, 0x0A);
    expected.ax = 0;
    EXPECT_EQ(f.sys(0x0A, in, buffer.data()), expected);

    // A request for 5 copies 5 bytes and leaves 5 to 127 at 0xEE; 100 and 0xFFFF both stop at 22,
    // well inside the 128-byte buffer.
    const std::size_t copied = std::min<std::size_t>(wanted, kOwnerRecord.size());
    EXPECT_TRUE(std::equal(kOwnerRecord.begin(), kOwnerRecord.begin() + copied, buffer.begin()));
    EXPECT_TRUE(
        std::all_of(buffer.begin() + copied, buffer.end(), [](uint8_t b) { return b == 0xEE; }));
}

INSTANTIATE_TEST_SUITE_P(Lengths, OwnerRecordTest, ::testing::Values(0, 5, 22, 100, 0xFFFF),
                         [](const auto& info) { return testing::case_name("Length", info.param); });

TEST(OwnerRecordTest, NoBufferStillReturns0) {
    SystemFixture f;
    Registers in = kCaller;
    in.cx = 22;
    EXPECT_EQ(f.sys(0x0A, in).ax, 0);
}

struct UnsupportedCase {
    uint8_t slot;
    const char* name;
};

// GoogleTest finds this overload by argument lookup and prints the name for a failing case instead
// of the struct's raw bytes.
void PrintTo(const UnsupportedCase& c, std::ostream* out) {
    *out << c.name;
}

class UnsupportedTest : public ::testing::TestWithParam<UnsupportedCase> {};

TEST_P(UnsupportedTest, StopsWithTheNameStraightBehindTheMessage) {
    SystemFixture f;
    f.backend.queued.push_back(0x1C);  // a key that a wait would take
    try {
        f.sys(GetParam().slot);
        FAIL() << "the service returned";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exit_code, 0);
    }
    EXPECT_EQ(f.backend.text_written, std::string("UNSUPPORTED BIOS:") + GetParam().name);
    EXPECT_FALSE(f.backend.graphics_mode);
    // Ending the program must also hand the keyboard back to the BIOS handler.
    EXPECT_EQ(f.pc.keyboard_intercept(), &f.pc.bios_handler());
    EXPECT_EQ(f.backend.queued.size(), 1u);  // no wait for a key
    EXPECT_EQ(f.backend.retraces, 0);
}

// Slots 02h, 03h, 0Ah and 12h are left out because they return to the caller and have tests of
// their own above.
INSTANTIATE_TEST_SUITE_P(
    Slots, UnsupportedTest,
    ::testing::Values(
        UnsupportedCase{0x00, "SYS_INTERRUPT_SET_HOOK"},
        UnsupportedCase{0x01, "SYS_INTERRUPT_RESET_HOOK"}, UnsupportedCase{0x04, "SYS_SLEEP"},
        UnsupportedCase{0x05, "SYS_SET_SLEEP_TIME"}, UnsupportedCase{0x06, "SYS_GET_SLEEP_TIME"},
        UnsupportedCase{0x07, "SYS_SET_AWAKE_KEY"}, UnsupportedCase{0x08, "SYS_GET_AWAKE_KEY"},
        UnsupportedCase{0x09, "SYS_SET_KEEPALIVE_INT"}, UnsupportedCase{0x0B, "SYS_SUSPEND"},
        UnsupportedCase{0x0C, "SYS_RESUME"}, UnsupportedCase{0x0D, "SYS_SET_REMOTE"},
        UnsupportedCase{0x0E, "SYS_GET_REMOTE"}, UnsupportedCase{0x0F, "SYS_ALLOC_IRAM"},
        UnsupportedCase{0x10, "SYS_FREE_IRAM"}, UnsupportedCase{0x11, "SYS_GET_MY_IRAM"},
        UnsupportedCase{0x13, "SYS_SWAP"}, UnsupportedCase{0x14, "SYS_SET_RESUME"},
        UnsupportedCase{0x15, "SYS_GET_RESUME"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnsupportedTest, AlBxAndTheOtherRegistersPlayNoPart) {
    SystemFixture f;
    // AH is 04h, which alone selects SYS_SLEEP; every other byte is FFh.
    Registers in{0x04FF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    EXPECT_THROW(f.call(f.runtime.system_group, in), ProgramEnd);
    EXPECT_EQ(f.backend.text_written, "UNSUPPORTED BIOS:SYS_SLEEP");
}

TEST(UnsupportedTest, Slot16hIsBeyondTheTableAndDoesNothing) {
    SystemFixture f;
    // One past the last listed slot, 15h: the registers come back unchanged, with AH still 16h,
    // and the program keeps running.
    EXPECT_EQ(f.sys(0x16), with_ah(kCaller, 0x16));
    EXPECT_EQ(f.backend.text_written, "");
    EXPECT_TRUE(f.backend.graphics_mode);
    EXPECT_NE(f.pc.keyboard_intercept(), &f.pc.bios_handler());
}

}  // namespace
}  // namespace biosrt
