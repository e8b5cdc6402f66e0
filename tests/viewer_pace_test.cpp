// The state viewer's pace: at most its rate of redraws a second while the ticks go, and a
// tick that did not redraw it leaves it behind until the caller catches up.
#include <gtest/gtest.h>

#include "backends/viewer_pace.hpp"

namespace biosrt {
namespace {

using Clock = ViewerPace::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(ViewerPaceTest, TicksAtTheRefreshRedrawAtTheViewersRateOnAverage) {
    ViewerPace pace;
    const Clock::time_point start = Clock::now();
    const microseconds period(14268);  // 70.086 Hz
    int redraws = 0;
    for (int tick = 0; tick < 702; ++tick) {
        redraws += pace.due(start + tick * period) ? 1 : 0;
    }
    // 702 ticks span a little over 10 s: a redraw at the first tick and one for each tenth
    // of a second after it, none more.
    EXPECT_EQ(redraws, 10 * ViewerPace::kRedrawsPerSecond + 1);
}

TEST(ViewerPaceTest, ATickThatDoesNotRedrawLeavesTheViewerBehindUntilTakenOrRedrawn) {
    ViewerPace pace;
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(pace.due(start));
    EXPECT_FALSE(pace.take_behind());
    EXPECT_FALSE(pace.due(start + milliseconds(14)));
    EXPECT_TRUE(pace.take_behind());
    EXPECT_FALSE(pace.take_behind());  // caught up once
    EXPECT_FALSE(pace.due(start + milliseconds(28)));
    // A tick that redraws leaves nothing to catch up on.
    EXPECT_TRUE(pace.due(start + milliseconds(100)));
    EXPECT_FALSE(pace.take_behind());
}

TEST(ViewerPaceTest, AfterALongWaitTheFirstTickRedrawsAndTheGridStartsFromIt) {
    ViewerPace pace;
    const Clock::time_point start = Clock::now();
    EXPECT_TRUE(pace.due(start));
    const Clock::time_point resumed = start + std::chrono::seconds(5);
    EXPECT_TRUE(pace.due(resumed));
    EXPECT_FALSE(pace.due(resumed + milliseconds(99)));
    EXPECT_TRUE(pace.due(resumed + milliseconds(100)));
}

}  // namespace
}  // namespace biosrt
