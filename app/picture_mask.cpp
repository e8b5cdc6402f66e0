// The pixels an expect's rectangles cover.
#include "app/picture_mask.hpp"

#include <algorithm>

namespace biosrt {

std::vector<uint8_t> covered_pixels(int width, int height, std::span<const PictureRect> rects) {
    // The width is widened before the multiplication so that the product is not worked out in int.
    std::vector<uint8_t> covered(static_cast<std::size_t>(width) * height, 0);
    for (const PictureRect& rect : rects) {
        // Clipping example: x = -2 with width 5 gives right = 3 and a start at 0, so columns 0 to
        // 2 are covered. A rectangle wholly outside gives empty loops, and overlapping ones just
        // set the same byte again.
        const int right = std::min(width, rect.x + rect.width);
        const int bottom = std::min(height, rect.y + rect.height);
        for (int y = std::max(0, rect.y); y < bottom; ++y) {
            for (int x = std::max(0, rect.x); x < right; ++x) {
                covered[static_cast<std::size_t>(y) * width + x] = 1;
            }
        }
    }
    return covered;
}

bool covers_all(int width, int height, std::span<const PictureRect> rects) {
    const std::vector<uint8_t> covered = covered_pixels(width, height, rects);
    // all_of is true for an empty range, so a picture without pixels counts as wholly covered.
    return std::all_of(covered.begin(), covered.end(), [](uint8_t c) { return c != 0; });
}

}  // namespace biosrt
