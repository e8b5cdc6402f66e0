// Windows (edges that wrap past 255), scroll positions and line overrides.
#include <gtest/gtest.h>

#include <ostream>

#include "display/line_overrides.hpp"
#include "display_fixture.hpp"

namespace biosrt {
namespace {

using testing::DisplayFixture;

// The stored member holds left, top, right and bottom edges, where right is left + width and
// bottom is top + height, both modulo 256.
struct WindowCase {
    const char* name;
    uint8_t left, top, width, height;
    ScreenWindow stored;
};

// Member pointers let one test body serve both windows: window is the one the services must
// change, other the one they must leave alone.
struct WindowServices {
    const char* set;
    const char* get;
    ScreenWindow DisplayState::*window;
    ScreenWindow DisplayState::*other;
};

constexpr WindowServices kLayer2{"DISP_SET_LAYER2_WINDOW", "DISP_GET_LAYER2_WINDOW",
                                 &DisplayState::layer2_window, &DisplayState::sprite_window};
constexpr WindowServices kSprite{"DISP_SET_SPRITE_WINDOW", "DISP_GET_SPRITE_WINDOW",
                                 &DisplayState::sprite_window, &DisplayState::layer2_window};

void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.name;
}
void PrintTo(const WindowServices& s, std::ostream* out) {
    *out << s.set;
}

class WindowTest : public ::testing::TestWithParam<std::tuple<WindowServices, WindowCase>> {};

TEST_P(WindowTest, StoresEdgesModulo256AndReadsBackTheSize) {
    const auto& [services, c] = GetParam();
    DisplayFixture f;
    f.disp(services.set, {.bx = make_word(c.left, c.top), .cx = make_word(c.width, c.height)});
    EXPECT_EQ(f.display.*services.window, c.stored);
    // The fixture is new for each case, so the other window must still equal a default one; a
    // service writing to the wrong window fails here.
    EXPECT_EQ(f.display.*services.other, ScreenWindow{});

    // DX goes in as 0x7777, which no case has as its size, so a service that left DX alone would
    // fail the size check below.
    const Registers out = f.disp(services.get, {.dx = 0x7777});
    EXPECT_EQ(out.ax, make_word(c.left, c.top));
    // The size has to survive the wrap: for RightWraps the edges are 200 and 44, and 44 - 200
    // modulo 256 is 100 again.
    EXPECT_EQ(out.dx, make_word(c.width, c.height));
}

// RightWraps: 200 + 100 = 300, stored as 44. BottomWraps: 250 + 10 = 260, stored as 4.
// BothWrapToZero: both sums are exactly 256, stored as 0. Empty: a zero size leaves right equal to
// left and bottom equal to top.
const WindowCase kWindowCases[] = {
    {"Inside", 16, 8, 100, 50, {16, 8, 116, 58}},
    {"WholeScreenFromCxFFFF", 0, 0, 255, 255, {0, 0, 255, 255}},
    {"RightWraps", 200, 10, 100, 20, {200, 10, 44, 30}},
    {"BottomWraps", 10, 250, 20, 10, {10, 250, 30, 4}},
    {"BothWrapToZero", 128, 200, 128, 56, {128, 200, 0, 0}},
    {"Empty", 30, 40, 0, 0, {30, 40, 30, 40}},
};

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowTest,
    ::testing::Combine(::testing::Values(kLayer2, kSprite), ::testing::ValuesIn(kWindowCases)),
    [](const auto& info) {
        // This compares pointers, not text; it works because the parameter is a copy of kLayer2
        // and so holds the same pointer.
        return std::string(std::get<0>(info.param).set == kLayer2.set ? "Layer2" : "Sprite") +
               std::get<1>(info.param).name;
    });

TEST(ScrollTest, AlZeroIsLayer1AndAnyOtherValueLayer2) {
    DisplayFixture f;
    f.disp("DISP_SET_SCROLL", {.ax = 0, .bx = make_word(0x12, 0xF0)});
    f.disp("DISP_SET_SCROLL", {.ax = 7, .bx = make_word(0xFF, 0x01)});
    // Checked after both calls, so the layer 2 call must also have left layer 1's position alone.
    EXPECT_EQ(f.display.scroll[0], (ScrollPosition{0x12, 0xF0}));
    EXPECT_EQ(f.display.scroll[1], (ScrollPosition{0xFF, 0x01}));
    EXPECT_EQ(f.disp("DISP_GET_SCROLL", {.ax = 0}).ax, make_word(0x12, 0xF0));
    EXPECT_EQ(f.disp("DISP_GET_SCROLL", {.ax = 0x80}).ax, make_word(0xFF, 0x01));
}

TEST(ControlTest, AllSixteenBitsStoredAndReturned) {
    DisplayFixture f;
    f.disp("DISP_SET_CONTROL", {.bx = 0xFFC7});
    EXPECT_EQ(f.display.control, 0xFFC7);
    EXPECT_EQ(f.disp("DISP_GET_CONTROL", {}).ax, 0xFFC7);
}

struct OverrideCase {
    const char* name;
    uint8_t active, line;
    int changed_line;  // -1: no entry changes
};

void PrintTo(const OverrideCase& c, std::ostream* out) {
    *out << c.name;
}

class LineOverrideTest : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(LineOverrideTest, SetsOneLineOrIgnoresIt) {
    const OverrideCase& c = GetParam();
    DisplayState state;
    // Entry 7 starts filled, so ReplacesAnEntry has something to overwrite and the ignored lines
    // show that existing entries survive.
    state.line_overrides[7] = {1, 1, 2, 3, 4};
    auto expected = state.line_overrides;
    if (c.changed_line >= 0) {
        // The active byte is expected as given, not reduced to 0 or 1: LastLine keeps 0x80.
        expected[c.changed_line] = {c.active, 0x0010, 0xFFFF, 0x1234, 0x00FF};
    }
    set_line_override(state, c.active, c.line, 0x0010, 0xFFFF, 0x1234, 0x00FF);
    EXPECT_EQ(state.line_overrides, expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineOverrideTest,
                         ::testing::Values(OverrideCase{"FirstLine", 1, 0, 0},
                                           OverrideCase{"LastLine", 0x80, 143, 143},
                                           OverrideCase{"ReplacesAnEntry", 2, 7, 7},
                                           OverrideCase{"InactiveEntryStillStored", 0, 9, 9},
                                           OverrideCase{"Line144Ignored", 1, 144, -1},
                                           OverrideCase{"Line255ActiveIgnored", 1, 255, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineOverrideTest, Ax00FFClearsEveryEntry) {
    DisplayState state;
    for (LineOverride& entry : state.line_overrides) {
        entry = {1, 5, 6, 7, 8};
    }
    set_line_override(state, 0, 0xFF, 1, 2, 3, 4);
    EXPECT_EQ(state.line_overrides, DisplayState{}.line_overrides);
}

}  // namespace
}  // namespace biosrt
