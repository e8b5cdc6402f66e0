// The key group: KEY_READ returns the latched KeyWord and runs a frame tick at every 6000th
// poll without one; slots 01h-05h do nothing.
#include <gtest/gtest.h>

#include "input/keyboard.hpp"
#include "register_print.hpp"
#include "runtime/frame_tick.hpp"
#include "runtime/program_end.hpp"
#include "runtime/runtime_control.hpp"
#include "runtime_fixture.hpp"

namespace biosrt {
namespace {

constexpr Registers kCaller{0x00AB, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777};

struct KeyFixture : testing::RuntimeFixture {
    KeyFixture() { start_runtime(runtime); }

    Registers key(uint8_t function) {
        Registers regs = kCaller;
        regs.set_ah(function);
        return call(runtime.key_group, regs);
    }
    uint16_t key_read() { return key(0x00).ax; }

    // Polls `count` times; true if every poll returned `expected`.
    bool poll(int count, uint16_t expected) {
        for (int n = 0; n < count; ++n) {
            if (key_read() != expected) {
                ADD_FAILURE() << "poll " << n + 1 << " of " << count;
                return false;
            }
        }
        return true;
    }
};

constexpr uint8_t kSpaceMake = 0x39;  // BUTTON_1 in the horizontal KeyMap

TEST(KeyReadTest, ReturnsTheLatchedWordInAxOnly) {
    KeyFixture f;
    f.runtime.keyboard.latched_key_word = BUTTON_A_UP | BUTTON_QUIT;
    Registers expected = kCaller;
    expected.ax = BUTTON_A_UP | BUTTON_QUIT;
    EXPECT_EQ(f.key(0x00), expected);
}

TEST(KeyReadTest, The6000thPollReturnsTheLatchedWordAndThenTicks) {
    KeyFixture f;
    f.runtime.keyboard.latched_key_word = BUTTON_A_UP;
    f.pc.deliver_scan_code(kSpaceMake);  // live KeyWord differs from the latched one
    const uint32_t ticks = f.runtime.tick_count;

    ASSERT_TRUE(f.poll(5999, BUTTON_A_UP));
    EXPECT_EQ(f.backend.retraces, 0);
    EXPECT_EQ(f.runtime.tick_count, ticks);
    EXPECT_EQ(f.runtime.key_poll_count, 5999);

    EXPECT_EQ(f.key_read(), BUTTON_A_UP);  // taken before the tick latches the new word
    EXPECT_EQ(f.backend.retraces, 1);
    EXPECT_EQ(f.runtime.tick_count, ticks + 1);
    EXPECT_EQ(f.runtime.keyboard.latched_key_word, BUTTON_1);
    EXPECT_EQ(f.runtime.key_poll_count, 0);

    // The count starts again from 0.
    ASSERT_TRUE(f.poll(5999, BUTTON_1));
    EXPECT_EQ(f.backend.retraces, 1);
    ASSERT_TRUE(f.poll(1, BUTTON_1));
    EXPECT_EQ(f.backend.retraces, 2);
}

TEST(KeyReadTest, AnyFrameTickRestartsTheCount) {
    KeyFixture f;
    ASSERT_TRUE(f.poll(5000, 0));
    tick_frame(f.runtime);
    ASSERT_TRUE(f.poll(5999, 0));
    EXPECT_EQ(f.backend.retraces, 1);
}

TEST(KeyReadTest, HeldQuitEndsTheProgramAtThePollTick) {
    KeyFixture f;
    f.pc.deliver_scan_code(0x01);  // Esc: the quit button
    ASSERT_TRUE(f.poll(5999, 0));
    EXPECT_THROW(f.key_read(), ProgramEnd);
}

TEST(KeySlotsTest, Slots01To05DoNothing) {
    KeyFixture f;
    f.runtime.keyboard.latched_key_word = BUTTON_1;
    for (uint8_t function = 0x01; function <= 0x05; ++function) {
        Registers expected = kCaller;
        expected.set_ah(function);
        EXPECT_EQ(f.key(function), expected) << int{function};
    }
    EXPECT_EQ(f.runtime.key_poll_count, 0);
}

}  // namespace
}  // namespace biosrt
