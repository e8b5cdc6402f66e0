// SDL2 window, renderer and events behind the SessionWindow interface.
#include "backends/sdl/sdl_backend.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string_view>

#include "backends/screenshot_file.hpp"
#include "backends/sdl/gamepad.hpp"
#include "backends/sdl/pause_mark.hpp"
#include "backends/sdl/quiet_stderr.hpp"
#include "backends/sdl/render_driver.hpp"
#include "backends/sdl/sdl_scancodes.hpp"
#include "backends/sdl/sdl_video.hpp"
#include "os/terminal_keys.hpp"

namespace biosrt {
namespace {

constexpr int kEventWaitMs = 50;  // how often a wait for a key looks at the quit request
constexpr int kEventPollMs = 5;   // how often a wait in the window looks for events

}  // namespace

SessionWindowResult create_sdl_backend(const WindowOptions& options) {
    SessionWindowResult result;
    result.failure = WindowFailure::no_display;
    if (!display_named()) {
        result.message = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return result;
    }
    const QuietStderr quiet;
    if (!start_sdl_video(options.display, result)) {
        return result;
    }
    std::unique_ptr<SdlBackend> backend(new SdlBackend(options));
    std::string error;
    if (!backend->open_window(error)) {
        result.message = error;
        return result;
    }
    result.failure = WindowFailure::none;
    result.backend = std::move(backend);
    return result;
}

SdlBackend::SdlBackend(const WindowOptions& options)
    : options_(options),
      retrace_(options.refresh_hz),
      picture_(options.integer_scale, options.square_pixels),
      play_(options.pause_on_focus_loss, options.fast_forward) {
    options_.scale = std::clamp(options_.scale, 1, kMaxWindowScale);
    // Pads are an extra: without SDL's controller support the window works as before.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        gamepads_ = std::make_unique<Gamepads>(options_.pad_map);
    }
}

SdlBackend::~SdlBackend() {
    viewer_.reset();
    gamepads_.reset();
    close_window();
    SDL_Quit();
}

bool SdlBackend::open_window(std::string& error) {
    int scale = options_.scale;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(options_.display, &usable) == 0) {
        // A window larger than the desktop would open partly off screen.
        while (scale > 1 && (picture_.window_size(scale).x > usable.w ||
                             picture_.window_size(scale).y > usable.h)) {
            --scale;
        }
    }
    const SDL_Point size = picture_.window_size(scale);
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // SDL's software renderer then draws straight into the window, not through a second
    // renderer behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!create_window_and_renderer(size, flags, -1, error)) {
        return false;
    }
    const char* named_driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if ((named_driver == nullptr || *named_driver == '\0') && gl_renders_in_software(renderer_)) {
        // GL on a software rasteriser costs several times what SDL's own software renderer
        // does for the same picture; a user who names a driver gets that driver.
        close_window();
        if (!create_window_and_renderer(size, flags, render_driver_index("software"), error)) {
            return false;
        }
    }
    SDL_DisplayMode mode;
    if (options_.vsync &&
        SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
        mode.refresh_rate > 0) {
        // The clock still paces the ticks, as some renderers only pretend to wait for the
        // display; at the display's own rate each flip waits for the retrace just ahead.
        retrace_ = RetraceClock(mode.refresh_rate);
    }
    if (!picture_.open(window_, renderer_, error)) {
        close_window();
        return false;
    }
    SDL_StopTextInput();
    fullscreen_.follow(window_, options_.fullscreen);
    if (options_.fullscreen) {
        set_fullscreen(true);
    }
    shown_ = false;
    return true;
}

bool SdlBackend::create_window_and_renderer(SDL_Point size, Uint32 flags, int driver,
                                            std::string& error) {
    const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(options_.display));
    window_ = SDL_CreateWindow(window_title().c_str(), centred, centred, size.x, size.y, flags);
    if (window_ == nullptr) {
        error = SDL_GetError();
        return false;
    }
    const SDL_Point smallest = picture_.window_size(1);
    SDL_SetWindowMinimumSize(window_, smallest.x, smallest.y);
    Uint32 renderer_flags = SDL_RENDERER_TARGETTEXTURE;
    if (options_.vsync) {
        renderer_flags |= SDL_RENDERER_PRESENTVSYNC;
    }
    renderer_ = SDL_CreateRenderer(window_, driver, renderer_flags);
    if (renderer_ == nullptr) {
        renderer_ =
            SDL_CreateRenderer(window_, driver, options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    }
    if (renderer_ == nullptr) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        close_window();
        return false;
    }
    return true;
}

void SdlBackend::close_window() {
    picture_.close();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    SDL_ShowCursor(SDL_ENABLE);
    shown_ = false;
}

void SdlBackend::set_graphics_mode(bool graphics) {
    if (!graphics) {
        close_viewer();
        close_window();
        return;
    }
    std::string error;
    if (window_ == nullptr && !open_window(error)) {
        std::cerr << options_.program << ": cannot open a window: " << error << '\n';
        return;
    }
    if (!shown_) {
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
        shown_ = true;
    }
}

void SdlBackend::present(const HostScreen& screen, const HostColourTable& colours) {
    // While fast-forwarding, the state viewer too shows only the ticks the window shows.
    if (viewer_) {
        viewer_->follow(RetraceClock::Clock::now());
    }
    if (picture_.opened() && shown_ && picture_.take(screen, colours, redraw_)) {
        draw();
    }
}

void SdlBackend::draw() {
    const std::optional<PictureTarget> target = picture_.target();
    if (!target) {
        return;
    }
    picture_.draw(*target, redraw_);
    const SDL_Rect shown = picture_rect(*target);
    if (crashed_) {
        draw_crash_mark(renderer_, shown);
    } else if (shown_paused_) {
        draw_pause_mark(renderer_, shown);
    }
    if (capture_ != nullptr && capture_->capturing()) {
        draw_recording_mark(renderer_, shown);
    }
    SDL_RenderPresent(renderer_);
    redraw_ = false;
}

void SdlBackend::wait_retrace() {
    // Paused, the tick waits here, and the window goes on answering: drawn again when
    // uncovered, closed when the user closes it.
    while (window_ != nullptr && play_.paused() && !end_requested_ && !signalled() &&
           !reload_pending() && !play_.take_step()) {
        catch_up_viewer();
        if (redraw_ && shown_) {
            draw();
        }
        await_events();
    }
    RetraceClock::wait_until(play_.next_retrace(RetraceClock::Clock::now(), retrace_));
    // Once a tick at the refresh; while fast-forwarding at most once a millisecond, since
    // asking the display costs more than a tick.
    pump_events_unless_fresh();
}

void SdlBackend::take_scan_codes(std::vector<uint8_t>& codes) {
    pump_events_unless_fresh();
    deliver(codes);
}

bool SdlBackend::wait_scan_codes(std::vector<uint8_t>& codes) {
    if (window_ == nullptr) {
        return wait_terminal_key(codes);
    }
    for (;;) {
        pump_events();
        if (!pending_.empty()) {
            deliver(codes);
            return true;
        }
        if (end_requested_ || signalled()) {
            return false;
        }
        catch_up_viewer();
        if (redraw_ && shown_) {
            draw();
        }
        await_events();
    }
}

bool SdlBackend::wait_terminal_key(std::vector<uint8_t>& codes) {
    TerminalKeyWait terminal;
    for (;;) {
        if (end_requested()) {
            return false;
        }
        uint8_t character = 0;
        switch (terminal.read(kEventWaitMs, character)) {
            case TerminalKeyWait::Result::key: {
                const uint8_t make = make_code_for_character(character);
                pending_.push_back(make);
                pending_.push_back(static_cast<uint8_t>(make | kSet1BreakBit));
                deliver(codes);
                return true;
            }
            case TerminalKeyWait::Result::timeout:
                break;
            case TerminalKeyWait::Result::none:
                return false;
        }
    }
}

bool SdlBackend::signalled() const {
    return options_.end_signal_received != nullptr && options_.end_signal_received();
}

bool SdlBackend::end_requested() {
    pump_events_unless_fresh();
    return end_requested_ || signalled();
}

void SdlBackend::deliver(std::vector<uint8_t>& codes) {
    const auto now = pending_.begin() + static_cast<std::ptrdiff_t>(bytes_for_one_tick(pending_));
    codes.insert(codes.end(), pending_.begin(), now);
    pending_.erase(pending_.begin(), now);
}

void SdlBackend::await_events() {
    // Not SDL_WaitEventTimeout: on X11 it wakes itself by sending an event, over a second
    // connection, to the newest window, which the event it returns may close (F7 on the
    // state viewer, a key that ends the program); the server then refuses the send, and Xlib
    // ends the program.
    SDL_Delay(kEventPollMs);
    pump_events();
}

void SdlBackend::pump_events() {
    last_pump_ = RetraceClock::Clock::now();
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        handle(event);
    }
}

void SdlBackend::pump_events_unless_fresh() {
    if (RetraceClock::Clock::now() - last_pump_ >= std::chrono::milliseconds(1)) {
        pump_events();
        return;
    }
    // What SDL holds queued already is taken without asking the display for more.
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        handle(event);
    }
}

void SdlBackend::handle(const SDL_Event& event) {
    if (!viewer_takes(event)) {
        dispatch(event);
    }
    // Also after the state viewer's own events: its focus counts for pausing too.
    if (play_.paused() != shown_paused_) {
        show_pause_state();
    }
}

void SdlBackend::dispatch(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            end_requested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                end_requested_ = true;
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                       event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                redraw_ = true;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                       event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                window_focused_ = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                play_.focus_changed(window_focused_ || viewer_focused_);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handle_key(event.key);
            break;
        case SDL_RENDER_TARGETS_RESET:
            redraw_ = true;
            break;
        case SDL_RENDER_DEVICE_RESET: {
            // The textures went with the device; a new window brings new ones.
            const bool shown = shown_;
            std::string error;
            close_window();
            if (!open_window(error)) {
                std::cerr << options_.program << ": cannot open a window: " << error << '\n';
            } else if (shown) {
                SDL_ShowWindow(window_);
                shown_ = true;
            }
            break;
        }
        default:
            if (gamepads_) {
                gamepads_->handle(event, active_key_map(), pending_);
            }
            break;
    }
}

void SdlBackend::handle_key(const SDL_KeyboardEvent& key) {
    const KeyAction action = key.type == SDL_KEYUP ? KeyAction::release
                             : key.repeat != 0     ? KeyAction::repeat
                                                   : KeyAction::press;
    if (key.keysym.scancode == SDL_SCANCODE_PAUSE) {
        // A sequence of its own rather than a key code: it is neither remapped nor taken.
        append_set1_codes(key.keysym.scancode, action, pending_);
        return;
    }
    const Set1Key set1 = options_.key_remap.translate(set1_key(key.keysym.scancode));
    const bool alt_held = (key.keysym.mod & KMOD_ALT) != 0;
    switch (host_keys_.on_key(set1, action, alt_held, active_key_map())) {
        case HostAction::deliver:
            append_set1_key_codes(set1, action, pending_);
            break;
        case HostAction::none:
            break;
        case HostAction::state_viewer:
            toggle_viewer();
            break;
        case HostAction::state_dump:
            if (view_source_ != nullptr) {
                std::cerr << view_source_->dump_now() << '\n';
            }
            break;
        case HostAction::fullscreen:
            toggle_fullscreen();
            break;
        case HostAction::pause:
            play_.toggle_pause();
            break;
        case HostAction::step:
            play_.request_step();
            break;
        case HostAction::screenshot:
            take_screenshot();
            break;
        case HostAction::capture:
            toggle_capture();
            break;
        case HostAction::reload:
            reload_requested_ = true;
            break;
        case HostAction::fast_forward_on:
            play_.fast_forward(true);
            break;
        case HostAction::fast_forward_off:
            play_.fast_forward(false);
            break;
    }
}

const KeyMap& SdlBackend::active_key_map() const {
    return key_map_ != nullptr ? *key_map_ : kHorizontalKeyMap;
}

void SdlBackend::show_pause_state() {
    shown_paused_ = play_.paused();
    if (window_ != nullptr) {
        SDL_SetWindowTitle(window_, window_title().c_str());
    }
    redraw_ = true;
}

std::string SdlBackend::window_title() const {
    const std::string note = title_note_.empty() ? "" : " " + title_note_;
    if (crashed_) {
        return options_.title + note;
    }
    const bool capturing = capture_ != nullptr && capture_->capturing();
    return options_.title + (shown_paused_ ? " (PAUSED)" : "") + (capturing ? " (RECORDING)" : "") +
           note;
}

void SdlBackend::toggle_capture() {
    if (capture_ != nullptr && toggle_gif_capture(*capture_, options_.program)) {
        show_pause_state();
    }
}

void SdlBackend::set_capture_control(CaptureControl* capture) {
    capture_ = capture;
    // A recording --gif started shows from the first.
    show_pause_state();
}

void SdlBackend::take_screenshot() {
    if (picture_.has_screen() && options_.write_png != nullptr) {
        write_screenshot(options_.program, options_.write_png, picture_.screen(),
                         picture_.colours());
    }
}

void SdlBackend::set_state_view_source(StateViewSource* view_source) {
    close_viewer();
    view_source_ = view_source;
}

void SdlBackend::toggle_viewer() {
    if (viewer_) {
        close_viewer();
        return;
    }
    if (view_source_ == nullptr) {
        return;
    }
    viewer_ = std::make_unique<StateViewerWindow>(*view_source_, window_);
    if (std::string error; !viewer_->opened(error)) {
        std::cerr << options_.program << ": " << error << '\n';
        viewer_.reset();
    }
}

bool SdlBackend::viewer_takes(const SDL_Event& event) {
    if (!viewer_) {
        return false;
    }
    // Keys typed into the state viewer still go to the program, but for its picture view's
    // toggles; its own window events and the mouse over it are its.
    const bool key = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
    const uint32_t id = event.type == SDL_WINDOWEVENT   ? event.window.windowID
                        : event.type == SDL_MOUSEMOTION ? event.motion.windowID
                        : key                           ? event.key.windowID
                                                        : 0;
    if (id == 0 || id != viewer_->window_id()) {
        return false;
    }
    if (key) {
        return viewer_->take_key(event.key);
    }
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                          event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
        // The keys typed into the state viewer are the program's, so the program keeps the focus.
        viewer_focused_ = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        play_.focus_changed(window_focused_ || viewer_focused_);
    }
    if (!viewer_->handle(event)) {
        close_viewer();
    }
    return true;
}

void SdlBackend::catch_up_viewer() {
    if (viewer_) {
        viewer_->catch_up();
    }
}

void SdlBackend::close_viewer() {
    viewer_.reset();
    if (viewer_focused_) {
        viewer_focused_ = false;
        play_.focus_changed(window_focused_);
        // Without a window manager nobody else would hand the keyboard back to the program.
        if (window_ != nullptr && SDL_SetWindowInputFocus(window_) != 0) {
            SDL_RaiseWindow(window_);
        }
    }
}

void SdlBackend::toggle_fullscreen() {
    if (window_ == nullptr) {
        return;
    }
    set_fullscreen(!fullscreen_.on());
}

void SdlBackend::set_fullscreen(bool fullscreen) {
    fullscreen_.set(fullscreen);
    SDL_ShowCursor(fullscreen ? SDL_DISABLE : SDL_ENABLE);
    redraw_ = true;
}

}  // namespace biosrt
