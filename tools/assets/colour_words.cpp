// Colour names for messages and the header's comments.
#include "tools/assets/colour_words.hpp"

#include <cstdio>

namespace biosrt::assets {

std::string hex_colour(Rgba colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    return text;
}

std::string hex_rgb12(uint16_t rgb12) {
    char text[5];
    std::snprintf(text, sizeof text, "#%03X", rgb12 & 0xFFF);
    return text;
}

}  // namespace biosrt::assets
