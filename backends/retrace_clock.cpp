// Retrace times on a fixed grid from the start, and a sleep until the next one.
#include "backends/retrace_clock.hpp"

#include <algorithm>
#include <cmath>
#include <thread>

namespace biosrt {
namespace {

RetraceClock::Clock::duration period_of(double refresh_hz) {
    const double hz =
        std::isnan(refresh_hz) ? kDefaultRefreshHz : std::clamp(refresh_hz, 1.0, 1000.0);
    return std::chrono::duration_cast<RetraceClock::Clock::duration>(
        std::chrono::duration<double>(1.0 / hz));
}

}  // namespace

RetraceClock::RetraceClock(double refresh_hz, Clock::time_point start)
    : start_(start), period_(period_of(refresh_hz)) {}

RetraceClock::Clock::time_point RetraceClock::next_after(Clock::time_point now) const {
    if (now < start_) {
        return start_;
    }
    const auto periods = (now - start_) / period_;
    return start_ + (periods + 1) * period_;
}

void RetraceClock::wait_until(Clock::time_point due) {
    std::this_thread::sleep_until(due);
}

}  // namespace biosrt
