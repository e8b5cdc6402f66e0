// Whether a window manager runs where the window is, and fullscreen with or without one:
// SDL's fullscreen is a request that only a window manager carries out.
#pragma once

struct SDL_Window;

namespace biosrt {

// The program's window fullscreen and back. Without a window manager, fullscreen is the
// window moved and sized over its monitor, and leaving it gives back its size and place.
class WindowFullscreen {
  public:
    // A new window, made with SDL's fullscreen flag when `made_fullscreen`; followed until the
    // next.
    void follow(SDL_Window* window, bool made_fullscreen);
    bool on() const;
    void set(bool fullscreen);

  private:
    SDL_Window* window_ = nullptr;
    bool no_window_manager_ = false;
    bool covering_monitor_ = false;
    struct {
        int x = 0, y = 0, w = 0, h = 0;
    } windowed_;  // where the window goes back to from covering its monitor
};

}  // namespace biosrt
