// The window's nearest-neighbour widening of the HostScreen and the changed area that limits
// it: every window pixel shows the host pixel under its centre, and a partial fill writes
// exactly the window pixels of the changed host pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "backends/sdl/picture_scaler.hpp"

namespace biosrt {
namespace {

// Gives each index i an opaque grey of its own, for example 0x2A becomes 0xFF2A2A2A, so two pixels
// compare equal only when their host values are equal.
std::array<uint32_t, 256> identity_lookup() {
    std::array<uint32_t, 256> lookup{};
    for (uint32_t i = 0; i < 256; ++i) {
        lookup[i] = 0xFF000000u | i * 0x010101u;
    }
    return lookup;
}

// The value steps by 7 from column to column and, modulo 256, by 193 from row to row (320 * 7 + 1
// = 2241), so a fill that is off by one column or row shows a different colour. The screen lives
// on the heap because it is large for a stack frame.
std::unique_ptr<HostScreen> patterned_screen() {
    auto screen = std::make_unique<HostScreen>();
    for (int i = 0; i < kHostWidth * kHostHeight; ++i) {
        (*screen)[i] = static_cast<uint8_t>(i * 7 + i / kHostWidth);
    }
    return screen;
}

TEST(PictureScaler, EveryWindowPixelShowsTheHostPixelUnderItsCentre) {
    const auto screen = patterned_screen();
    const auto lookup = identity_lookup();
    // Whole factors, runs of 3 and 4 columns, of 1 and 2, past 4, and none for some columns.
    const int sizes[][2] = {{960, 720}, {320, 200},   {1000, 613},  {1280, 800},
                            {400, 250}, {1920, 1200}, {2000, 1250}, {7, 3}};
    for (const auto& [width, height] : sizes) {
        PictureScaler scaler;
        scaler.fit(width, height);
        std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
        // The whole screen has to map to the whole window even at 7 x 3, where most host columns
        // get no window pixel, or a border would stay unwritten.
        EXPECT_EQ(scaler.shown(kWholeScreen), (PictureArea{0, 0, width, height}));
        scaler.fill(*screen, lookup, kWholeScreen, reinterpret_cast<uint8_t*>(pixels.data()),
                    width * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The centre (x + 0.5, y + 0.5) lies in host pixel floor((x + 0.5) * 320 / w).
                const int hx = (2 * x + 1) * kHostWidth / (2 * width);
                // Doubling keeps the half-pixel centre in integers. At height 720, y = 3 gives
                // 1400 / 1440 = 0 and y = 4 gives 1800 / 1440 = 1, so host row 0 fills four window
                // rows while row 1 fills three.
                const int hy = (2 * y + 1) * kHostHeight / (2 * height);
                ASSERT_EQ(pixels[y * width + x], lookup[(*screen)[hy * kHostWidth + hx]])
                    << width << " x " << height << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(PictureScaler, APartialFillWritesTheWindowPixelsOfItsAreaOnly) {
    const auto screen = patterned_screen();
    const auto lookup = identity_lookup();
    PictureScaler scaler;
    scaler.fit(960, 720);
    const PictureArea host{48, 28, 224, 144};
    const PictureArea window = scaler.shown(host);
    // Across, the factor is 3: 48 * 3 = 144 and 224 * 3 = 672. Down it is 3.6: the first centre in
    // host row 28 is at y = 101 and the first in row 172 at y = 619, which leaves 518 rows.
    EXPECT_EQ(window, (PictureArea{144, 101, 672, 518}));
    // The filler's top byte is not 0xFF, so it equals no lookup colour and an untouched pixel
    // can't pass for a written one.
    std::vector<uint32_t> pixels(960 * 720, 0x12345678);
    // The destination is the area's own first pixel, while the pitch stays that of a full window
    // row.
    scaler.fill(*screen, lookup, host,
                reinterpret_cast<uint8_t*>(&pixels[window.y * 960 + window.x]), 960 * 4);
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 960; ++x) {
            const bool inside = x >= window.x && x < window.x + window.width && y >= window.y &&
                                y < window.y + window.height;
            const uint32_t expected =
                inside ? lookup[(*screen)[((2 * y + 1) * 200 / 1440) * kHostWidth + x / 3]]
                       : 0x12345678;
            ASSERT_EQ(pixels[y * 960 + x], expected) << "(" << x << ", " << y << ")";
        }
    }
}

// Areas a pixel wide, at the right edge, and of runs that end in short ones: a host pixel
// stored for several window columns at once never reaches past the area.
TEST(PictureScaler, AreasOfEveryRunLengthEndAtTheirLastWindowPixel) {
    const auto screen = patterned_screen();
    const auto lookup = identity_lookup();
    const struct {
        int width;
        int height;
        PictureArea host;
    } cases[] = {
        {960, 720, {319, 199, 1, 1}}, {1000, 613, {5, 3, 7, 4}},        {400, 250, {10, 3, 17, 5}},
        {400, 250, {318, 0, 2, 200}}, {1920, 1200, {300, 190, 20, 10}}, {2000, 1250, {0, 0, 3, 2}},
    };
    for (const auto& c : cases) {
        PictureScaler scaler;
        scaler.fit(c.width, c.height);
        const PictureArea window = scaler.shown(c.host);
        std::vector<uint32_t> pixels(static_cast<std::size_t>(c.width) * c.height, 0x12345678);
        scaler.fill(*screen, lookup, c.host,
                    reinterpret_cast<uint8_t*>(&pixels[window.y * c.width + window.x]),
                    c.width * 4);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const int hx = (2 * x + 1) * kHostWidth / (2 * c.width);
                const int hy = (2 * y + 1) * kHostHeight / (2 * c.height);
                // Decided from the host pixel and not from the rectangle shown() gave, so a
                // rectangle one column or row too wide or too narrow fails here too.
                const bool inside = hx >= c.host.x && hx < c.host.x + c.host.width &&
                                    hy >= c.host.y && hy < c.host.y + c.host.height;
                const uint32_t expected =
                    inside ? lookup[(*screen)[hy * kHostWidth + hx]] : 0x12345678;
                ASSERT_EQ(pixels[y * c.width + x], expected)
                    << c.width << " x " << c.height << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(PictureScaler, ChangedAreaIsTheSmallestRectangleAroundTheDifferences) {
    // Both screens start zeroed, so they differ only where the test writes.
    const auto before = std::make_unique<HostScreen>();
    auto screen = std::make_unique<HostScreen>();
    EXPECT_TRUE(changed_area(*screen, *before).empty());
    (*screen)[5 * kHostWidth + 300] = 1;
    EXPECT_EQ(changed_area(*screen, *before), (PictureArea{300, 5, 1, 1}));
    (*screen)[199 * kHostWidth + 0] = 2;
    // The earlier difference still counts: columns 0 to 300 make 301, rows 5 to 199 make 195.
    EXPECT_EQ(changed_area(*screen, *before), (PictureArea{0, 5, 301, 195}));
    // An empty area adds nothing; counting its origin would stretch the result to (0, 0).
    EXPECT_EQ(join({}, {1, 2, 3, 4}), (PictureArea{1, 2, 3, 4}));
    // The right edge is max(1 + 3, 10 + 1) = 11 and the bottom max(2 + 4, 0 + 1) = 6, measured
    // from the smallest corner (1, 0).
    EXPECT_EQ(join({1, 2, 3, 4}, {10, 0, 1, 1}), (PictureArea{1, 0, 10, 6}));
}

}  // namespace
}  // namespace biosrt
