// The fuzz run's backend: the headless backend, with scan codes that calls queue for the
// coming ticks, one code a tick, so that a wait for a button can see a press and a release.
#pragma once

#include <cstdint>
#include <deque>
#include <ostream>
#include <span>
#include <vector>

#include "backends/headless/headless_backend.hpp"

namespace biosrt::fuzz {

class FuzzBackend final : public Backend {
  public:
    explicit FuzzBackend(std::ostream& text) : headless_({}, text) {}

    void queue(std::span<const uint8_t> codes) {
        queued_.insert(queued_.end(), codes.begin(), codes.end());
    }

    void set_graphics_mode(bool graphics) override { headless_.set_graphics_mode(graphics); }
    void present(const HostScreen& screen, const HostColourTable& colours) override {
        headless_.present(screen, colours);
    }
    void wait_retrace() override { headless_.wait_retrace(); }
    void take_scan_codes(std::vector<uint8_t>& codes) override {
        headless_.take_scan_codes(codes);
        if (!queued_.empty()) {
            codes.push_back(queued_.front());
            queued_.pop_front();
        }
    }
    bool wait_scan_codes(std::vector<uint8_t>& codes) override {
        if (queued_.empty()) {
            return headless_.wait_scan_codes(codes);
        }
        codes.push_back(queued_.front());
        queued_.pop_front();
        return true;
    }
    void write_text(std::string_view text) override { headless_.write_text(text); }
    bool end_requested() override { return headless_.end_requested(); }

  private:
    HeadlessBackend headless_;
    std::deque<uint8_t> queued_;
};

}  // namespace biosrt::fuzz
