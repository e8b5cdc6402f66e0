// What the SDL window does for its window session beyond showing one program's ticks: which
// ticks show their picture and which may run unasked, a crashed program's window held, the
// requests for a reload, and the window answered while a program replays.
#include "backends/sdl/sdl_backend.hpp"

#include <SDL.h>

namespace biosrt {

bool SdlBackend::picture_wanted() {
    return play_.shows_picture(RetraceClock::Clock::now(), retrace_.period());
}

std::chrono::microseconds SdlBackend::free_run() const {
    // Events are asked for at most once a millisecond while fast-forwarding (see
    // pump_events_unless_fresh); a key still to deliver, or a cap to pace, needs each tick.
    const bool unpaced =
        play_.fast_forwarding() && !play_.paused() && play_.fast_forward_cap() == 0;
    return unpaced && pending_.empty() ? std::chrono::milliseconds(1)
                                       : std::chrono::microseconds(0);
}

void SdlBackend::set_title_note(const std::string& note) {
    if (note != title_note_) {
        title_note_ = note;
        show_pause_state();
    }
}

bool SdlBackend::hold_crashed(const std::string& note) {
    crashed_ = true;
    title_note_ = note;
    show_pause_state();
    while (window_ != nullptr && !end_requested_ && !signalled() && !reload_pending()) {
        if (redraw_ && shown_) {
            draw();
        }
        await_events();
        pending_.clear();  // no program takes them
    }
    if (!reload_pending()) {
        return false;
    }
    crashed_ = false;
    title_note_.clear();
    pause();
    return true;
}

bool SdlBackend::reload_pending() {
    if (!reload_requested_ && reload_due_ && reload_due_()) {
        reload_requested_ = true;
    }
    return reload_requested_;
}

bool SdlBackend::take_reload_request() {
    const bool requested = reload_pending();
    reload_requested_ = false;
    return requested;
}

void SdlBackend::attend(std::chrono::milliseconds wait) {
    if (redraw_ && shown_) {
        draw();
    }
    // Keys typed meanwhile wait for the program that comes.
    if (wait.count() > 0) {
        SDL_Delay(static_cast<Uint32>(wait.count()));
    }
    pump_events();
}

void SdlBackend::pause() {
    if (!play_.paused()) {
        play_.toggle_pause();
    }
    show_pause_state();
}

}  // namespace biosrt
