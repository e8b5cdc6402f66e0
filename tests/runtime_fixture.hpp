// A fresh runtime on a virtual PC whose backend is driven by the test: scan codes are queued
// by hand, text and presented frames are recorded, retraces return at once.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "pc/backend.hpp"
#include "pc/virtual_pc.hpp"
#include "runtime/runtime.hpp"
#include "service/dispatch.hpp"
#include "service/groups.hpp"

namespace biosrt::testing {

class TestBackend : public Backend {
  public:
    void set_graphics_mode(bool graphics) override { graphics_mode = graphics; }
    void present(const HostScreen&, const HostColourTable&) override { ++presents; }
    void wait_retrace() override { ++retraces; }
    void take_scan_codes(std::vector<uint8_t>& codes) override {
        codes.insert(codes.end(), queued.begin(), queued.end());
        queued.clear();
    }
    bool wait_scan_codes(std::vector<uint8_t>& codes) override {
        if (queued.empty()) {
            return false;
        }
        take_scan_codes(codes);
        return true;
    }
    void write_text(std::string_view text) override { text_written += text; }

    bool graphics_mode = false;
    int presents = 0;
    int retraces = 0;
    std::deque<uint8_t> queued;
    std::string text_written;
};

// 31 December 2024, a Tuesday, 23:59:58.00; the clock stands still.
inline HostDateTime test_date_time() {
    return {2024, 12, 31, 2, 23, 59, 58, 0};
}

struct RuntimeFixture {
    TestBackend backend;
    VirtualPc pc{backend, HostClock(test_date_time(), false)};
    Runtime runtime{pc};

    Registers call(ServiceGroup& group, Registers regs, const CallerBuffers& buffers = {}) {
        dispatch(runtime, group, regs, buffers);
        return regs;
    }
};

}  // namespace biosrt::testing
