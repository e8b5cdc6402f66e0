// The headless backend.
#include "backends/headless/headless_backend.hpp"

#include <algorithm>
#include <cmath>
#include <thread>

#include "os/end_signals.hpp"

namespace biosrt {

HeadlessBackend::HeadlessBackend(KeyScript script, std::ostream& text)
    : script_(std::move(script)), text_(text) {
    const auto by_tick = [](const ScriptEvent& a, const ScriptEvent& b) { return a.tick < b.tick; };
    if (!std::is_sorted(script_.begin(), script_.end(), by_tick)) {
        std::stable_sort(script_.begin(), script_.end(), by_tick);
    }
}

void HeadlessBackend::set_retrace_rate(double rate) {
    if (!(rate > 0) || !std::isfinite(rate)) {
        period_.reset();
        return;
    }
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / rate));
    if (*period_ <= Clock::duration::zero()) {
        period_ = Clock::duration(1);
    }
    epoch_ = Clock::now();
    paced_retraces_ = 0;
}

void HeadlessBackend::present(const HostScreen&, const HostColourTable&) {
    ++presents_;
}

void HeadlessBackend::wait_retrace() {
    ++retraces_;
    if (!period_) {
        return;
    }
    // Retraces fall on a fixed grid from the epoch; a late tick waits for the next one due,
    // so a slow frame drops the rate to a fraction instead of running the ticks that follow
    // back to back.
    const uint64_t elapsed = static_cast<uint64_t>((Clock::now() - epoch_) / *period_);
    paced_retraces_ = std::max(paced_retraces_, elapsed) + 1;
    std::this_thread::sleep_until(epoch_ + *period_ * static_cast<Clock::rep>(paced_retraces_));
}

void HeadlessBackend::take_scan_codes(std::vector<uint8_t>& codes) {
    while (next_event_ < script_.size() && script_[next_event_].tick <= retraces_) {
        const KeyBytes& event = script_[next_event_++].codes;
        codes.insert(codes.end(), event.begin(), event.end());
    }
}

bool HeadlessBackend::wait_scan_codes(std::vector<uint8_t>& codes) {
    while (next_event_ < script_.size()) {
        const KeyBytes& event = script_[next_event_++].codes;
        if (!event.empty()) {
            codes.insert(codes.end(), event.begin(), event.end());
            return true;
        }
    }
    return false;
}

void HeadlessBackend::write_text(std::string_view text) {
    text_ << text;
    text_.flush();
}

bool HeadlessBackend::end_requested() {
    return end_signal_received();
}

}  // namespace biosrt
