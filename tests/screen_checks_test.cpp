// The comparison of an expect and its difference picture: differing pixels counted and marked
// in the two colours by parity, the rest dimmed, and the rectangles left out neither counted
// nor marked but hatched; the pixels a rectangle covers, clipped to the picture.
#include "app/screen_checks.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "app/picture_mask.hpp"

namespace biosrt {
namespace {

using Rects = std::vector<PictureRect>;

// A picture in which no two neighbours share a colour, and none is dim.
RgbImage patterned(int width, int height) {
    // Red differs by 10 between columns and green by 7 between rows. The values fit a byte up to
    // 16 columns and 24 rows; in a wider picture red would wrap, as 100 + 10 * 16 is 260.
    RgbImage picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.at(x, y) = {static_cast<uint8_t>(100 + 10 * x),
                                static_cast<uint8_t>(90 + 7 * y),
                                static_cast<uint8_t>(200 - 5 * (x + y))};
        }
    }
    return picture;
}

struct Point {
    int x;
    int y;
};

TEST(ScreenChecksTest, PixelsLeftOutAreNeitherCountedNorTheFirst) {
    // "First" means row by row from the top, so (3, 1) comes before (0, 4). In the corner case the
    // rectangle covers columns 6 and 7 of row 0 alone, which leaves (7, 1) as the one pixel
    // counted.
    const struct {
        const char* what;
        std::vector<Point> changed;
        Rects ignore;
        std::size_t pixels;
        Point first;
    } cases[] = {
        {"nothing changed", {}, {}, 0, {0, 0}},
        {"two pixels", {{3, 1}, {0, 4}}, {}, 2, {3, 1}},
        {"the first left out", {{3, 1}, {0, 4}}, {{2, 0, 2, 2}}, 1, {0, 4}},
        {"both left out", {{3, 1}, {0, 4}}, {{3, 1, 1, 1}, {0, 3, 4, 3}}, 0, {0, 0}},
        {"a rectangle beside them", {{3, 1}, {0, 4}}, {{4, 0, 4, 6}}, 2, {3, 1}},
        {"a rectangle reaching past the edge", {{7, 5}, {1, 1}}, {{6, 4, 50, 50}}, 1, {1, 1}},
        {"the corner", {{7, 0}, {6, 0}, {7, 1}}, {{6, 0, 2, 1}}, 1, {7, 1}},
    };
    const RgbImage expected = patterned(8, 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RgbImage actual = expected;
        for (const Point& p : c.changed) {
            // Red is at least 100 throughout the pattern, so this colour differs from the expected
            // one wherever it is put.
            actual.at(p.x, p.y) = {1, 2, 3};
        }
        const PictureDifference difference = compare_pictures(expected, actual, c.ignore);
        EXPECT_EQ(difference.pixels, c.pixels);
        // With no pixel counted there is no first one, so its place and colours are left
        // unchecked.
        if (c.pixels != 0) {
            EXPECT_EQ(difference.x, c.first.x);
            EXPECT_EQ(difference.y, c.first.y);
            EXPECT_EQ(difference.expected, expected.at(c.first.x, c.first.y));
            EXPECT_EQ(difference.actual, (Rgb{1, 2, 3}));
        }
    }
}

TEST(ScreenChecksTest, TheDifferencePictureMarksByParityDimsTheRestAndHatchesWhatIsLeftOut) {
    const RgbImage expected = patterned(12, 10);
    RgbImage actual = expected;
    // Two changed pixels of each parity outside the rectangle, two inside it.
    for (const Point& p :
         {Point{0, 0}, Point{1, 0}, Point{11, 9}, Point{10, 9}, Point{5, 5}, Point{6, 5}}) {
        // The pair inside the rectangle has the sums 10 and 11, neither a multiple of 4, so those
        // pixels must come out dimmed, with no mark and no hatch.
        actual.at(p.x, p.y) = {9, 9, 9};
    }
    const Rects ignore = {{4, 4, 4, 3}};
    const RgbImage diff = difference_picture(expected, actual, ignore);
    ASSERT_EQ(diff.width, 12);
    ASSERT_EQ(diff.height, 10);
    const std::vector<uint8_t> left_out = covered_pixels(12, 10, ignore);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            SCOPED_TRACE(::testing::Message() << x << ", " << y);
            const Rgb a = actual.at(x, y);
            // Dimming divides by 3 and rounds down, so no component exceeds 85.
            const Rgb dimmed{static_cast<uint8_t>(a.red / 3), static_cast<uint8_t>(a.green / 3),
                             static_cast<uint8_t>(a.blue / 3)};
            Rgb wanted = dimmed;
            // Being left out is decided before the colours are compared; the other way round,
            // changed pixels inside the rectangle would be marked. The hatch is one diagonal in
            // four: (4, 4) has the sum 8 and is hatched, (5, 4) is not.
            if (left_out[static_cast<std::size_t>(y) * 12 + x] != 0) {
                wanted = ((x + y) & 3) == 0 ? kIgnoredHatch : dimmed;
            } else if (a != expected.at(x, y)) {
                wanted = ((x + y) & 1) == 0 ? kDifferenceEven : kDifferenceOdd;
            }
            EXPECT_EQ(diff.at(x, y), wanted);
        }
    }
    EXPECT_EQ(diff.at(0, 0), kDifferenceEven);
    EXPECT_EQ(diff.at(1, 0), kDifferenceOdd);
    EXPECT_EQ(diff.at(4, 4), kIgnoredHatch);
    // Nothing dimmed reaches the colours that mark a difference, nor the hatching.
    for (const Rgb marked : {kDifferenceEven, kDifferenceOdd, kIgnoredHatch}) {
        // A component above 85 cannot come from dimming, so a mark cannot be mistaken for a dimmed
        // pixel.
        EXPECT_GT(std::max({marked.red, marked.green, marked.blue}), 255 / 3);
    }
}

TEST(ScreenChecksTest, RectanglesCoverTheirPixelsClippedToThePicture) {
    // The first rectangle would run to column 12 and row 11; clipped to 5 x 4, it keeps columns 3
    // and 4 of rows 2 and 3.
    const std::vector<uint8_t> covered = covered_pixels(5, 4, Rects{{3, 2, 10, 10}, {0, 0, 1, 1}});
    const std::vector<uint8_t> wanted = {
        1, 0, 0, 0, 0,  //
        0, 0, 0, 0, 0,  //
        0, 0, 0, 1, 1,  //
        0, 0, 0, 1, 1,  //
    };
    EXPECT_EQ(covered, wanted);
    // The two overlap in column 2, so coverage has to be judged by pixels, not by adding up areas.
    // In the next case row 3 of columns 3 and 4 stays bare.
    EXPECT_TRUE(covers_all(5, 4, Rects{{0, 0, 3, 4}, {2, 0, 300, 200}}));
    EXPECT_FALSE(covers_all(5, 4, Rects{{0, 0, 3, 4}, {3, 0, 2, 3}}));
    EXPECT_FALSE(covers_all(5, 4, Rects{}));
}

}  // namespace
}  // namespace biosrt
