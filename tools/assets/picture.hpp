// A picture as the converter reads it: 8-bit red, green, blue and alpha, row by row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace biosrt::assets {

struct Rgba {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    bool operator==(const Rgba&) const = default;
};

struct Picture {
    Picture() = default;
    Picture(int w, int h, Rgba fill = {})
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads a PNG file of any colour type and depth as 8-bit RGBA. Throws AssetError naming the
// file when it cannot be opened or is not a PNG.
Picture read_png_picture(const std::string& path);

}  // namespace biosrt::assets
