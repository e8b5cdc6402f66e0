// Whole frame ticks on a started runtime: the order of the steps, the one-frame latency, the
// colours one tick ahead, the quit button and the other ends of a run.
#include <gtest/gtest.h>

#include <memory>

#include "headless_fixture.hpp"
#include "param_names.hpp"

namespace biosrt {
namespace {

using testing::HeadlessRun;
using testing::TestBackend;

// Every host pixel of the layout-0 picture area holds `value`.
::testing::AssertionResult picture_is(const HostScreen& screen, uint8_t value) {
    // The picture is 224 by 144 pixels and starts at column 48, row 28 of the host screen, so
    // picture pixel (0, 0) is index 28 * kHostWidth + 48. The search stops at the first pixel that
    // differs and reports it in picture coordinates, not host ones.
    for (int r = 0; r < 144; ++r) {
        for (int c = 0; c < 224; ++c) {
            const uint8_t found = screen[(28 + r) * kHostWidth + 48 + c];
            if (found != value) {
                return ::testing::AssertionFailure()
                       << "pixel (" << c << ", " << r << ") is " << int{found};
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// One runtime serves the three cases, since tick_count is overwritten before each tick. 0x0000FFFF
// shows the carry out of the low 16 bits, and 0xFFFFFFFF the wrap to zero.
TEST(FrameTickTest, CountsTheTickWithCarryAndWrapAndResetsThePollCount) {
    HeadlessRun run;
    Runtime& rt = run.runtime;
    const uint32_t cases[][2] = {
        {0x173B3A00, 0x173B3A01}, {0x0000FFFF, 0x00010000}, {0xFFFFFFFF, 0x00000000}};
    for (const auto& [before, after] : cases) {
        rt.tick_count = before;
        // A value other than 0 has to be put back each time, or the reset by the tick could not be
        // seen.
        rt.key_poll_count = 5999;
        run.tick();
        EXPECT_EQ(rt.tick_count, after);
        EXPECT_EQ(rt.key_poll_count, 0);
    }
}

// Records what the runtime holds at each step the backend sees.
class StepRecorder : public TestBackend {
  public:
    // The copies are taken after the base call, while the tick is still inside its wait. They hold
    // the state before the new picture is put on the screen.
    void wait_retrace() override {
        TestBackend::wait_retrace();
        poll_count_at_retrace = runtime->key_poll_count;
        ticks_at_retrace = runtime->tick_count;
        at_retrace->screen = runtime->pc.screen;
        at_retrace->buffer = runtime->frame_buffer;
    }
    // The screen and colours come from the arguments, so the test compares what was really handed
    // over. The frame buffer comes from the runtime, to show whether composition has run yet.
    void present(const HostScreen& screen, const HostColourTable& colours) override {
        TestBackend::present(screen, colours);
        at_present->screen = screen;
        at_present->colours = colours;
        at_present->buffer = runtime->frame_buffer;
    }
    // The recording comes before the base call that hands over the queued codes, so the latched
    // word seen here cannot include them yet.
    void take_scan_codes(std::vector<uint8_t>& codes) override {
        at_take->buffer = runtime->frame_buffer;
        latched_at_take = runtime->keyboard.latched_key_word;
        TestBackend::take_scan_codes(codes);
    }

    struct Snapshot {
        HostScreen screen{};
        HostColourTable colours{};
        FrameBuffer buffer;
    };
    // Not owned, and used by the overrides without a null check, so it must be set before the
    // backend gets its first call.
    Runtime* runtime = nullptr;
    // Starts at a value the test does not expect, so a retrace step that never ran fails the
    // comparison with 0. latched_at_take starts at 0xFFFF for the same reason.
    uint16_t poll_count_at_retrace = 0xFFFF;
    uint32_t ticks_at_retrace = 0;
    uint16_t latched_at_take = 0xFFFF;
    std::unique_ptr<Snapshot> at_retrace = std::make_unique<Snapshot>();
    std::unique_ptr<Snapshot> at_present = std::make_unique<Snapshot>();
    std::unique_ptr<Snapshot> at_take = std::make_unique<Snapshot>();
};

TEST(FrameTickTest, StepsRunInOrder) {
    StepRecorder backend;
    VirtualPc pc(backend, HostClock(testing::test_date_time(), false));
    Runtime rt(pc);
    // Set before start_runtime, which may already call the overrides that follow this pointer.
    backend.runtime = &rt;
    start_runtime(rt);
    rt.display.colour_mode = 1;
    rt.display.control = 0x1200;  // background palette 1 colour 2
    // Palette 1 colour 2 is background value 1 * 4 + 2 = 6, hence entry 6 here, host colour 0x40 +
    // 6 = 0x46 and buffer byte 0x06 in the checks below.
    rt.display.rgb_2bpp[6] = {10, 20, 30, 0};
    rt.key_poll_count = 77;
    const uint32_t start_ticks = rt.tick_count;
    // The screen as the start leaves it, kept to show that the tick has not touched it by the time
    // of the retrace.
    const HostScreen frame_only = pc.screen;
    backend.queued = {0x39};

    tick_frame(rt);

    // The count was 77 before the tick, so a 0 here places the reset ahead of the wait, as the
    // next check does for the tick count.
    EXPECT_EQ(backend.poll_count_at_retrace, 0);
    EXPECT_EQ(backend.ticks_at_retrace, start_ticks + 1);
    EXPECT_EQ(backend.at_retrace->screen, frame_only) << "nothing is shown before the retrace";
    EXPECT_EQ(backend.presents, 1);
    EXPECT_EQ(backend.at_present->screen, pc.screen) << "present follows the output";
    EXPECT_EQ(backend.at_present->colours, pc.colours) << "present follows the upload";
    EXPECT_EQ(pc.colours[0x46], (HostColour{10, 20, 30}));
    EXPECT_TRUE(picture_is(pc.screen, 0x40)) << "the all-zero buffer of the start";
    EXPECT_EQ(backend.at_present->buffer.bytes, backend.at_retrace->buffer.bytes)
        << "composition comes after present";
    EXPECT_EQ(backend.at_take->buffer.bytes, rt.frame_buffer.bytes)
        << "composition comes before the keys";
    // Without this the buffer comparisons above would prove little: it shows that composition did
    // change the buffer from zero to 6.
    EXPECT_EQ(rt.frame_buffer.bytes[0], 0x06);
    EXPECT_EQ(backend.latched_at_take, 0);
    EXPECT_EQ(rt.keyboard.latched_key_word, BUTTON_1) << "this tick's codes are latched";
}

struct LatencyCase {
    uint16_t colour_mode;
    uint8_t shown_zero;  // the host index of an all-zero buffer
    uint8_t host_base;   // host index = base + background value
};

// GoogleTest prints a failing case's parameter through this operator instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const LatencyCase& p) {
    return os << "colour mode " << p.colour_mode;
}

class LatencyTest : public ::testing::TestWithParam<LatencyCase> {};

// In mode 1 the three ticks show 0x40, 0x46 and 0x4F. Each shows the buffer left by the one before
// and then composes its own, so the value 15 set before the second tick appears at the third.
TEST_P(LatencyTest, PictureReachesTheScreenOneTickAfterItIsComposed) {
    const LatencyCase& p = GetParam();
    HeadlessRun run;
    DisplayState& display = run.runtime.display;
    display.colour_mode = p.colour_mode;
    display.control = 0x1200;  // background value 6
    run.tick();
    EXPECT_TRUE(picture_is(run.pc.screen, p.shown_zero));
    // Palette 3 colour 3, which is 3 * 4 + 3 = 15.
    display.control = 0x3300;  // background value 15
    run.tick();
    EXPECT_TRUE(picture_is(run.pc.screen, static_cast<uint8_t>(p.host_base + 6)))
        << "the change made before this tick is not shown yet";
    run.tick();
    EXPECT_TRUE(picture_is(run.pc.screen, static_cast<uint8_t>(p.host_base + 15)));
}

INSTANTIATE_TEST_SUITE_P(BothPipelines, LatencyTest,
                         ::testing::Values(LatencyCase{1, 0x40, 0x40}, LatencyCase{2, 0x00, 0x00},
                                           LatencyCase{3, 0x00, 0x00}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return testing::case_name("Mode", c.colour_mode);
                         });

TEST(FrameTickTest, ColoursRunOneTickAheadOfThePicture) {
    HeadlessRun run;
    DisplayState& display = run.runtime.display;
    display.colour_mode = 1;
    display.control = 0x1200;
    display.rgb_2bpp[6] = {1, 1, 1, 0};
    display.rgb_2bpp[15] = {2, 2, 2, 0};
    // Composes the picture of value 6 that the next tick puts on the screen.
    run.tick();

    // A palette change and a picture change made together.
    display.rgb_2bpp[6] = {40, 41, 42, 0};
    display.control = 0x3300;
    // Uploads the new entry 6 and shows the buffer composed earlier, so the old picture appears in
    // the new colour. The picture of value 15 is composed after that and waits for the next tick.
    run.tick();
    EXPECT_TRUE(picture_is(run.pc.screen, 0x46)) << "the picture composed at the tick before";
    EXPECT_EQ(run.pc.colours[0x46], (HostColour{40, 41, 42})) << "in this tick's colours";
    run.tick();
    EXPECT_TRUE(picture_is(run.pc.screen, 0x4F));
}

// Ticks nobody sees (a replay's) put no picture on the screen, and the first tick seen shows
// what it would have shown after them all: the screen and its colours alike, in every layout.
TEST(FrameTickTest, TheFirstTickSeenShowsWhatEveryTickSeenWouldHaveShown) {
    // The control words for ticks 1 to 6 are 0x0300, 0x0200, 0x0300, 0x0600, 0x0700 and 0x0600, so
    // neighbouring ticks differ. The colour mode runs 1, 2, 3, 0, 1, 2, and each tick writes a
    // palette entry of its own.
    const auto changes = [](DisplayState& display, int tick) {
        display.colour_mode = static_cast<uint8_t>(tick % 4);
        display.control = static_cast<uint16_t>((tick % 16) << 8 | 0x0200);
        display.rgb_2bpp[tick % 16] = {static_cast<uint8_t>(tick), 3, 5, 0};
    };
    // Pairs of a layout and the first tick seen. With 6 only the last tick is compared, after five
    // unseen ones whose palette changes must still have taken effect.
    for (const auto& [layout, first_seen] :
         {std::pair{0, 1}, {0, 2}, {0, 6}, {1, 5}, {1, 6}, {2, 3}}) {
        HeadlessRun seen;
        HeadlessRun unseen;
        for (HeadlessRun* run : {&seen, &unseen}) {
            set_output_layout(run->runtime.screen_output, run->runtime.keyboard, run->pc.screen,
                              static_cast<uint16_t>(layout * 2), nullptr);
        }
        unseen.runtime.first_seen_tick = static_cast<uint64_t>(first_seen);
        for (int tick = 1; tick <= 6; ++tick) {
            changes(seen.runtime.display, tick);
            changes(unseen.runtime.display, tick);
            seen.tick();
            unseen.tick();
            // Before this tick the two screens may differ, because the unseen run shows no
            // picture.
            if (tick >= first_seen) {
                EXPECT_EQ(unseen.pc.screen, seen.pc.screen)
                    << "layout " << layout << ", from " << first_seen << ", tick " << tick;
                EXPECT_EQ(unseen.pc.colours, seen.pc.colours)
                    << "layout " << layout << ", from " << first_seen << ", tick " << tick;
            }
        }
    }
}

// The phase moves by 3 with each tick here: 3 after the first, 6 after the second.
TEST(FrameTickTest, EveryTickMovesTheLayoutOnePhase) {
    HeadlessRun run;
    Runtime& rt = run.runtime;
    set_output_layout(rt.screen_output, rt.keyboard, run.pc.screen, 1, nullptr);
    run.tick();
    EXPECT_EQ(rt.screen_output.column_drop_phase, 3);
    run.tick();
    EXPECT_EQ(rt.screen_output.column_drop_phase, 6);
}

// The program has ended through the exit path at tick `ticks` and nothing ran after it.
void expect_exit_after(HeadlessRun& run, const std::optional<ProgramEnd>& end, uint64_t ticks) {
    // ASSERT leaves this helper before the empty optional could be dereferenced. The calling test
    // itself runs on.
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->exit_code, 0);
    EXPECT_EQ(run.backend.retraces(), ticks) << "no further tick";
    EXPECT_EQ(run.backend.presents(), ticks);
    EXPECT_EQ(run.pc.keyboard_intercept(), &run.pc.bios_handler()) << "hook removed";
    EXPECT_FALSE(run.backend.graphics_mode()) << "text mode";
    EXPECT_EQ(run.text.str(), "");
}

struct QuitCase {
    uint8_t flags;
    // True where bit 1, value 2, is clear in the flags.
    bool ends;
};

std::ostream& operator<<(std::ostream& os, const QuitCase& p) {
    // The cast is needed because a uint8_t would be printed as a character.
    return os << "RuntimeFlags " << int{p.flags};
}

class QuitTest : public ::testing::TestWithParam<QuitCase> {};

// The quit code arrives at tick 2 of up to 4, so an ending run counts 2 ticks and the others 4.
// The button is latched in both cases; the flag decides only whether it ends the program. 0xFD has
// every bit but bit 1 set and still ends it.
TEST_P(QuitTest, QuitButtonEndsTheProgramUnlessFlagBitOneIsSet) {
    HeadlessRun run(KeyScript{{2, {0x01}}});
    run.runtime.keyboard.runtime_flags = GetParam().flags;
    const std::optional<ProgramEnd> end = run.run_ticks(4);
    EXPECT_EQ(run.runtime.keyboard.latched_key_word, BUTTON_QUIT);
    if (GetParam().ends) {
        expect_exit_after(run, end, 2);
    } else {
        EXPECT_FALSE(end.has_value());
        EXPECT_EQ(run.backend.retraces(), 4u);
    }
}

INSTANTIATE_TEST_SUITE_P(RuntimeFlags, QuitTest,
                         ::testing::Values(QuitCase{0, true}, QuitCase{1, true}, QuitCase{2, false},
                                           QuitCase{3, false}, QuitCase{0xFD, true}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return testing::case_name("Flags", testing::hex(c.flags));
                         });

// The script sends the press at tick 1 and no release, so the button stays latched for three ticks
// while the flag holds the end back. Once the flag is cleared the next tick ends the run, the
// fourth in all.
TEST(FrameTickTest, HeldQuitEndsOnceTheFlagIsCleared) {
    HeadlessRun run(KeyScript{{1, {0x01}}});
    run.runtime.keyboard.runtime_flags = 2;
    EXPECT_FALSE(run.run_ticks(3).has_value());
    run.runtime.keyboard.runtime_flags = 1;
    expect_exit_after(run, run.run_ticks(3), 4);
}

TEST(FrameTickTest, FrameLimitEndsAfterTheNthTickWhateverTheFlags) {
    HeadlessRun run;
    run.runtime.keyboard.runtime_flags = 2;
    // Well below the 10 ticks offered, so the count of 3 shows that the limit ended the run.
    run.runtime.frame_limit = 3;
    expect_exit_after(run, run.run_ticks(10), 3);
}

class EndingBackend : public TestBackend {
  public:
    // Relies on the base class counting retraces: false during the first tick, true from the
    // second wait on.
    bool end_requested() override { return retraces >= 2; }
};

TEST(FrameTickTest, BackendEndRequestEndsAfterTheTick) {
    EndingBackend backend;
    VirtualPc pc(backend, HostClock(testing::test_date_time(), false));
    Runtime rt(pc);
    start_runtime(rt);
    rt.keyboard.runtime_flags = 2;
    tick_frame(rt);
    // tick_frame is called directly here, so the end shows as the ProgramEnd exception that
    // run_ticks would otherwise catch.
    EXPECT_THROW(tick_frame(rt), ProgramEnd);
    EXPECT_EQ(backend.retraces, 2);
    EXPECT_EQ(pc.keyboard_intercept(), &pc.bios_handler());
    EXPECT_FALSE(backend.graphics_mode);
}

}  // namespace
}  // namespace biosrt
