// What a window backend provides, beyond the Backend of pc/backend.hpp that every backend
// implements: it is made from WindowOptions, shows the state viewer of a StateViewSource, works
// a GIF capture, and has its gamepads follow the program's key map. app/window_choice.cpp is
// where the program gets one; the SDL backend comes as a module that exports a WindowModule,
// loaded only when a window is wanted.
#pragma once

#include <cstdint>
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
};

struct WindowBackendResult {
    enum class Failure { none, no_module, no_display, record_file, no_such_display };

    std::unique_ptr<WindowBackend> backend;
    Failure failure = Failure::none;
    // why: the loader's words for no_module, the display's for no_display, strerror's for
    // record_file
    std::string message;
};

// What a window module exports, as kWindowModuleSymbol. A module of another biosrt version
// may lay out these types otherwise, so the program takes only one of its own version.
struct WindowModule {
    const char* biosrt_version;
    WindowBackendResult (*open)(const WindowOptions& options);
};

inline constexpr const char* kWindowModuleSymbol = "biosrt_window_module";

}  // namespace biosrt
