// Pictures of 8-bit pixels, row by row. RgbImage is what the state views draw, the PNG files
// store and the state viewer window shows; RgbaImage, with alpha, what the asset converter reads.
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

struct Rgba {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    bool operator==(const Rgba&) const = default;
};

template <typename Pixel>
struct PixelImage {
    PixelImage() = default;
    PixelImage(int w, int h, Pixel fill = {})
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    Pixel& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Pixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Writes the pixel where it lies inside; a point outside changes nothing.
    void plot(int x, int y, Pixel colour) {
        if (contains(x, y)) {
            at(x, y) = colour;
        }
    }
};

using RgbImage = PixelImage<Rgb>;
using RgbaImage = PixelImage<Rgba>;

}  // namespace biosrt
