// The rectangles an expect leaves out of its comparison, and the pixels they cover.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace biosrt {

// A rectangle in the compared picture's coordinates, at least 1 x 1.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PictureRect&) const = default;
};

// One byte a pixel of a `width` x `height` picture, row by row: 1 where a rectangle covers
// it (clipped to the picture), else 0.
std::vector<uint8_t> covered_pixels(int width, int height, std::span<const PictureRect> rects);

// Whether the rectangles leave no pixel of a `width` x `height` picture uncovered.
bool covers_all(int width, int height, std::span<const PictureRect> rects);

}  // namespace biosrt
