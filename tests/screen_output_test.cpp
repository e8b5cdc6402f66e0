// Screen output in the four layouts and both pixel forms, the screen frames, the layout
// setting with its key maps, and the orientation services.
#include <gtest/gtest.h>

#include <vector>

#include "param_names.hpp"
#include "render/picture_area.hpp"
#include "render/screen_output.hpp"
#include "runtime_fixture.hpp"

namespace biosrt {
namespace {

using testing::RuntimeFixture;

// Draws a test picture through output_frame and compares the whole host screen with one built here
// by separate placement arithmetic, so a pixel too many fails just like a missing one.
// ScreenOutput carries two things from call to call: the layout word, which is twice the layout
// number, and the phase that picks the columns layout 1 leaves out. The later tests go through a
// runtime, where setting a layout must store it, load a key map and replace the screen with an
// empty frame, and where the orientation services must reach the same state from register values.
constexpr uint8_t kUntouched = 0xEE;
constexpr int kColumns = 224;
constexpr int kRows = 144;

using Form = PixelForm;

// A picture in which neighbouring pixels differ, with both flag bits set in the 2bpp form
// and a flag byte that must never be read in the 4bpp form.
FrameBuffer test_picture(Form form) {
    FrameBuffer frame;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Wraps at 256. Columns and rows step by different amounts, so a shift by one pixel or
            // a swap of the axes changes the value and shows in the comparison.
            const auto value = static_cast<uint8_t>(c * 5 + r * 3);
            if (form == Form::k2bpp) {
                *frame.pixel_2bpp(8 + c, 8 + r) = static_cast<uint8_t>(value | 0xC0);
            } else {
                uint8_t* pixel = frame.pixel_4bpp(8 + c, 8 + r);
                pixel[0] = value;
                pixel[1] = 0xC0;
            }
        }
    }
    return frame;
}

uint8_t expected_index(Form form, int c, int r) {
    // Repeats the formula of test_picture and must change together with it. For c 10 and r 4 the
    // value is 3Eh: the 2bpp form stores it as FEh, and the output must drop both flag bits and
    // add 40h, giving 7Eh. The 4bpp form shows 3Eh unchanged.
    const auto value = static_cast<uint8_t>(c * 5 + r * 3);
    return form == Form::k2bpp ? static_cast<uint8_t>((value & 0x3F) | 0x40) : value;
}

// Makes no range check, so callers must stay on the screen; the largest coordinates used here are
// x 312 and y 199.
void put(HostScreen& screen, int x, int y, uint8_t value) {
    screen[y * kHostWidth + x] = value;
}

// The screen the placement rules give, over a screen of kUntouched; `dropped` is the column
// residue (c AND 7) that layout 1 leaves out.
HostScreen expected_screen(Form form, int layout, int dropped) {
    HostScreen screen;
    screen.fill(kUntouched);
    std::vector<int> shown;  // layout 1: shown columns, highest first
    for (int c = kColumns - 1; c >= 0; --c) {
        // A dropped value of -1 leaves nothing out, because c & 7 lies between 0 and 7. A value in
        // that range removes 28 of the 224 columns, and the other 196 fill screen rows 2 to 197.
        if ((c & 7) != dropped) {
            shown.push_back(c);
        }
    }
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            const uint8_t value = expected_index(form, c, r);
            if (layout == 0) {
                put(screen, 48 + c, 28 + r, value);
            } else if (layout == 1) {
                // The position in the list gives the row, so the columns close up over a gap. With
                // dropped 2, column 219 is entry 4 on row 6, column 218 is absent, and column 217
                // is entry 5 on row 7.
                for (std::size_t k = 0; k < shown.size(); ++k) {
                    if (shown[k] == c) {
                        put(screen, 88 + r, 2 + static_cast<int>(k), value);
                    }
                }
            } else {
                // The two tests are not alternatives: columns 80 to 143 appear on both panels.
                // Column 100 goes to row 179 on the left and to row 43 on the right.
                if (c >= 80) {
                    put(screen, 8 + r, 279 - c, value);
                }
                if (c <= 143) {
                    put(screen, 168 + r, 143 - c, value);
                }
            }
        }
    }
    return screen;
}

// The pixel form is a template argument of output_frame, so a form known only at run time has to
// be turned into one of two calls.
void output(Form form, ScreenOutput& out, const FrameBuffer& frame, HostScreen& screen) {
    if (form == Form::k2bpp) {
        output_frame<PixelForm::k2bpp>(out, frame, screen);
    } else {
        output_frame<PixelForm::k4bpp>(out, frame, screen);
    }
}

// The layout is the number before doubling; shows_as is the layout whose placement the output must
// match, which differs for numbers above 2.
struct PlacementCase {
    Form form;
    uint16_t layout;
    int shows_as;
};

// The printers of PlacementCase and DropCase both use this to name the form when a case fails.
std::ostream& operator<<(std::ostream& os, Form form) {
    return os << (form == Form::k2bpp ? "2bpp" : "4bpp");
}
std::ostream& operator<<(std::ostream& os, const PlacementCase& p) {
    return os << p.form << " layout " << p.layout;
}

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, WritesExactlyThePictureAreas) {
    const PlacementCase& p = GetParam();
    const FrameBuffer frame = test_picture(p.form);
    ScreenOutput out;
    out.layout_word = static_cast<uint16_t>(p.layout * 2);
    HostScreen screen;
    screen.fill(kUntouched);
    output(p.form, out, frame, screen);
    // No column is dropped, since these cases place the picture as layout 0 or 2. The whole screen
    // is compared, so the margins must still hold the fill value.
    EXPECT_EQ(screen, expected_screen(p.form, p.shows_as, -1));
    EXPECT_EQ(out.column_drop_phase, 6) << "only layout 1 moves the phase";
}

// Only bits 1 and 2 of the doubled word choose the placement. Layout 4 gives word 8, whose two
// bits are clear, so it shows as 0; layout 7 gives 14, with both bits set, which is layout 3 and
// places the picture as 2 does.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PlacementTest,
    ::testing::Values(PlacementCase{Form::k2bpp, 0, 0}, PlacementCase{Form::k4bpp, 0, 0},
                      PlacementCase{Form::k2bpp, 2, 2}, PlacementCase{Form::k4bpp, 2, 2},
                      PlacementCase{Form::k2bpp, 3, 2}, PlacementCase{Form::k4bpp, 3, 2},
                      PlacementCase{Form::k2bpp, 4, 0}, PlacementCase{Form::k4bpp, 7, 2}),
    [](const auto& info) {
        const auto& c = info.param;
        return testing::case_name(c.form == Form::k2bpp ? "2bpp" : "4bpp", "Layout", c.layout);
    });

TEST(PictureAreaTest, TheAreasOfEachLayoutAreWhereItsOutputWrites) {
    // 2bpp pixels show as 40h-7Fh, never as the untouched mark.
    const FrameBuffer frame = test_picture(Form::k2bpp);
    for (uint16_t layout = 0; layout < 4; ++layout) {
        SCOPED_TRACE(layout);
        ScreenOutput out;
        out.layout_word = static_cast<uint16_t>(layout * 2);
        HostScreen written;
        written.fill(kUntouched);
        // Two outputs, so that layout 1 has left out each of its two columns once.
        output(Form::k2bpp, out, frame, written);
        output(Form::k2bpp, out, frame, written);
        // Starts at zero and gets a 1 for each pixel in an area; overlapping areas would go
        // unnoticed.
        HostScreen inside{};
        for (const HostRect& area : picture_areas(layout)) {
            for (int y = area.y; y < area.y + area.height; ++y) {
                for (int x = area.x; x < area.x + area.width; ++x) {
                    inside[y * kHostWidth + x] = 1;
                }
            }
        }
        for (std::size_t i = 0; i < written.size(); ++i) {
            // Checks both directions: a write outside the areas and an area pixel never written
            // both fail. ASSERT stops at the first wrong pixel instead of reporting thousands.
            ASSERT_EQ(written[i] != kUntouched, inside[i] == 1)
                << "at " << i % kHostWidth << ", " << i / kHostWidth;
        }
    }
}

// The column residues left out by the first and second output of a fresh ScreenOutput. The phases
// are the values after those outputs, as the phase moves from 6 to 3 and back.
struct DropCase {
    Form form;
    int first_dropped;   // phase 3
    int second_dropped;  // phase 6
};

std::ostream& operator<<(std::ostream& os, const DropCase& p) {
    return os << p.form;
}

class ColumnDropTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(ColumnDropTest, AlternatesTheDroppedColumnFromOutputToOutput) {
    const DropCase& p = GetParam();
    const FrameBuffer frame = test_picture(p.form);
    ScreenOutput out;
    out.layout_word = 2;
    // The third output must repeat the first, which shows a cycle of two.
    const int expected_drops[] = {p.first_dropped, p.second_dropped, p.first_dropped};
    const uint8_t expected_phases[] = {3, 6, 3};
    for (int n = 0; n < 3; ++n) {
        // A new screen for each output keeps pixels of the previous one from hiding a missing
        // write.
        HostScreen screen;
        screen.fill(kUntouched);
        output(p.form, out, frame, screen);
        EXPECT_EQ(out.column_drop_phase, expected_phases[n]);
        EXPECT_EQ(screen, expected_screen(p.form, 1, expected_drops[n])) << "output " << n;
    }
}

TEST_P(ColumnDropTest, LayoutChangeDoesNotRestartThePhase) {
    const DropCase& p = GetParam();
    const FrameBuffer frame = test_picture(p.form);
    ScreenOutput out;
    HostScreen screen;
    out.layout_word = 2;
    output(p.form, out, frame, screen);
    // The output in layout 0 must leave the phase at 3. The third output then drops the second
    // residue; a restarted phase would drop the first again, for 2bpp 2 instead of 5.
    out.layout_word = 0;
    output(p.form, out, frame, screen);
    out.layout_word = 2;
    // Clears away both earlier pictures, which the comparison with a single layout 1 picture would
    // otherwise meet.
    screen.fill(kUntouched);
    output(p.form, out, frame, screen);
    EXPECT_EQ(screen, expected_screen(p.form, 1, p.second_dropped));
}

INSTANTIATE_TEST_SUITE_P(BothForms, ColumnDropTest,
                         ::testing::Values(DropCase{Form::k2bpp, 2, 5},
                                           DropCase{Form::k4bpp, 6, 2}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return testing::case_name(c.form == Form::k2bpp ? "2bpp" : "4bpp");
                         });

// Outline of a rectangle in 0Fh; an open edge is left out.
void outline(HostScreen& screen, int left, int top, int right, int bottom, bool top_edge,
             bool bottom_edge) {
    for (int x = left; x <= right; ++x) {
        if (top_edge) {
            put(screen, x, top, kBorderColour);
        }
        if (bottom_edge) {
            put(screen, x, bottom, kBorderColour);
        }
    }
    // A drawn edge already covers its corners, so the sides start or stop one row short of it; at
    // an open edge they run to the last row. The left panel's sides cover rows 56 to 199.
    for (int y = top + (top_edge ? 1 : 0); y <= bottom - (bottom_edge ? 1 : 0); ++y) {
        put(screen, left, y, kBorderColour);
        put(screen, right, y, kBorderColour);
    }
}

HostScreen expected_frame(int layout) {
    // Zero everywhere but the outline, which lies one pixel outside the picture. The two panels
    // have an open edge where the picture itself reaches screen row 199 or row 0.
    HostScreen screen{};
    if (layout == 0) {
        outline(screen, 47, 27, 272, 172, true, true);
    } else if (layout == 1) {
        outline(screen, 87, 1, 232, 198, true, true);
    } else {
        outline(screen, 7, 55, 152, 199, true, false);
        outline(screen, 167, 0, 312, 144, false, true);
    }
    return screen;
}

struct LayoutCase {
    uint16_t layout;
    uint16_t reported;
    const KeyMap* default_map;
};

std::ostream& operator<<(std::ostream& os, const LayoutCase& p) {
    return os << "layout " << p.layout;
}

class SetLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SetLayoutTest, StoresTheLayoutLoadsTheDefaultMapAndDrawsTheFrame) {
    const LayoutCase& p = GetParam();
    RuntimeFixture f;
    Runtime& rt = f.runtime;
    // Any pixel that the layout change fails to clear keeps this value and breaks the comparison.
    f.pc.screen.fill(kUntouched);
    set_output_layout(rt.screen_output, rt.keyboard, f.pc.screen, p.layout, nullptr);
    EXPECT_EQ(get_output_layout(rt.screen_output), p.reported);
    EXPECT_EQ(f.pc.screen, expected_frame(p.reported));
    EXPECT_EQ(rt.keyboard.active_key_map(), *p.default_map);
}

// Layout 4 is stored as 8: not zero, so the vertical map, yet bits 1 and 2 are clear, so layout 0.
// Layout 8000h doubles to 10000h, which is 0 in 16 bits, so both map and layout are those of 0.
INSTANTIATE_TEST_SUITE_P(
    Numbers, SetLayoutTest,
    ::testing::Values(LayoutCase{0, 0, &kHorizontalKeyMap}, LayoutCase{1, 1, &kVerticalKeyMap},
                      LayoutCase{2, 2, &kVerticalKeyMap}, LayoutCase{3, 3, &kVerticalKeyMap},
                      // The map follows the whole stored word, the layout only its bits 1-2.
                      LayoutCase{4, 0, &kVerticalKeyMap},
                      LayoutCase{0x8000, 0, &kHorizontalKeyMap}),
    [](const auto& info) {
        const auto& c = info.param;
        return testing::case_name("Layout", testing::hex(c.layout));
    });

TEST(OutputLayoutTest, TakesTheClientsCodesButKeepsTheQuitKey) {
    RuntimeFixture f;
    Runtime& rt = f.runtime;
    // The last code has bit 7 set on purpose: it must be stored as 15h in the first half of the
    // map and as 95h in the second.
    const uint8_t codes[11] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x95};
    set_output_layout(rt.screen_output, rt.keyboard, f.pc.screen, 1, codes);
    const KeyMap& map = rt.keyboard.active_key_map();
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(map[i], codes[i] & 0x7F);
        EXPECT_EQ(map[i + 12], (codes[i] & 0x7F) | 0x80);
    }
    // The client's eleven codes fill entries 0 to 10 and 12 to 22; entries 11 and 23 between them
    // are not the client's to change.
    EXPECT_EQ(map[11], 0x01);
    EXPECT_EQ(map[23], 0x81);
    EXPECT_EQ(map[24], 0x00);
}

TEST(OutputLayoutTest, NewFrameStaysUntilTheNextOutput) {
    RuntimeFixture f;
    Runtime& rt = f.runtime;
    const FrameBuffer frame = test_picture(Form::k2bpp);
    // Puts a layout 0 picture on the screen first, so that the comparison proves it is gone after
    // the change.
    output_frame<PixelForm::k2bpp>(rt.screen_output, frame, f.pc.screen);
    set_output_layout(rt.screen_output, rt.keyboard, f.pc.screen, 1, nullptr);
    EXPECT_EQ(f.pc.screen, expected_frame(1)) << "the picture area is cleared at once";
}

struct OrientationCase {
    uint16_t bx;
    uint16_t layout;
    uint16_t reported;
};

std::ostream& operator<<(std::ostream& os, const OrientationCase& p) {
    return os << "BX " << std::hex << p.bx;
}

class OrientationTest : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(OrientationTest, SelectsHorizontalOnlyForFour) {
    const OrientationCase& p = GetParam();
    RuntimeFixture f;
    Runtime& rt = f.runtime;
    // Starts from layout 3, which no case expects, so a call that did nothing would fail for each
    // code.
    set_output_layout(rt.screen_output, rt.keyboard, f.pc.screen, 3, nullptr);

    // The registers hold distinct values, so the equality below catches a changed or swapped one.
    const Registers set{0x1D00, p.bx, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777};
    EXPECT_EQ(f.call(rt.display_group, set), set) << "no result";
    EXPECT_EQ(get_output_layout(rt.screen_output), p.layout);
    EXPECT_EQ(rt.keyboard.active_key_map(), p.layout == 0 ? kHorizontalKeyMap : kVerticalKeyMap);
    EXPECT_EQ(f.pc.screen, expected_frame(p.layout));

    Registers get = set;
    get.ax = 0x1E00;
    get.dx = 9;
    const Registers result = f.call(rt.display_group, get);
    EXPECT_EQ(result.ax, p.reported);
    EXPECT_EQ(result.dx, 9);
}

// Code 0104h still selects horizontal, so the high byte of BX does not count. The other codes give
// layout 1, even with a two-panel layout set before.
INSTANTIATE_TEST_SUITE_P(Codes, OrientationTest,
                         ::testing::Values(OrientationCase{4, 0, 4}, OrientationCase{2, 1, 2},
                                           OrientationCase{0, 1, 2}, OrientationCase{6, 1, 2},
                                           OrientationCase{0x0104, 0, 4},
                                           OrientationCase{0xFFF9, 1, 2}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return testing::case_name("Code", testing::hex(c.bx));
                         });

// The get service has two answers only, 4 for layout 0 and 2 for the others, so its result cannot
// tell layouts 1, 2 and 3 apart.
TEST(OrientationServiceTest, TwoPanelLayoutsReportVertical) {
    RuntimeFixture f;
    Runtime& rt = f.runtime;
    const Registers get{0x1E00, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(f.call(rt.display_group, get).ax, 4) << "a fresh runtime is horizontal";
    for (const uint16_t layout : {2, 3}) {
        set_output_layout(rt.screen_output, rt.keyboard, f.pc.screen, layout, nullptr);
        EXPECT_EQ(f.call(rt.display_group, get).ax, 2);
    }
}

}  // namespace
}  // namespace biosrt
