// The host display's retrace, from a high-resolution clock: retraces begin at fixed periods
// from the clock's start, and a wait sleeps until the next one is due.
#pragma once

#include <chrono>

#include "pc/host_screen.hpp"

namespace biosrt {

class RetraceClock {
  public:
    using Clock = std::chrono::steady_clock;

    // Rates outside 1-1000 Hz are brought into that range; one that is not a number gives
    // the default.
    explicit RetraceClock(double refresh_hz, Clock::time_point start = Clock::now());

    // The first retrace that begins after `now`: a caller that fell behind waits for the next
    // due retrace rather than catching up on the missed ones.
    Clock::time_point next_after(Clock::time_point now) const;

    // Sleeps until `due`. A wake-up the kernel's timer slack makes late by some microseconds
    // costs nothing: the retrace after it is still the next one on the grid.
    static void wait_until(Clock::time_point due);

    Clock::duration period() const { return period_; }

  private:
    Clock::time_point start_;
    Clock::duration period_;
};

}  // namespace biosrt
