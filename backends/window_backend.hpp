// What a window backend provides, beyond the Backend of pc/backend.hpp that every backend
// implements: it is made from WindowOptions, shows the state viewer of a StateViewSource, works
// a GIF capture, and has its gamepads follow the program's key map. app/window_choice.cpp is
// where the program gets one. On a PC the window is a SessionWindow in a process of its own,
// which the program's process reaches through its side of a channel; the SDL backend comes as a
// module that exports a WindowModule, loaded only when a window is wanted.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backends/capture_control.hpp"
#include "backends/state_view_source.hpp"
#include "input/key_remap.hpp"
#include "input/keyboard.hpp"
#include "input/pad_map.hpp"
#include "pc/backend.hpp"
#include "pc/host_clock.hpp"

namespace biosrt {

class ProgramSession;

// The window's host options, as every window backend reads them.
struct WindowOptions {
    int scale = 3;               // window size in multiples of the picture
    bool square_pixels = false;  // 320 x 200 as 16:10 instead of the old monitor's 4:3
    bool integer_scale = false;  // whole multiples only, every row and column alike
    bool fullscreen = false;
    double refresh_hz = kDefaultRefreshHz;
    bool vsync = false;       // flips wait for the display, and the ticks follow its refresh rate
    std::string record_path;  // empty: no recording
    // The clock the run starts with (where one was set, or where a recording needs one) and
    // its frame limit, which a recording begins with so that it replays alone.
    std::optional<HostDateTime> record_clock;
    std::optional<uint64_t> record_frames;
    std::string title = "biosrt";
    int display = 0;  // the monitor the window opens on, from 0
    bool pause_on_focus_loss = false;
    int fast_forward = 0;  // fast-forward's cap in multiples of the refresh; 0: no cap
    KeyRemap key_remap;
    PadMap pad_map;
    // Writes F12's screenshots, as --screen-png writes its dump; none: F12 does nothing.
    bool (*write_png)(const char* path, const HostScreen&, const HostColourTable&) = nullptr;
    std::string program = "biosrt";  // in front of the lines the window writes on stderr
    // Whether an end signal arrived; the program's own handlers see them, in a window as
    // without one. None: never.
    bool (*end_signal_received)() = nullptr;
};

class WindowBackend : public Backend {
  public:
    // What the state viewer shows and a state dump key writes; nullptr closes the state viewer
    // and makes both keys do nothing.
    virtual void set_state_view_source(StateViewSource* view_source) = 0;
    // What the capture key starts and stops, and the window marks while it records; nullptr
    // makes the key do nothing.
    virtual void set_capture_control(CaptureControl* capture) = 0;
    // Gamepads and the fast-forward key follow the program keyboard's active KeyMap, which
    // changes in place; until then, the horizontal one.
    virtual void follow_key_map(const KeyMap& active) = 0;
    // The OutputLayout word, which changes in place: a page taller than wide shows a turned
    // layout's picture alone, and turns its touch d-pads with it. A window shows the whole
    // screen whatever the layout.
    virtual void follow_output_layout(const uint16_t& /*layout_word*/) {}
    // Ends the key recording, if any: its last line written and the file closed. Why a line,
    // the last one or the close failed, in strerror's words; empty when none did.
    virtual std::string end_recording() = 0;
    // The window session whose program this is, when the window is another process's: what
    // the program tells it and asks of it beside the backend's calls. None for a window of
    // this process.
    virtual ProgramSession* program_session() { return nullptr; }
};

// The window of a window session, in the process the program was started in, while the
// program runs in a process of its own (app/window_session.cpp): it shows what the program's
// messages ask it to, paces their ticks, hands over the keys, and answers the window's keys.
class SessionWindow {
  public:
    virtual ~SessionWindow() = default;

    // As the Backend of pc/backend.hpp and the WindowBackend above do for the program.
    virtual void set_graphics_mode(bool graphics) = 0;
    virtual void present(const HostScreen& screen, const HostColourTable& colours) = 0;
    virtual void wait_retrace() = 0;
    virtual void take_scan_codes(std::vector<uint8_t>& codes) = 0;
    virtual bool wait_scan_codes(std::vector<uint8_t>& codes) = 0;
    virtual bool end_requested() = 0;
    virtual void set_state_view_source(StateViewSource* view_source) = 0;
    virtual void set_capture_control(CaptureControl* capture) = 0;
    virtual void follow_key_map(const KeyMap& active) = 0;

    // Whether the tick whose retrace has just begun shows its picture, asked once a tick
    // before its present: in fast-forward only as many pictures a second as the refresh has,
    // since drawing more costs ticks. Without it the program does not present.
    virtual bool picture_wanted() = 0;
    // How long from now the program may run its ticks without asking for each retrace:
    // while fast-forwarding as fast as it goes with no key waiting, until the window would
    // look at its events again; zero at other times.
    virtual std::chrono::microseconds free_run() const = 0;
    // The state viewer is open: it follows the program's state as the ticks present.
    virtual bool state_viewer_open() const = 0;

    // The program is gone without a way out: the window keeps its last picture with a
    // "CRASHED" mark and `note` in its title, and answers its own keys (the state viewer
    // keeps the last views) until it is closed or an end signal comes (false), or a reload
    // is asked for (true: the mark goes, and the window pauses for the program to come).
    virtual bool hold_crashed(const std::string& note) = 0;

    // Whether F5, or `due` (the session's look at the program's file), asked for the program
    // to be started again since the last call. The window asks `due` as it waits, paused or
    // held, and here.
    virtual bool take_reload_request() = 0;
    virtual void watch_for_reload(std::function<bool()> due) = 0;
    // One look at the window's events after waiting `wait`, and its picture drawn again where
    // it needs it: for the time the window waits on a program that is not at a tick.
    virtual void attend(std::chrono::milliseconds wait) = 0;
    // Pauses, as F9 does.
    virtual void pause() = 0;
    // Shown behind the title, "(REPLAYING 40 %)"; empty for nothing.
    virtual void set_title_note(const std::string& note) = 0;
};

enum class WindowFailure { none, no_module, no_display, no_such_display };

struct WindowBackendResult {
    using Failure = WindowFailure;

    std::unique_ptr<WindowBackend> backend;
    Failure failure = Failure::none;
    // why: the loader's words for no_module, the display's for no_display
    std::string message;
};

struct SessionWindowResult {
    using Failure = WindowFailure;

    std::unique_ptr<SessionWindow> backend;
    Failure failure = Failure::none;
    std::string message;  // as WindowBackendResult's
};

// What a window module exports, as kWindowModuleSymbol. A module of another biosrt version
// may lay out these types otherwise, so the program takes only one of its own version.
struct WindowModule {
    const char* biosrt_version;
    SessionWindowResult (*open)(const WindowOptions& options);
};

inline constexpr const char* kWindowModuleSymbol = "biosrt_window_module";

}  // namespace biosrt
