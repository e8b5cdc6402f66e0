// Pause and fast-forward state.
#include "backends/play_control.hpp"

#include <algorithm>

namespace biosrt {

// Decides when the next retrace is due and whether a picture is shown, from two pause flags, a
// count of requested steps and a count of held fast-forward keys. A pause outweighs fast-forward
// in next_retrace(). Steps are counted only during a pause and dropped when it ends. A negative
// cap becomes 0, which means no cap.
PlayControl::PlayControl(bool pause_on_focus_loss, int fast_forward_cap)
    : pause_on_focus_loss_(pause_on_focus_loss), fast_forward_cap_(std::max(fast_forward_cap, 0)) {}

void PlayControl::toggle_pause() {
    // F9 resumes from either kind of pause: a user who pressed it wants the program to run.
    const bool pause = !paused();
    paused_by_user_ = pause;
    if (!pause) {
        paused_by_focus_ = false;
    }
    steps_ = 0;
}

void PlayControl::focus_changed(bool focused) {
    if (pause_on_focus_loss_) {
        paused_by_focus_ = !focused;
        if (!paused()) {
            steps_ = 0;
        }
    }
}

void PlayControl::request_step() {
    if (paused()) {
        ++steps_;
    }
}

bool PlayControl::take_step() {
    if (steps_ == 0) {
        return false;
    }
    --steps_;
    return true;
}

void PlayControl::fast_forward(bool held) {
    // Two keys held count 2, and letting one go leaves 1. A release without a press stays at 0.
    fast_forward_keys_ = std::max(fast_forward_keys_ + (held ? 1 : -1), 0);
}

PlayControl::Clock::time_point PlayControl::next_retrace(Clock::time_point now,
                                                         const RetraceClock& retrace) {
    Clock::time_point due;
    if (fast_forwarding() && !paused()) {
        // With a period of 20 ms and a cap of 4, the next retrace is due 5 ms after the last, or
        // now if that has passed.
        due = fast_forward_cap_ == 0
                  ? now
                  : std::max(now, last_retrace_ + retrace.period() / fast_forward_cap_);
    } else {
        due = retrace.next_after(now);
    }
    last_retrace_ = due;
    return due;
}

bool PlayControl::shows_picture(Clock::time_point now, Clock::duration period) {
    // Fast-forward shows at most one picture per period. Skipped ones leave last_picture_ alone,
    // so they do not put off the next.
    if (fast_forwarding() && now - last_picture_ < period) {
        return false;
    }
    last_picture_ = now;
    return true;
}

}  // namespace biosrt
