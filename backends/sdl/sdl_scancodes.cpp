// SDL's scancodes through the PC keyboard's table.
#include "backends/sdl/sdl_scancodes.hpp"

namespace biosrt {

// Passes SDL's scancode on unconverted as the table's usage index; these samples stop the build
// where the two numberings part, as the cast would then pick another key's codes.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_RGUI == 0xE7 &&
                  SDL_SCANCODE_PAUSE == kPauseUsage && SDL_SCANCODE_AUDIONEXT == 0x102 &&
                  SDL_SCANCODE_SLEEP == 0x11A,
              "SDL's scancodes are the usages the PC keyboard's table is indexed by");

Set1Key set1_key(SDL_Scancode scancode) {
    return set1_key_of_usage(static_cast<unsigned>(scancode));
}

void append_set1_codes(SDL_Scancode scancode, KeyAction action, std::vector<uint8_t>& codes) {
    // Pause must branch off before the table lookup: append_pause_codes makes its bytes.
    if (scancode == SDL_SCANCODE_PAUSE) {
        append_pause_codes(action, codes);
        return;
    }
    append_set1_key_codes(set1_key(scancode), action, codes);
}

}  // namespace biosrt
