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

}  // namespace

WebBackend::WebBackend(const WindowOptions& options, KeyScript script)
    : key_remap_(options.key_remap),
      period_ms_(1000 / options.refresh_hz),
      script_(std::move(script)) {
    std::stable_sort(script_.begin(), script_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.tick < b.tick; });
    biosrt_page_open(options.square_pixels ? 1 : 0, options.integer_scale ? 1 : 0);
    due_ms_ = last_frame_ms_ = biosrt_page_now();
}

WebBackend::~WebBackend() {
    // The picture the program ended on stays on the page.
    draw();
    recorder_.finish(static_cast<uint32_t>(retraces_));
    hand_recording_to_page();
}

void WebBackend::hand_recording_to_page() {
    const std::string lines = recording_.str();
    if (!lines.empty()) {
        biosrt_page_record(lines.data(), static_cast<int>(lines.size()));
        recording_.str({});
    }
}

void WebBackend::set_graphics_mode(bool graphics) {
    biosrt_page_set_graphics(graphics ? 1 : 0);
}

void WebBackend::present(const HostScreen& screen, const HostColourTable& colours) {
    screen_ = screen;
    colours_ = colours;
    drawn_ = false;
}

void WebBackend::draw() {
    if (drawn_) {
        return;
    }
    // Canvas pixels are RGBA in memory order, so little-endian words hold them as ABGR.
    std::array<uint32_t, 256> lookup{};
    for (std::size_t i = 0; i < lookup.size(); ++i) {
        const HostColour& c = colours_[i];
        lookup[i] = 0xFF000000u | static_cast<uint32_t>(widen_intensity(c.blue)) << 16 |
                    static_cast<uint32_t>(widen_intensity(c.green)) << 8 |
                    widen_intensity(c.red);
    }
    for (std::size_t i = 0; i < screen_.size(); ++i) {
        pixels_[i] = lookup[screen_[i]];
    }
    biosrt_page_draw(pixels_.data());
    drawn_ = true;
}

void WebBackend::next_frame() {
    draw();
    biosrt_page_wait_frame();
    last_frame_ms_ = biosrt_page_now();
}

void WebBackend::wait_retrace() {
    ++retraces_;
    due_ms_ += period_ms_;
    // rAF stops in a hidden tab, which holds the program here: it pauses while hidden.
    while (biosrt_page_now() < due_ms_ || biosrt_page_hidden() != 0) {
        next_frame();
    }
    if (biosrt_page_now() - due_ms_ > kResyncMs) {
        due_ms_ = biosrt_page_now();
    }
}

void WebBackend::read_page_keys() {
    char code[32];
    for (int action; (action = biosrt_page_next_key(code, sizeof code)) >= 0;) {
        const auto key_action = static_cast<KeyAction>(action);
        if (code == kPauseCode) {
            append_pause_codes(key_action, pending_);
        } else {
            append_set1_key_codes(key_remap_.translate(set1_key_of_code(code)), key_action,
                                  pending_);
        }
    }
}

void WebBackend::take_scan_codes(std::vector<uint8_t>& codes) {
    if (biosrt_page_now() - last_frame_ms_ > kLongestBusyMs) {
        next_frame();
    }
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
        if (!pending_.empty()) {
            for (const uint8_t code : pending_) {
                recorder_.record(static_cast<uint32_t>(retraces_), code);
            }
            hand_recording_to_page();
            codes.insert(codes.end(), pending_.begin(), pending_.end());
            pending_.clear();
            return true;
        }
        next_frame();
    }
}

void WebBackend::write_text(std::string_view text) {
    biosrt_page_write_text(text.data(), static_cast<int>(text.size()));
}

}  // namespace biosrt
