// The keyboard hook and button mapping: scan codes from the host's keyboard-intercept chain
// become bits of the live KeyWord through the active KeyMap; the frame tick latches it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include <biosrt/biosrt.h>

#include "pc/virtual_pc.hpp"

namespace biosrt {

// The KeyWord bits are the public header's BUTTON_* constants.

// Positions 1-12 hold make codes, 13-24 the break codes of the same keys, 25 the end mark.
// Index 0 of the array is position 1.
using KeyMap = std::array<uint8_t, 25>;

inline constexpr KeyMap kHorizontalKeyMap = {0x12, 0x2D, 0x20, 0x1F, 0x48, 0x50, 0x4D, 0x4B, 0x1C,
                                             0x39, 0x36, 0x01, 0x92, 0xAD, 0xA0, 0x9F, 0xC8, 0xD0,
                                             0xCD, 0xCB, 0x9C, 0xB9, 0xB6, 0x81, 0x00};
inline constexpr KeyMap kVerticalKeyMap = {0x4B, 0x4D, 0x48, 0x50, 0x1F, 0x20, 0x12, 0x2D, 0x1C,
                                           0x39, 0x36, 0x01, 0xCB, 0xCD, 0xC8, 0xD0, 0x9F, 0xA0,
                                           0x92, 0xAD, 0x9C, 0xB9, 0xB6, 0x81, 0x00};

// RuntimeFlags bit 1: the quit bit does not end the program.
inline constexpr uint8_t kFlagKeepRunningOnQuit = RUNTIME_FLAG_KEEP_RUNNING_ON_QUIT;

class Keyboard final : public KeyboardIntercept {
  public:
    // The hook itself: one scan code byte of the intercept chain, handed on afterwards.
    void intercept(uint8_t scan_code) override;

    // Puts the hook at the front of the chain (never in front of itself) and clears the live
    // KeyWord; remove puts the saved handler back, and does nothing before any install.
    void install(VirtualPc& pc);
    void remove(VirtualPc& pc);

    // Takes at most one waiting key out of the BIOS buffer and returns the live KeyWord.
    uint16_t keyboard_read(VirtualPc& pc);

    // Eleven scan codes into positions 1-11 (make) and 13-23 (break) of the active KeyMap;
    // nullptr changes nothing.
    void set_key_map(const uint8_t* codes);

    uint16_t live_key_word() const { return live_.load(); }
    uint16_t get_last_scan_code() const { return last_scan_code_.load(); }
    const KeyMap& active_key_map() const { return active_; }

    uint16_t latched_key_word = 0;
    std::atomic<uint8_t> runtime_flags{1};

  private:
    std::atomic<uint16_t> live_{0};
    std::atomic<uint8_t> last_scan_code_{0};
    KeyMap active_ = kHorizontalKeyMap;
    KeyboardIntercept* previous_ = nullptr;
};

}  // namespace biosrt
