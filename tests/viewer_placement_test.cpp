// The state viewer's place beside the program's window: a table of desktops and windows, from
// room on the right to no room anywhere.
#include <gtest/gtest.h>

#include "backends/viewer_placement.hpp"

namespace biosrt {
namespace {

// One case of the table below: the first rectangle and the viewer's wanted size go in, and
// `expected` must come back exactly, as x, y, width and height.
struct PlaceCase {
    const char* name;
    ScreenRect window;
    int width;
    int height;
    ScreenRect expected;
};

constexpr ScreenRect kDesktop{0, 0, 1920, 1080};

// With the gap of 8 the test passes, a window ending at 960 puts the viewer at 968. Where the
// width does not fit, the size shrinks in proportion: right of 1320 there are 600 pixels, so
// 800x600 becomes 600x450. A window from 400 to 1520 leaves 392 on either side, less than half of
// 800, so the viewer docks at 672 + 8 = 680.
const PlaceCase kCases[] = {
    {"RightWhereThereIsRoom", {0, 0, 960, 600}, 900, 700, {968, 0, 900, 700}},
    {"LeftWhenOnlyThatSideHasRoom", {1000, 100, 900, 600}, 900, 700, {92, 100, 900, 700}},
    {"ScaledDownOnTheRoomierSide", {0, 50, 1312, 600}, 800, 600, {1320, 50, 600, 450}},
    {"ScaledDownOnTheLeftWhenItIsRoomier", {1420, 0, 500, 600}, 1600, 800, {0, 0, 1412, 706}},
    {"DockedBelowWhereNeitherSideKeepsHalf", {400, 0, 1120, 672}, 800, 400, {400, 680, 800, 400}},
    {"DockedAboveWhenThatIsRoomier", {400, 480, 1120, 600}, 800, 400, {400, 72, 800, 400}},
    {"OverTheWindowOnlyWhereNothingFits", {0, 0, 1920, 1080}, 900, 700, {1020, 0, 900, 700}},
    {"KeptOnTheDesktopVertically", {0, 900, 960, 100}, 900, 700, {968, 380, 900, 700}},
    {"NeverLargerThanTheDesktop", {-8, 0, 0, 0}, 3840, 1080, {0, 0, 1920, 540}},
};

class PlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceTest, NeverCoversTheWindowWhereItCanBeBeside) {
    const PlaceCase& c = GetParam();
    const ScreenRect place = place_state_viewer(kDesktop, c.window, c.width, c.height, 8);
    EXPECT_EQ(place, c.expected) << place.x << "," << place.y << " " << place.w << "x" << place.h;
}

// The case's name becomes part of the test's name, so each must be unique and without blanks.
INSTANTIATE_TEST_SUITE_P(Places, PlaceTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace biosrt
