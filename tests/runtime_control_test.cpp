// Runtime start and stop, and every way out: exit path, fatal-message stop and
// unsupported-service stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "param_names.hpp"
#include "runtime/program_end.hpp"
#include "runtime/runtime_control.hpp"
#include "runtime_fixture.hpp"

namespace biosrt {
namespace {

using testing::TestBackend;

// Logs what reaches the host, and whether the keyboard hook was still in place at each step.
class StepLog : public TestBackend {
  public:
    // The hook is looked at during the call itself, so a mode change made before the hook was
    // taken out is logged with the mark.
    void set_graphics_mode(bool graphics) override {
        TestBackend::set_graphics_mode(graphics);
        log(graphics ? "graphics" : "text mode");
    }
    // Each write becomes its own step, while text_written joins them, so the tests can check both
    // the whole text and the pieces it came in.
    void write_text(std::string_view text) override {
        TestBackend::write_text(text);
        log("text " + std::string(text));
    }
    // Logged before the base call, so a wait that finds the queue empty and returns false still
    // leaves its step.
    bool wait_scan_codes(std::vector<uint8_t>& codes) override {
        log("wait key");
        return TestBackend::wait_scan_codes(codes);
    }

    // Null until the Fixture's constructor body runs, because the backend is built before the PC
    // that uses it; steps logged until then carry no mark.
    VirtualPc* pc = nullptr;
    std::vector<std::string> steps;

  private:
    // Adds " (hooked)" while the intercept is anything but the BIOS handler. An expected step
    // without the mark therefore also checks order: a plain "text mode" means the hook was already
    // out when the mode changed.
    void log(const std::string& step) {
        const bool hooked = pc != nullptr && pc->keyboard_intercept() != &pc->bios_handler();
        steps.push_back(step + (hooked ? " (hooked)" : ""));
    }
};

// The members are built in the order they are declared: the PC needs the backend and the runtime
// needs the PC, so that order must stay.
struct Fixture {
    explicit Fixture(HostDateTime start = testing::test_date_time())
        : pc(backend, HostClock(start, false)), runtime(pc) {
        backend.pc = &pc;
    }

    // Runs a way out and hands back how the program ended.
    template <typename WayOut>
    ProgramEnd end_by(WayOut way_out) {
        // A way out ends by throwing ProgramEnd. Any other exception passes through and fails the
        // test in gtest.
        try {
            way_out();
        } catch (const ProgramEnd& end) {
            return end;
        }
        ADD_FAILURE() << "the way out returned";
        // The exit code -1 differs from the 0 the tests expect, so a way out that returns also
        // fails their own check.
        return ProgramEnd{-1};
    }

    StepLog backend;
    VirtualPc pc;
    Runtime runtime;
};

// Fills the state with values a start must replace, and others it must leave alone, so that
// neither check can pass by default.
TEST(RuntimeStartTest, SetsTheStartStateWhateverItHeld) {
    Fixture f;
    DisplayState& display = f.runtime.display;
    for (LineOverride& line : display.line_overrides) {
        line = {1, 2, 3, 4, 5};
    }
    display.sprite_first = 7;
    display.sprite_count = 9;
    display.control = 0x0007;
    display.tiles[100] = 3;
    f.runtime.keyboard.runtime_flags = 0;
    // A fill that is not the expected frame, so the comparison below fails if the start draws
    // nothing.
    f.pc.screen.fill(0x55);

    start_runtime(f.runtime);

    EXPECT_TRUE(f.pc.graphics_mode());
    EXPECT_EQ(f.runtime.keyboard.runtime_flags.load(), 1);
    EXPECT_EQ(f.pc.keyboard_intercept(), &f.runtime.keyboard);
    for (const LineOverride& line : display.line_overrides) {
        EXPECT_EQ(line.active, 0);
        // The OR of the four offsets is 0 only when each of them is 0.
        EXPECT_EQ(line.layer1_x | line.layer1_y | line.layer2_x | line.layer2_y, 0);
    }
    EXPECT_EQ(display.sprite_first, 0);
    EXPECT_EQ(display.sprite_count, 0);
    EXPECT_EQ(display.control, 0x0007) << "the rest of the display state stays";
    EXPECT_EQ(display.tiles[100], 3);

    HostScreen frame{};
    draw_screen_frame(ScreenOutput{}, frame);
    EXPECT_EQ(f.pc.screen, frame) << "a fresh runtime shows the layout-0 frame";
    EXPECT_EQ(get_output_layout(f.runtime.screen_output), 0);
}

// One byte for each part of the time, hours at the top: 13:45:30.25 is 0x0D, 0x2D, 0x1E, 0x19, so
// ticks is 0x0D2D1E19.
struct ClockCase {
    HostDateTime time;
    uint32_t ticks;
};

// Lets gtest print the parameter of a failed case; int{} makes a byte-sized field print as a
// number, not as a character.
std::ostream& operator<<(std::ostream& os, const ClockCase& p) {
    return os << int{p.time.hour} << ":" << int{p.time.minute} << ":" << int{p.time.second} << "."
              << int{p.time.hundredths};
}

class TickCountStartTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(TickCountStartTest, PacksTheTimeOfDay) {
    Fixture f(GetParam().time);
    start_runtime(f.runtime);
    EXPECT_EQ(f.runtime.tick_count, GetParam().ticks);
}

// An ordinary time, then the two ends of the day: 0 at midnight and 0x173B3B63 for 23:59:59.99.
INSTANTIATE_TEST_SUITE_P(Times, TickCountStartTest,
                         ::testing::Values(ClockCase{{2024, 5, 6, 1, 13, 45, 30, 25}, 0x0D2D1E19},
                                           ClockCase{{2024, 5, 6, 1, 0, 0, 0, 0}, 0x00000000},
                                           ClockCase{{2024, 5, 6, 1, 23, 59, 59, 99}, 0x173B3B63}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return testing::case_name("At", c.time.hour, "h", c.time.minute, "m",
                                                       c.time.second, "s", c.time.hundredths);
                         });

TEST(TickCountStartTest, OneReadingOfARunningClock) {
    // Each reading is one hundredth later: a second one would be past midnight.
    int64_t readings = 0;
    testing::TestBackend backend;
    // The count is returned before it is raised, so the first reading is exactly 23:59:59.99.
    // Reading the time part by part would mix the old day's hour with the new day's zeros. The
    // final count of 1 also covers the construction of the clock and the runtime.
    VirtualPc pc(backend, HostClock(HostDateTime{2024, 5, 6, 1, 23, 59, 59, 99},
                                    [&readings] { return readings++; }));
    Runtime runtime(pc);
    start_runtime(runtime);
    EXPECT_EQ(runtime.tick_count, 0x173B3B63u);
    EXPECT_EQ(readings, 1);
}

// Layout 1 is chosen before the start, so both its key map and its frame must survive a start that
// redraws the screen.
TEST(RuntimeStartTest, KeepsTheActiveKeyMapAndTheLayout) {
    Fixture f;
    Runtime& rt = f.runtime;
    set_output_layout(rt.screen_output, rt.keyboard, f.pc.screen, 1, nullptr);
    start_runtime(rt);
    EXPECT_EQ(rt.keyboard.active_key_map(), kVerticalKeyMap);
    HostScreen frame{};
    draw_screen_frame(rt.screen_output, frame);
    EXPECT_EQ(f.pc.screen, frame);
    EXPECT_EQ(get_output_layout(rt.screen_output), 1);
}

TEST(RuntimeStartTest, SecondStartClearsTheKeyWordAndKeepsTheChain) {
    Fixture f;
    Runtime& rt = f.runtime;
    start_runtime(rt);
    // No release follows, so the bit is still set when the second start has to clear it. The same
    // code also passes down the chain to the BIOS, which stores it as 0x3920: scan code 0x39 above
    // the character 0x20.
    f.pc.deliver_scan_code(0x39);  // Space held
    ASSERT_EQ(rt.keyboard.live_key_word(), BUTTON_1);
    start_runtime(rt);
    EXPECT_EQ(rt.keyboard.live_key_word(), 0);

    // The hook is not its own predecessor: a code still reaches the BIOS, once.
    EXPECT_EQ(f.pc.take_key(), 0x3920) << "the Space typed before";
    // Had the second start saved the hook as its own predecessor, this code would go round in the
    // hook and not reach the BIOS. The empty queue afterwards shows that it was not delivered
    // twice.
    f.pc.deliver_scan_code(0x1E);
    EXPECT_EQ(f.pc.take_key(), 0x1E61);
    EXPECT_FALSE(f.pc.key_waiting());
    stop_runtime(rt);
    EXPECT_EQ(f.pc.keyboard_intercept(), &f.pc.bios_handler());
}

// Without a start there is no saved predecessor to put back, so a stop must leave the BIOS handler
// where it is, still taking keys.
TEST(RuntimeStopTest, BeforeAnyStartChangesNothing) {
    Fixture f;
    stop_runtime(f.runtime);
    EXPECT_EQ(f.pc.keyboard_intercept(), &f.pc.bios_handler());
    f.pc.deliver_scan_code(0x1E);
    EXPECT_TRUE(f.pc.key_waiting());
}

TEST(RuntimeStopTest, RemovesTheHookAndStaysInGraphics) {
    Fixture f;
    start_runtime(f.runtime);
    stop_runtime(f.runtime);
    EXPECT_EQ(f.pc.keyboard_intercept(), &f.pc.bios_handler());
    EXPECT_TRUE(f.pc.graphics_mode());
    f.pc.deliver_scan_code(0x39);
    EXPECT_EQ(f.runtime.keyboard.live_key_word(), 0) << "the hook is no longer entered";
    // A second stop finds the hook already out and must not disturb the handler that the first one
    // restored.
    stop_runtime(f.runtime);
    EXPECT_EQ(f.pc.keyboard_intercept(), &f.pc.bios_handler());
}

TEST(WayOutTest, ExitPathUnhooksThenSetsTextModeAndEndsWithZero) {
    Fixture f;
    start_runtime(f.runtime);
    const ProgramEnd end = f.end_by([&] { exit_path(f.runtime); });
    EXPECT_EQ(end.exit_code, 0);
    // "text mode" without the mark shows that the hook was removed first.
    EXPECT_EQ(f.backend.steps, (std::vector<std::string>{"graphics", "text mode"}));
    EXPECT_EQ(f.pc.keyboard_intercept(), &f.pc.bios_handler());
    EXPECT_FALSE(f.pc.graphics_mode());
}

TEST(WayOutTest, FatalStopShowsTheTextWithoutDollarAndWaitsForOneKey) {
    Fixture f;
    start_runtime(f.runtime);
    // A release is the press code with 0x80 added: 0x1E and 0x9E for A. TestBackend hands over the
    // four codes together, so B is already in the BIOS queue when the stop takes A, and must still
    // be there afterwards as 0x3062.
    f.backend.queued = {0x1E, 0x9E, 0x30, 0xB0};  // A and B typed
    const ProgramEnd end = f.end_by([&] { fatal_stop(f.runtime, "Out of memory$ not shown"); });
    EXPECT_EQ(end.exit_code, 0);
    // No "wait key" step: a key that can be had at once is taken without waiting.
    EXPECT_EQ(f.backend.steps,
              (std::vector<std::string>{"graphics", "text mode", "text Out of memory"}));
    EXPECT_EQ(f.backend.text_written, "Out of memory");
    EXPECT_EQ(f.pc.take_key(), 0x3062) << "exactly one key taken";
    EXPECT_FALSE(f.pc.key_waiting());
}

TEST(WayOutTest, FatalStopWaitsWhenNoKeyIsThere) {
    Fixture f;
    start_runtime(f.runtime);
    // Nothing is queued, so TestBackend answers the wait with false; the stop has to end then too,
    // not ask again for ever.
    const ProgramEnd end = f.end_by([&] { fatal_stop(f.runtime, "Bye$"); });
    EXPECT_EQ(end.exit_code, 0);
    EXPECT_EQ(f.backend.steps.back(), "wait key") << "a key is waited for after the text";
}

TEST(WayOutTest, UnsupportedServiceStopNamesTheServiceAndDoesNotWait) {
    Fixture f;
    start_runtime(f.runtime);
    f.backend.queued = {0x1E, 0x9E};
    const ProgramEnd end = f.end_by([&] { unsupported_service_stop(f.runtime, "SYS_SLEEP$"); });
    EXPECT_EQ(end.exit_code, 0);
    EXPECT_EQ(f.backend.text_written, "UNSUPPORTED BIOS:SYS_SLEEP");
    EXPECT_EQ(f.backend.steps,
              (std::vector<std::string>{"graphics", "text mode",
                                        "text UNSUPPORTED BIOS:", "text SYS_SLEEP"}));
    // Both codes are still with the backend, so this stop did not even poll for them.
    EXPECT_EQ(f.backend.queued.size(), 2u) << "no key taken";
}

// The text is cut at the first dollar or NUL, whichever comes first, and a null pointer gives an
// empty text.
TEST(StopTextTest, EndsAtDollarOrNulHoweverLong) {
    EXPECT_EQ(stop_text("SYS_SWAP$"), "SYS_SWAP");
    EXPECT_EQ(stop_text("$"), "");
    EXPECT_EQ(stop_text("no dollar"), "no dollar");
    EXPECT_EQ(stop_text(nullptr), "");
    // Longer than a whole 80 x 25 text screen, which scrolls.
    const std::string long_text(3 * 80 * 25, 'x');
    EXPECT_EQ(stop_text(long_text.c_str()), long_text);
}

TEST(WayOutTest, FatalStopShowsATextLongerThanTheScreenWhole) {
    Fixture f;
    start_runtime(f.runtime);
    // Enter pressed and released, so the stop has its key and ends.
    f.backend.queued = {0x1C, 0x9C};
    // One character more than the 80 x 25 = 2000 cells of a text screen.
    const std::string text = std::string(2001, 'A') + "$";
    f.end_by([&] { fatal_stop(f.runtime, text.c_str()); });
    EXPECT_EQ(f.backend.text_written, std::string(2001, 'A'));
}

}  // namespace
}  // namespace biosrt
