// SDL key events as the bytes a PC keyboard sends in scan code set 1: one flat table indexed
// by SDL scancode gives each key's make code and whether it comes behind an E0h prefix.
#pragma once

#include <SDL_scancode.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "input/set1_key.hpp"

namespace biosrt {

// The key's set-1 code; {0, false} for keys a PC keyboard lacks and for values outside the
// scancode range.
Set1Key set1_key(SDL_Scancode scancode);

// Appends what the keyboard sends for one event: the prefix if any, then the make code (a press
// or a repeat) or the break code, make | 80h (a release).
void append_set1_codes(SDL_Scancode scancode, KeyAction action, std::vector<uint8_t>& codes);
// The same for a key given by its set-1 code; nothing for {0, false}.
void append_set1_key_codes(Set1Key key, KeyAction action, std::vector<uint8_t>& codes);

// How many of the waiting bytes one tick takes: all of them, unless a key is pressed and
// released among them. Its release and everything behind it then wait for the next tick, so
// that a tap shorter than a frame (or one that a busy moment crowded into one) still reaches
// a tick's read of the buttons.
std::size_t bytes_for_one_tick(const std::vector<uint8_t>& codes);

}  // namespace biosrt
