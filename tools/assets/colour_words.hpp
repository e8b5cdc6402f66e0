// From 8-bit picture colours to the console's colours: 12-bit colour words (4 bits a
// component) and grey levels of 6 bits, rounded to the nearest, and back again as the screen
// shows them.
#pragma once

#include <cstdint>
#include <string>

#include "pc/rgb_image.hpp"

namespace biosrt::assets {

// The 4-bit component nearest to an 8-bit one; 4-bit c stands for 8-bit 17c (#RGB as #RRGGBB).
constexpr uint8_t nearest_nibble(uint8_t value) {
    return static_cast<uint8_t>((value + 8) / 17);
}

// Bits 8-11 red, 4-7 green, 0-3 blue.
constexpr uint16_t nearest_rgb12(Rgba colour) {
    return static_cast<uint16_t>(nearest_nibble(colour.red) << 8 |
                                 nearest_nibble(colour.green) << 4 | nearest_nibble(colour.blue));
}

constexpr bool is_exact_rgb12(Rgba colour) {
    return colour.red % 17 == 0 && colour.green % 17 == 0 && colour.blue % 17 == 0;
}

// A 6-bit intensity as the host colour table holds it, widened to 8 bits as the screen
// dumps widen it.
constexpr uint8_t widen_6bit(uint8_t value) {
    return static_cast<uint8_t>((value & 0x3F) << 2 | (value & 0x3F) >> 4);
}

// The 6-bit intensity whose widened value is nearest to an 8-bit one.
constexpr uint8_t nearest_6bit(uint8_t value) {
    uint8_t best = 0;
    for (uint8_t v = 1; v < 64; ++v) {
        const int distance = widen_6bit(v) - value;
        const int best_distance = widen_6bit(best) - value;
        if (distance * distance < best_distance * best_distance) {
            best = v;
        }
    }
    return best;
}

// "#RRGGBB" of a picture colour; "#RGB" of a 12-bit word.
std::string hex_colour(Rgba colour);
std::string hex_rgb12(uint16_t rgb12);

}  // namespace biosrt::assets
