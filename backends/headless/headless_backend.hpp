// The headless backend: no display; scan codes come from a script, the retrace is immediate
// or paced in real time, and the text console is an output stream. Runs are deterministic.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <ostream>
#include <vector>

#include "input/script_events.hpp"
#include "pc/backend.hpp"

namespace biosrt {

class HeadlessBackend final : public Backend {
  public:
    explicit HeadlessBackend(KeyScript script = {}, std::ostream& text = std::cout);

    // Paces the retrace at `rate` per second from now on; a rate of 0 or less (or not a
    // number) makes it immediate again.
    void set_retrace_rate(double rate);

    void set_graphics_mode(bool graphics) override { graphics_mode_ = graphics; }
    void present(const HostScreen& screen, const HostColourTable& colours) override;
    void wait_retrace() override;
    // The codes of every event whose tick has begun and that was not handed over yet.
    void take_scan_codes(std::vector<uint8_t>& codes) override;
    // The codes of the next event whatever its tick; false at once when the script is done.
    bool wait_scan_codes(std::vector<uint8_t>& codes) override;
    void write_text(std::string_view text) override;
    // An end signal (Ctrl+C, SIGTERM, SIGHUP, SIGQUIT) arrived.
    bool end_requested() override;

    bool graphics_mode() const { return graphics_mode_; }
    uint64_t retraces() const { return retraces_; }
    uint64_t presents() const { return presents_; }

  private:
    using Clock = std::chrono::steady_clock;

    KeyScript script_;
    std::size_t next_event_ = 0;
    std::ostream& text_;
    bool graphics_mode_ = false;
    uint64_t retraces_ = 0;
    uint64_t presents_ = 0;

    std::optional<Clock::duration> period_;
    Clock::time_point epoch_;
    uint64_t paced_retraces_ = 0;  // retraces of the paced clock since the epoch
};

}  // namespace biosrt
