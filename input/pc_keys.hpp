// The keys of a 102-key PC keyboard (with the Japanese and multimedia extras) in one table:
// each key's set-1 code, its USB usage (which SDL's scancodes count by), the browser's
// KeyboardEvent.code and its name in key scripts. Every backend and the key scripts read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "input/set1_key.hpp"

namespace biosrt {

struct PcKey {
    // The USB HID keyboard usage; the media keys, which USB puts on another page, by the
    // numbers SDL gives them from 258 on.
    uint16_t usage = 0;
    std::string_view code;  // KeyboardEvent.code; empty where the browser has none of its own
    Set1Key key;
    std::string_view name;  // in key scripts; empty: a script writes it as 0xNN
};

std::span<const PcKey> pc_keys();

// The key's set-1 code; {0, false} for keys a PC keyboard lacks (Pause among them, see below).
Set1Key set1_key_of_usage(unsigned usage);
Set1Key set1_key_of_code(std::string_view code);

// Pause sends one sequence of its own on a press and nothing on its release.
inline constexpr unsigned kPauseUsage = 0x48;
inline constexpr std::string_view kPauseCode = "Pause";
void append_pause_codes(KeyAction action, std::vector<uint8_t>& codes);

// Appends what the keyboard sends for one event of the key: the prefix if any, then the make
// code (a press or a repeat) or the break code, make | 80h (a release); nothing for {0, false}.
void append_set1_key_codes(Set1Key key, KeyAction action, std::vector<uint8_t>& codes);

// How many of the waiting bytes one tick takes: all of them, unless a key is pressed and
// released among them. Its release and everything behind it then wait for the next tick, so
// that a tap shorter than a frame (or one that a busy moment crowded into one) still reaches
// a tick's read of the buttons.
std::size_t bytes_for_one_tick(const std::vector<uint8_t>& codes);

}  // namespace biosrt
