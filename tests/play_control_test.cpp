// Pause, single ticks and fast-forward: when the next retrace comes and which ticks show
// their picture.
#include <gtest/gtest.h>

#include "backends/play_control.hpp"

namespace biosrt {
namespace {

using Clock = PlayControl::Clock;
using std::chrono::milliseconds;

TEST(PlayControlTest, StepsRunOnlyWhilePausedAndAResumeDropsTheRest) {
    // The second argument is the fast-forward cap as a multiple of the retrace rate, with 0 for no
    // cap.
    PlayControl play(false, 0);
    play.request_step();
    EXPECT_FALSE(play.take_step());  // not paused: F10 does nothing
    play.toggle_pause();
    EXPECT_TRUE(play.paused());
    play.request_step();
    play.request_step();
    EXPECT_TRUE(play.take_step());
    // Two steps were requested and one taken. What is left must not outlive the resume, or the
    // take_step after the next pause would run a tick nobody asked for.
    play.toggle_pause();
    EXPECT_FALSE(play.paused());
    play.toggle_pause();
    EXPECT_FALSE(play.take_step());
}

TEST(PlayControlTest, FocusPausesOnlyWhenAskedAndF9ResumesFromIt) {
    PlayControl ignoring(false, 0);
    ignoring.focus_changed(false);
    EXPECT_FALSE(ignoring.paused());

    PlayControl play(true, 0);
    play.focus_changed(false);
    EXPECT_TRUE(play.paused());
    play.focus_changed(true);
    EXPECT_FALSE(play.paused());
    play.focus_changed(false);
    // The focus is still away here, so this toggle has to end the pause the focus loss began.
    play.toggle_pause();
    EXPECT_FALSE(play.paused());
    // Paused by the user, the focus coming back does not resume.
    play.toggle_pause();
    play.focus_changed(true);
    EXPECT_TRUE(play.paused());
}

TEST(PlayControlTest, FastForwardRunsUnpacedOrAtItsCapAndBackOnTheGrid) {
    const Clock::time_point start = Clock::now();
    const RetraceClock retrace(100.0, start);  // every 10 ms
    // Between the retraces at 20 and 30 ms, so an answer on the grid (30 ms) differs from an
    // immediate one (25 ms).
    const Clock::time_point now = start + milliseconds(25);

    PlayControl unlimited(false, 0);
    EXPECT_EQ(unlimited.next_retrace(now, retrace), start + milliseconds(30));
    unlimited.fast_forward(true);
    EXPECT_EQ(unlimited.next_retrace(now, retrace), now);
    unlimited.toggle_pause();  // a step while paused waits for the grid again
    EXPECT_EQ(unlimited.next_retrace(now, retrace), start + milliseconds(30));
    unlimited.toggle_pause();
    unlimited.fast_forward(false);
    EXPECT_EQ(unlimited.next_retrace(now, retrace), start + milliseconds(30));

    PlayControl capped(false, 10);  // at most every millisecond
    capped.fast_forward(true);
    // The capped clock remembers the retrace it handed out, so the same `now` gives a later time
    // on the second call.
    const Clock::time_point first = capped.next_retrace(now, retrace);
    EXPECT_EQ(first, now);
    EXPECT_EQ(capped.next_retrace(now, retrace), first + milliseconds(1));
    // The next slot, 2 ms after the first, has already passed. The retrace comes at once and the
    // missed slots are not made up.
    EXPECT_EQ(capped.next_retrace(now + milliseconds(5), retrace), now + milliseconds(5));
}

TEST(PlayControlTest, FastForwardShowsAsManyPicturesAsTheRefreshHas) {
    PlayControl play(false, 0);
    const Clock::time_point start = Clock::now();
    const auto period = milliseconds(10);
    EXPECT_TRUE(play.shows_picture(start, period));
    EXPECT_TRUE(play.shows_picture(start + milliseconds(1), period));
    play.fast_forward(true);
    play.fast_forward(true);  // Tab and Backquote both held
    // Presses are counted: one release out of two leaves fast-forward on.
    play.fast_forward(false);
    EXPECT_TRUE(play.fast_forwarding());
    // Less than a period after the pictures at 0 and 1 ms. At 11 ms a full 10 ms have passed since
    // the last one, and 12 ms is again too soon.
    EXPECT_FALSE(play.shows_picture(start + milliseconds(5), period));
    EXPECT_TRUE(play.shows_picture(start + milliseconds(11), period));
    EXPECT_FALSE(play.shows_picture(start + milliseconds(12), period));
}

}  // namespace
}  // namespace biosrt
