// The windowed backend: shows the HostScreen in an SDL window, paces the retrace from a
// high-resolution clock and turns key and gamepad events into set-1 scan codes, for the
// program the window session runs; its own keys pause, step, fast-forward and take
// screenshots. SDL's own headers stay inside backends/sdl/.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/play_control.hpp"
#include "backends/retrace_clock.hpp"
#include "backends/sdl/state_viewer_window.hpp"
#include "backends/sdl/window_manager.hpp"
#include "backends/sdl/window_picture.hpp"
#include "backends/window_backend.hpp"
#include "input/host_keys.hpp"
#include "input/keyboard.hpp"

struct SDL_Point;
struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;
struct SDL_KeyboardEvent;

namespace biosrt {

class SdlBackend;
class Gamepads;

// No backend when there is no display to open (the caller may run headless instead) or when
// the display has no monitor of that number.
SessionWindowResult create_sdl_backend(const WindowOptions& options);

class SdlBackend final : public SessionWindow {
  public:
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void set_graphics_mode(bool graphics) override;
    void present(const HostScreen& screen, const HostColourTable& colours) override;
    void wait_retrace() override;
    void take_scan_codes(std::vector<uint8_t>& codes) override;
    bool wait_scan_codes(std::vector<uint8_t>& codes) override;
    bool end_requested() override;

    // F7's state viewer window shows it and F8 dumps it.
    void set_state_view_source(StateViewSource* view_source) override;
    void set_capture_control(CaptureControl* capture) override;
    void follow_key_map(const KeyMap& active) override { key_map_ = &active; }
    bool picture_wanted() override;
    std::chrono::microseconds free_run() const override;
    bool state_viewer_open() const override { return viewer_ != nullptr; }
    bool hold_crashed(const std::string& note) override;
    bool take_reload_request() override;
    void watch_for_reload(std::function<bool()> due) override { reload_due_ = std::move(due); }
    void attend(std::chrono::milliseconds wait) override;
    void pause() override;
    void set_title_note(const std::string& note) override;

  private:
    friend SessionWindowResult create_sdl_backend(const WindowOptions& options);
    explicit SdlBackend(const WindowOptions& options);

    bool open_window(std::string& error);
    // Renderer `driver` as SDL numbers them, -1 for the first that works.
    bool create_window_and_renderer(SDL_Point size, uint32_t flags, int driver, std::string& error);
    void close_window();
    void pump_events();
    // A short sleep, then the events that came.
    void await_events();
    // The display is asked for events once a tick, right after the wait for the retrace; the
    // keyboard read and the end check of the same tick take only what SDL holds queued. A
    // caller outside the tick, a program reading the keys in a loop, still gets the display's
    // new events, asked for at most once a millisecond.
    void pump_events_unless_fresh();
    void handle(const SDL_Event& event);
    // Every event that is not the state viewer window's own.
    void dispatch(const SDL_Event& event);
    // The state viewer window's own events; true when the event is taken.
    bool viewer_takes(const SDL_Event& event);
    void toggle_viewer();
    // Closes it; the keyboard goes back to the program's window when the state viewer had it.
    void close_viewer();
    // The state viewer shown as the state is now, where the ticks left it behind: called
    // when the program pauses or waits for a key.
    void catch_up_viewer();
    void handle_key(const SDL_KeyboardEvent& key);
    const KeyMap& active_key_map() const;
    void show_pause_state();
    // The title with the marks of pausing and of a GIF being recorded.
    std::string window_title() const;
    void take_screenshot();
    void toggle_capture();
    void toggle_fullscreen();
    void set_fullscreen(bool fullscreen);
    // The picture where it goes now, and the marks over it.
    void draw();
    void deliver(std::vector<uint8_t>& codes);
    bool wait_terminal_key(std::vector<uint8_t>& codes);
    bool signalled() const;  // an end signal arrived
    bool reload_pending();   // F5 or the session's look at the file asked for a reload

    WindowOptions options_;
    RetraceClock retrace_;
    RetraceClock::Clock::time_point last_pump_{};

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    WindowPicture picture_;
    bool shown_ = false;
    WindowFullscreen fullscreen_;
    bool redraw_ = false;  // the window needs its picture again outside a tick

    std::vector<uint8_t> pending_;
    bool end_requested_ = false;

    HostKeys host_keys_;
    PlayControl play_;
    bool shown_paused_ = false;  // what the title and the mark say
    bool crashed_ = false;       // the program is gone: the crash mark shows
    std::string title_note_;
    bool reload_requested_ = false;
    std::function<bool()> reload_due_;
    std::unique_ptr<Gamepads> gamepads_;  // none when SDL's controller support did not start
    const KeyMap* key_map_ = nullptr;

    StateViewSource* view_source_ = nullptr;
    CaptureControl* capture_ = nullptr;
    std::unique_ptr<StateViewerWindow> viewer_;  // only while it is open
    // Which of the two windows has the keyboard: either counts as the program's focus.
    bool window_focused_ = false;
    bool viewer_focused_ = false;
};

}  // namespace biosrt
