// When the windowed backend's retraces begin: on a fixed grid, the next one after now, never
// a burst of missed ones.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "backends/retrace_clock.hpp"

namespace biosrt {
namespace {

using Clock = RetraceClock::Clock;
using std::chrono::nanoseconds;

TEST(RetraceClock, NextRetraceIsTheFirstGridPointAfterNow) {
    const Clock::time_point start{std::chrono::seconds(100)};
    const RetraceClock clock(kDefaultRefreshHz, start);
    const auto period = clock.period();
    EXPECT_NEAR(std::chrono::duration<double>(period).count(), 1.0 / 70.086, 1e-9);

    EXPECT_EQ(clock.next_after(start), start + period);
    EXPECT_EQ(clock.next_after(start + period / 2), start + period);
    // A wait that starts as a retrace begins waits for the next one.
    EXPECT_EQ(clock.next_after(start + period), start + 2 * period);
    // Far behind: the next due retrace, not the ones that were missed.
    EXPECT_EQ(clock.next_after(start + 1000 * period + period / 3), start + 1001 * period);
    EXPECT_EQ(clock.next_after(start - period), start);
}

TEST(RetraceClock, RatesOutsideTheRangeAreBounded) {
    const struct {
        double hz;
        double expected_hz;
    } cases[] = {
        {60.0, 60.0},
        {0.0, 1.0},
        {-5.0, 1.0},
        {1e9, 1000.0},
        {std::numeric_limits<double>::infinity(), 1000.0},
        {std::numeric_limits<double>::quiet_NaN(), kDefaultRefreshHz},
    };
    for (const auto& c : cases) {
        const RetraceClock clock(c.hz);
        EXPECT_NEAR(std::chrono::duration<double>(clock.period()).count(), 1.0 / c.expected_hz,
                    1e-9)
            << c.hz;
    }
}

}  // namespace
}  // namespace biosrt
