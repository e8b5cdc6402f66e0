// SDL key events as the bytes a PC keyboard sends in scan code set 1, from the PC keyboard's
// table, whose USB usages SDL's scancodes are.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>
#include <vector>

#include "input/pc_keys.hpp"
#include "input/set1_key.hpp"

namespace biosrt {

// The key's set-1 code; {0, false} for keys a PC keyboard lacks and for values outside the
// scancode range.
Set1Key set1_key(SDL_Scancode scancode);

// Appends what the keyboard sends for one event: the prefix if any, then the make code (a press
// or a repeat) or the break code, make | 80h (a release).
void append_set1_codes(SDL_Scancode scancode, KeyAction action, std::vector<uint8_t>& codes);

}  // namespace biosrt
