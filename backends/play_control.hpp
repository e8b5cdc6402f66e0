// Pause, single ticks and fast-forward, the window's and the page's: whether a tick may run,
// and for the window, which sleeps on a steady clock, when the next tick's retrace begins and
// which ticks show their picture (a page paces itself against its animation frames).
#pragma once

#include "backends/retrace_clock.hpp"

namespace biosrt {

class PlayControl {
  public:
    using Clock = RetraceClock::Clock;

    // `fast_forward_cap`: fast-forward runs at most that many times the refresh; 0 lets it
    // run as fast as the machine allows.
    PlayControl(bool pause_on_focus_loss, int fast_forward_cap);

    bool paused() const { return paused_by_user_ || paused_by_focus_; }
    void toggle_pause();
    void focus_changed(bool focused);
    // One more tick while paused; nothing otherwise.
    void request_step();
    // Whether a tick may run while paused, using up one request.
    bool take_step();

    // Fast-forward lasts while at least one of its keys is held.
    void fast_forward(bool held);
    bool fast_forwarding() const { return fast_forward_keys_ > 0; }
    // At most this many times the refresh; 0: as fast as it goes.
    int fast_forward_cap() const { return fast_forward_cap_; }

    // When the retrace of a tick that begins to wait at `now` comes.
    Clock::time_point next_retrace(Clock::time_point now, const RetraceClock& retrace);
    // Whether the tick whose picture is ready at `now` shows it: in fast-forward, only as
    // many pictures a second as the refresh has, since drawing more costs ticks.
    bool shows_picture(Clock::time_point now, Clock::duration period);

  private:
    bool pause_on_focus_loss_;
    int fast_forward_cap_;
    bool paused_by_user_ = false;
    bool paused_by_focus_ = false;
    int steps_ = 0;
    int fast_forward_keys_ = 0;
    Clock::time_point last_retrace_{};
    Clock::time_point last_picture_{};
};

}  // namespace biosrt
