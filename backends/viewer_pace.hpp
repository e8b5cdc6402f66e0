// How often the open state viewer follows a running program. Drawing its views costs more
// than the program's own window, so a running program is shown at most kRedrawsPerSecond
// times a second, which is enough to follow it by eye; a tick shown in between leaves the
// viewer behind, and a viewer behind is drawn as soon as the program pauses or waits.
#pragma once

#include "backends/retrace_clock.hpp"

namespace biosrt {

class ViewerPace {
  public:
    using Clock = RetraceClock::Clock;

    static constexpr int kRedrawsPerSecond = 10;

    // Whether the tick shown at `now` draws the viewer again.
    bool due(Clock::time_point now);
    // Whether a tick left the viewer behind the state since it was last drawn; the caller
    // draws it now.
    bool take_behind();

  private:
    Clock::time_point next_{};
    bool behind_ = false;
};

}  // namespace biosrt
