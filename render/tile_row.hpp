// One row of a tile as the layers and the sprites show it: its 8 colour numbers in screen
// order, flips applied. The state views decode tiles through it too, so that what they show
// is what the renderer draws.
#pragma once

#include <cstdint>

#include "render/pixel_word.hpp"

namespace biosrt {

// Row `y` (0-7, top down on the screen) of the 64 colour numbers at `tile`: the pattern is
// read bottom-up for a vertical flip and right to left for a horizontal one.
inline PixelWord tile_row(const uint8_t* tile, int y, bool hflip, bool vflip) {
    const PixelWord row = load_word(tile + 8 * (vflip ? 7 - y : y));
    return hflip ? reverse_bytes(row) : row;
}

}  // namespace biosrt
