// The web backend.
#include "backends/web/web_backend.hpp"

#include <algorithm>

#include "backends/web/page_calls.hpp"
#include "input/pc_keys.hpp"

namespace biosrt {
namespace {

// Past this much behind its schedule, the page gave no frames (a hidden tab, a stall): the
// retraces start afresh instead of running the missed ones back to back.
constexpr double kResyncMs = 250;
// A program that polls without ticking still lets the page have a frame this often.
constexpr double kLongestBusyMs = 100;
// Fast-forward lets the page draw and take keys about once a display frame.
constexpr double kFastForwardFrameMs = 16;

}  // namespace

WebBackend::WebBackend(const WindowOptions& options, KeyScript script)
    : key_remap_(options.key_remap),
      gamepads_(options.pad_map),
      // A page tells of no focus: a hidden tab holds the program in its wait instead.
      play_(false, options.fast_forward),
      period_ms_(1000 / options.refresh_hz),
      script_(std::move(script)),
      recorder_(recording_, options.record_clock) {
    biosrt_page_open(options.square_pixels ? 1 : 0, options.integer_scale ? 1 : 0);
    due_ms_ = last_frame_ms_ = biosrt_page_now();
}

WebBackend::~WebBackend() {
    end_recording();
    biosrt_page_close();
}

std::string WebBackend::end_recording() {
    // A page's program always ends itself: nothing outside it ends a run.
    recorder_.finish(static_cast<uint32_t>(retraces_), false);
    hand_recording_to_page();
    return {};
}

void WebBackend::hand_recording_to_page() {
    const std::string lines = recording_.str();
    if (!lines.empty()) {
        biosrt_page_record(lines.data(), static_cast<int>(lines.size()));
        recording_.str({});
    }
}

void WebBackend::set_graphics_mode(bool graphics) {
    // Every way out begins with text mode: the picture the program ended on stays on the
    // canvas, as --screen-raw keeps it; the state viewer goes with the graphics.
    if (!graphics) {
        draw();
        viewer_.close();
    }
    biosrt_page_set_graphics(graphics ? 1 : 0);
}

void WebBackend::present(const HostScreen& screen, const HostColourTable& colours) {
    screen_ = &screen;
    colours_ = &colours;
    drawn_ = false;
    viewer_.follow(ViewerPace::Clock::now());
}

void WebBackend::draw() {
    if (drawn_) {
        return;
    }
    // Canvas pixels are RGBA in memory order, so little-endian words hold them as ABGR.
    std::array<uint32_t, 256> lookup{};
    for (std::size_t i = 0; i < lookup.size(); ++i) {
        const HostColour& c = (*colours_)[i];
        lookup[i] = 0xFF000000u | static_cast<uint32_t>(widen_intensity(c.blue)) << 16 |
                    static_cast<uint32_t>(widen_intensity(c.green)) << 8 | widen_intensity(c.red);
    }
    for (std::size_t i = 0; i < screen_->size(); ++i) {
        pixels_[i] = lookup[(*screen_)[i]];
    }
    biosrt_page_draw(pixels_.data());
    drawn_ = true;
}

void WebBackend::next_frame() {
    draw();
    biosrt_page_wait_frame();
    last_frame_ms_ = biosrt_page_now();
    pads_due_ = true;
}

void WebBackend::wait_retrace() {
    ++retraces_;
    // Paused, no tick completes: the program waits here, and its keys wait for it.
    while (play_.paused() && !play_.take_step()) {
        viewer_.catch_up();
        next_frame();
        read_page_keys();
        due_ms_ = biosrt_page_now();
    }
    // A step taken while fast-forward is held runs unpaced too.
    if (play_.fast_forwarding()) {
        const int cap = play_.fast_forward_cap();
        due_ms_ += cap > 0 ? period_ms_ / cap : 0;
        if (biosrt_page_now() - last_frame_ms_ > kFastForwardFrameMs) {
            // Drawn and handed back for a turn, not held for a frame; hidden, it waits there.
            if (biosrt_page_hidden() != 0) {
                next_frame();
            } else {
                draw();
                biosrt_page_yield();
                last_frame_ms_ = biosrt_page_now();
                pads_due_ = true;
            }
            read_page_keys();
        }
        while (cap > 0 && biosrt_page_now() < due_ms_) {
            next_frame();
        }
        due_ms_ = std::max(due_ms_, biosrt_page_now() - period_ms_);
        return;
    }
    due_ms_ += period_ms_;
    // rAF stops in a hidden tab, which holds the program here: it pauses while hidden.
    while (biosrt_page_now() < due_ms_ || biosrt_page_hidden() != 0) {
        next_frame();
    }
    if (biosrt_page_now() - due_ms_ > kResyncMs) {
        due_ms_ = biosrt_page_now();
    }
}

void WebBackend::act(HostAction action) {
    switch (action) {
        case HostAction::pause:
            play_.toggle_pause();
            biosrt_page_show_paused(play_.paused() ? 1 : 0);
            break;
        case HostAction::step:
            play_.request_step();
            break;
        case HostAction::fast_forward_on:
        case HostAction::fast_forward_off: {
            // On a page the last of the fast-forward keys' events decides, not how many of
            // them are held: a release ends it even while the other key is still down.
            const bool held = action == HostAction::fast_forward_on;
            if (held != play_.fast_forwarding()) {
                play_.fast_forward(held);
            }
            due_ms_ = biosrt_page_now();
            break;
        }
        case HostAction::fullscreen:
            biosrt_page_toggle_fullscreen();
            break;
        case HostAction::screenshot:
            biosrt_page_screenshot();
            break;
        case HostAction::capture:
            biosrt_page_toggle_capture();
            break;
        case HostAction::state_viewer:
            viewer_.toggle();
            break;
        case HostAction::state_dump:
            viewer_.download_dump();
            break;
        case HostAction::deliver:
        case HostAction::none:
        case HostAction::reload:
            break;
    }
}

void WebBackend::read_page_keys() {
    char code[32];
    for (int event; (event = biosrt_page_next_key(code, sizeof code)) >= 0;) {
        const auto action = static_cast<KeyAction>(event & kPageKeyActionMask);
        if ((event & kPageKeyInViewer) != 0 && viewer_.take_key(code, action)) {
            continue;
        }
        if (code == kPauseCode) {
            append_pause_codes(action, pending_);
            continue;
        }
        const Set1Key key = key_remap_.translate(set1_key_of_code(code));
        const KeyMap& keys = key_map_ != nullptr ? *key_map_ : kHorizontalKeyMap;
        const HostAction host =
            host_keys_.on_key(key, action, (event & kPageKeyAltHeld) != 0, keys);
        if (host == HostAction::deliver) {
            append_set1_key_codes(key, action, pending_);
        } else {
            act(host);
        }
    }
    viewer_.read_pointer();
}

void WebBackend::read_page_gamepads() {
    // What the browser tells of its pads changes only between the page's turns.
    if (!pads_due_) {
        return;
    }
    pads_due_ = false;
    std::array<std::optional<PagePadState>, PageGamepads::kPads> pads;
    for (int pad = 0; pad < PageGamepads::kPads; ++pad) {
        PagePadState state;
        if (biosrt_page_gamepad(pad, &state.buttons, state.axes.data()) != 0) {
            pads[pad] = state;
        }
    }
    const KeyMap& keys = key_map_ != nullptr ? *key_map_ : kHorizontalKeyMap;
    gamepads_.update(pads, keys, pending_);
    read_page_touches(keys);
}

void WebBackend::read_page_touches(const KeyMap& keys) {
    // The layout in effect, as the screen output reads its word.
    const int layout = layout_word_ != nullptr ? (*layout_word_ & 6) / 2 : 0;
    const TouchControls usable = usable_touch_controls(keys, layout);
    if (layout != page_layout_ || usable != page_controls_) {
        page_layout_ = layout;
        page_controls_ = usable;
        biosrt_page_show_layout(layout, usable);
    }
    gamepads_.touch(static_cast<TouchControls>(biosrt_page_touches()), layout, keys, pending_);
}

void WebBackend::take_scan_codes(std::vector<uint8_t>& codes) {
    if (biosrt_page_now() - last_frame_ms_ > kLongestBusyMs) {
        next_frame();
    }
    read_page_gamepads();
    while (next_event_ < script_.size() && script_[next_event_].tick <= retraces_) {
        const KeyBytes& event = script_[next_event_++].codes;
        codes.insert(codes.end(), event.begin(), event.end());
    }
    read_page_keys();
    const auto now = pending_.begin() + static_cast<std::ptrdiff_t>(bytes_for_one_tick(pending_));
    for (auto code = pending_.begin(); code != now; ++code) {
        recorder_.record(static_cast<uint32_t>(retraces_), *code);
    }
    hand_recording_to_page();
    codes.insert(codes.end(), pending_.begin(), now);
    pending_.erase(pending_.begin(), now);
}

bool WebBackend::wait_scan_codes(std::vector<uint8_t>& codes) {
    // The script's next event first, whatever its tick, as a headless run takes it.
    while (next_event_ < script_.size()) {
        const KeyBytes& event = script_[next_event_++].codes;
        if (!event.empty()) {
            codes.insert(codes.end(), event.begin(), event.end());
            return true;
        }
    }
    for (;;) {
        read_page_keys();
        read_page_gamepads();
        if (!pending_.empty()) {
            for (const uint8_t code : pending_) {
                recorder_.record(static_cast<uint32_t>(retraces_), code);
            }
            hand_recording_to_page();
            codes.insert(codes.end(), pending_.begin(), pending_.end());
            pending_.clear();
            return true;
        }
        viewer_.catch_up();
        next_frame();
    }
}

void WebBackend::write_text(std::string_view text) {
    biosrt_page_write_text(text.data(), static_cast<int>(text.size()));
}

}  // namespace biosrt
