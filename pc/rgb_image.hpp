// A picture of 8-bit red, green and blue pixels, row by row: what the state views draw, the
// PNG files store and the state viewer window shows.
#pragma once

#include <cstdint>
#include <vector>

namespace biosrt {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    bool operator==(const Rgb&) const = default;
};

struct RgbImage {
    RgbImage() = default;
    RgbImage(int w, int h, Rgb fill = {})
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Rgb& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Writes the pixel where it lies inside; a point outside changes nothing.
    void plot(int x, int y, Rgb colour) {
        if (contains(x, y)) {
            at(x, y) = colour;
        }
    }
};

}  // namespace biosrt
