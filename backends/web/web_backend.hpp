// The web backend: the program as a page. The HostScreen goes through the colour table into
// a canvas once an animation frame, the retrace is paced at the refresh rate against the
// page's animation frames, KeyboardEvent.code becomes the set-1 bytes the window sends, and
// the stops' text goes to a text screen on the page. The window's keys work as in the window:
// F6 a recording (the canvas's own WebM video, downloaded), F7 the state viewer beside the
// picture, F8 a state dump (downloaded as a zip), F9 pause, F10 one tick, Tab held
// fast-forward, F11 fullscreen, F12 a screenshot (the canvas's own PNG, downloaded). The
// browser's gamepads and the page's touch controls press keys as the window's pads do. Built
// with emscripten and ASYNCIFY, so the program's blocking loops wait for animation frames
// instead of holding up the page.
#pragma once

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "backends/play_control.hpp"
#include "backends/web/page_gamepads.hpp"
#include "backends/web/page_state_viewer.hpp"
#include "backends/window_backend.hpp"
#include "input/host_keys.hpp"
#include "input/key_recorder.hpp"
#include "input/key_remap.hpp"
#include "input/script_events.hpp"

namespace biosrt {

class WebBackend final : public WindowBackend {
  public:
    // The script's events reach the program at their ticks, as a headless run's do, beside
    // the keys typed on the page.
    WebBackend(const WindowOptions& options, KeyScript script);
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    void set_graphics_mode(bool graphics) override;
    void present(const HostScreen& screen, const HostColourTable& colours) override;
    void wait_retrace() override;
    void take_scan_codes(std::vector<uint8_t>& codes) override;
    bool wait_scan_codes(std::vector<uint8_t>& codes) override;
    void write_text(std::string_view text) override;

    void set_state_view_source(StateViewSource* view_source) override {
        viewer_.set_source(view_source);
    }
    // A page records the canvas as video, not the run's GIF.
    void set_capture_control(CaptureControl*) override {}
    void follow_key_map(const KeyMap& active) override { key_map_ = &active; }
    void follow_output_layout(const uint16_t& word) override { layout_word_ = &word; }
    // The page's recording ends with the line naming the run's last tick; nothing can fail.
    std::string end_recording() override;

  private:
    // Draws the last picture presented if the canvas does not show it yet, then waits for
    // the next animation frame.
    void next_frame();
    void draw();
    // Moves the page's queued key events into pending_, but for the window's own keys, which
    // act at once, and the state viewer's; and takes the pointer over the state viewer.
    void read_page_keys();
    void act(HostAction action);
    // Moves what the pads and the touch controls hold now into pending_.
    void read_page_gamepads();
    // Tells the page the layout and the touch controls it shows, then takes their touches.
    void read_page_touches(const KeyMap& keys);
    // What reached the program from the page's keys, as key script lines for the page.
    void hand_recording_to_page();

    KeyRemap key_remap_;
    HostKeys host_keys_;
    PageGamepads gamepads_;
    bool pads_due_ = true;  // the page had a turn since the pads were last read
    const KeyMap* key_map_ = nullptr;
    PlayControl play_;
    PageStateViewer viewer_;
    const uint16_t* layout_word_ = nullptr;
    int page_layout_ = -1;  // as the page was last told, with its usable touch controls
    TouchControls page_controls_ = 0;
    double period_ms_;
    double due_ms_ = 0;         // when the next retrace begins
    double last_frame_ms_ = 0;  // when the program last let the page have a frame
    uint64_t retraces_ = 0;

    // The virtual PC's own screen and table, as present() last got them: they hold that
    // picture until the next tick's screen output, so a draw before it shows what was presented.
    const HostScreen* screen_ = nullptr;
    const HostColourTable* colours_ = nullptr;
    bool drawn_ = true;
    std::array<uint32_t, kHostWidth * kHostHeight> pixels_{};

    KeyScript script_;
    std::size_t next_event_ = 0;
    std::vector<uint8_t> pending_;  // typed on the page, not yet taken
    std::ostringstream recording_;
    KeyRecorder recorder_;
};

}  // namespace biosrt
