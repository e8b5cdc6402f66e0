// What the state views draw with besides the state's own pixels: their colours, text in the
// debug font, frames, the checkerboard under transparent pixels, and lines of text about a point.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "display/display_state.hpp"
#include "pc/host_screen.hpp"
#include "pc/rgb_image.hpp"

namespace biosrt {

// Colours the views draw with besides the state's own.
inline constexpr Rgb kViewBackground = {24, 24, 24};
inline constexpr Rgb kCheckerLight = {84, 84, 84};
inline constexpr Rgb kCheckerDark = {60, 60, 60};
inline constexpr Rgb kScrollOutline = {255, 255, 0};
inline constexpr Rgb kOverrideOutline = {255, 0, 255};
inline constexpr Rgb kRangeFrame = {255, 255, 0};
inline constexpr Rgb kLayer2WindowOutline = {0, 255, 255};
inline constexpr Rgb kSpriteWindowTint = {255, 128, 0};

// A colour of the state's tables, each 6-bit intensity widened as the host screen widens it.
constexpr Rgb view_rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return {widen_intensity(red), widen_intensity(green), widen_intensity(blue)};
}
constexpr Rgb view_rgb(const RgbEntry& entry) {
    return view_rgb(entry.red, entry.green, entry.blue);
}

// The checkerboard of 4 x 4 squares that stands where a tile leaves its pixel transparent.
constexpr Rgb view_checker(int x, int y) {
    return ((x >> 2) ^ (y >> 2)) & 1 ? kCheckerDark : kCheckerLight;
}

// Text in the views' font, 6 pixels a character, 8 rows high, at (x, y).
void draw_view_text(RgbImage& image, int x, int y, std::string_view text, Rgb colour);

// The width of the text's pixels, without the gap after its last character.
int view_text_width(std::string_view text);

// A frame 1 pixel wide around the rectangle of `width` x `height` pixels at (left, top).
void draw_view_frame(RgbImage& image, int left, int top, int width, int height, Rgb colour);

// A line of text made as printf makes it.
std::string formatted(const char* pattern, auto... values) {
    std::array<char, 160> text{};
    std::snprintf(text.data(), text.size(), pattern, values...);
    return text.data();
}

}  // namespace biosrt
