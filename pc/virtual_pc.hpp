// The virtual PC the runtime runs on: HostScreen and colour table, video mode, retrace, the
// keyboard-intercept chain with the BIOS key buffer behind it, the text console, the clock.
// A Backend shows it and feeds it; nothing here knows of a window or an OS.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/backend.hpp"
#include "pc/host_clock.hpp"

namespace biosrt {

// One handler in the keyboard-intercept chain; it may hand the scan code on.
class KeyboardIntercept {
  public:
    virtual ~KeyboardIntercept() = default;
    virtual void intercept(uint8_t scan_code) = 0;
};

// A typed key as the BIOS buffer keeps it: scan code in the high byte, character in the low
// byte (0 for an extended key).
using BiosKey = uint16_t;

// The host's own keyboard handler: turns make codes into typed keys (US layout) in a
// 15-key buffer, the way a PC BIOS does.
class BiosKeyboard final : public KeyboardIntercept {
  public:
    static constexpr std::size_t kBufferKeys = 15;

    void intercept(uint8_t scan_code) override;

    bool key_waiting() const { return count_ > 0; }
    // The oldest key; 0 when none is waiting.
    BiosKey take_key();

  private:
    void push(BiosKey key);

    std::array<BiosKey, kBufferKeys> buffer_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    bool extended_prefix_ = false;
    bool left_shift_ = false;
    bool right_shift_ = false;
    bool caps_lock_ = false;
};

class VirtualPc {
  public:
    explicit VirtualPc(Backend& backend, HostClock clock = {});
    VirtualPc(const VirtualPc&) = delete;
    VirtualPc& operator=(const VirtualPc&) = delete;

    HostScreen screen{};
    HostColourTable colours{};

    // Video modes: graphics shows the HostScreen with the mode's default colour table, text
    // shows the text console (cleared).
    void set_graphics_mode();
    void set_text_mode();
    bool graphics_mode() const { return graphics_; }

    // One colour-table entry, index then red, green, blue; the table keeps 6 bits of each.
    // Inline, so that the upload of a whole table is one loop of stores.
    void write_colour(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
        colours[index] =
            HostColour{static_cast<uint8_t>(red & 0x3F), static_cast<uint8_t>(green & 0x3F),
                       static_cast<uint8_t>(blue & 0x3F)};
    }

    void wait_retrace() { backend_.wait_retrace(); }
    void present() { backend_.present(screen, colours); }
    bool end_requested() { return backend_.end_requested(); }

    // The intercept table entry: the first handler of the chain. It starts as the BIOS's own.
    KeyboardIntercept* keyboard_intercept() const { return intercept_; }
    void set_keyboard_intercept(KeyboardIntercept* handler) { intercept_ = handler; }
    KeyboardIntercept& bios_handler() { return bios_; }

    // Runs one scan code byte through the chain, as the keyboard interrupt does.
    void deliver_scan_code(uint8_t scan_code);
    // Delivers what the backend has received since the last call.
    void pump_keyboard();

    // BIOS keyboard services: test for a key, take one, wait for one.
    bool key_waiting() const { return bios_.key_waiting(); }
    BiosKey take_key() { return bios_.take_key(); }
    // Waits for one key and takes it; returns at once when no key will ever come.
    void wait_key();

    // DOS direct console input: a waiting character, or nothing; an extended key comes as
    // 0 first and its scan code on the next call.
    std::optional<uint8_t> console_input();

    void write_text(std::string_view text);
    HostDateTime date_time() const { return clock_.now(); }

  private:
    Backend& backend_;
    HostClock clock_;
    BiosKeyboard bios_;
    KeyboardIntercept* intercept_ = &bios_;
    bool graphics_ = false;
    std::optional<uint8_t> pending_extended_;
    std::vector<uint8_t> incoming_;
};

}  // namespace biosrt
