// What every backend provides (backends/ holds them): a class derived from Backend below that
// shows the HostScreen through its colour table, begins each retrace, hands over the set-1
// scan codes that arrived, writes the stops' text, waits for a key and tells when the user
// asked to end. The core calls it from one thread; nothing else of it is needed. It lies here,
// at the ground of the emulated PC it serves, so that the PC needs nothing above it. A window
// backend provides backends/window_backend.hpp's WindowBackend as well.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pc/host_screen.hpp"

namespace biosrt {

class Backend {
  public:
    virtual ~Backend() = default;

    // Graphics mode shows the HostScreen; text mode shows the text console and ends what a
    // window shows.
    virtual void set_graphics_mode(bool graphics) = 0;
    // Called once a tick, right after the screen output and the colour upload.
    virtual void present(const HostScreen& screen, const HostColourTable& colours) = 0;
    // Returns once the next retrace has begun.
    virtual void wait_retrace() = 0;
    // Appends the set-1 scan code bytes that arrived since the last call, in order.
    virtual void take_scan_codes(std::vector<uint8_t>& codes) = 0;
    // Waits until at least one scan code byte arrives and appends what arrived; false when
    // no key will ever come (a headless run must never hang).
    virtual bool wait_scan_codes(std::vector<uint8_t>& codes) = 0;
    // The stops' text console.
    virtual void write_text(std::string_view text) = 0;
    // The user asked the program to end (window closed, an end signal); checked after every
    // tick.
    virtual bool end_requested() { return false; }
};

}  // namespace biosrt
