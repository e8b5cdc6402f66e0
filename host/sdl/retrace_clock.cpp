// Retrace times on a fixed grid from the start; sleeping, then a spin of a fraction of a
// millisecond.
#include "host/sdl/retrace_clock.hpp"

#include <algorithm>
#include <cmath>
#include <thread>

namespace biosrt {
namespace {

// Longer than the kernel's usual timer slack, far shorter than a period.
constexpr auto kSpinWindow = std::chrono::microseconds(250);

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
    for (;;) {
        const auto left = due - Clock::now();
        if (left <= Clock::duration::zero()) {
            return;
        }
        if (left > kSpinWindow) {
            std::this_thread::sleep_for(left - kSpinWindow);
        } else {
            std::this_thread::yield();
        }
    }
}

}  // namespace biosrt
