// The one form of the debugging tools' values.
#include "extras/value_text.hpp"

#include <algorithm>

#include "display/colour_services.hpp"
#include "display/tile_words.hpp"
#include "pc/host_screen.hpp"

namespace biosrt {

// Writes numbers, colours and sprite palettes as text in one shared form. append_hex_text does all
// the hex work, and the colour functions build on one another from rgb8_text up to
// palette_colour_text, so a change to a lower one shows in every text above it.
void append_hex_text(std::string& out, uint32_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    int shown = 1;
    // Stopping at 8 digits keeps the shift below 32, the width of the value; digits must not
    // exceed 8 for the same reason.
    while (shown < 8 && (value >> (4 * shown)) != 0) {
        ++shown;
    }
    shown = std::max(shown, digits);
    // The extra 0 depends on the first digit shown: 255 gives 0FFh with two digits but 00FFh with
    // four.
    if (((value >> (4 * (shown - 1))) & 15) >= 10) {
        out += '0';
    }
    for (int shift = 4 * (shown - 1); shift >= 0; shift -= 4) {
        out += kDigits[(value >> shift) & 15];
    }
    out += 'h';
}

std::string hex_text(uint32_t value, int digits) {
    std::string text;
    append_hex_text(text, value, digits);
    return text;
}

std::string rgb8_text(uint8_t red, uint8_t green, uint8_t blue) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (const uint8_t component : {red, green, blue}) {
        // The 6-bit component is widened before it is split into two digits: 52 becomes D3.
        const uint8_t wide = widen_intensity(component);
        text += kDigits[wide >> 4];
        text += kDigits[wide & 15];
    }
    return text;
}

std::string rgb_text(uint8_t red, uint8_t green, uint8_t blue) {
    return std::to_string(red) + "," + std::to_string(green) + "," + std::to_string(blue) + " = " +
           rgb8_text(red, green, blue);
}

std::string rgb_text(const RgbEntry& colour) {
    return rgb_text(colour.red, colour.green, colour.blue);
}

std::string palette_colour_text(const RgbEntry& colour) {
    return hex_text(rgb12_of(colour), 3) + " = " + rgb_text(colour);
}

std::string sprite_palette_text(uint16_t tile_word) {
    return "palette " + std::to_string(sprite_drawn_palette(tile_word)) + " (field " +
           std::to_string(sprite_palette(tile_word)) + ")";
}

}  // namespace biosrt
