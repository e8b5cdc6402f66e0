// Debug text: placement and limits in every layout, glyph pictures, and a text without its end
// that must not be read past the last column.
#include "extras/debug_text.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "extras/debug_font.hpp"

namespace biosrt {
namespace {

// Differs from both text colours, so background pixels count as written too.
constexpr uint8_t kUntouched = 0xEE;
constexpr uint8_t kForeground = 0x07;
constexpr uint8_t kBackground = 0x09;

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;  // inclusive
    int bottom = 0;
    int pixels = 0;
    bool operator==(const Box&) const = default;
};

// Lets a failed comparison print the rectangle and the pixel count instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom
               << ") " << box.pixels << " px";
}

class DebugTextTest : public ::testing::Test {
  protected:
    DebugTextTest() { screen.fill(kUntouched); }

    void print(uint16_t layout, uint16_t column, uint16_t line, const char* text) {
        debug_print(screen, layout, column, line, text, kForeground, kBackground);
    }

    // The box around every written pixel; pixels 0 when nothing was written.
    Box written() const {
        // Starts inside out, with left and top beyond the screen and right and bottom at -1, so
        // the first written pixel sets all four sides.
        Box box{kHostWidth, kHostHeight, -1, -1, 0};
        for (int y = 0; y < kHostHeight; ++y) {
            for (int x = 0; x < kHostWidth; ++x) {
                if (screen[y * kHostWidth + x] != kUntouched) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x);
                    box.bottom = std::max(box.bottom, y);
                    ++box.pixels;
                }
            }
        }
        // An untouched screen gives the all-zero box, which is what `{}` means in the table of
        // placements.
        return box.pixels == 0 ? Box{} : box;
    }

    // A 6 x 6 area as rows of '#' (foreground), '.' (background) and ' ' (untouched).
    std::vector<std::string> picture(int left, int top) const {
        std::vector<std::string> rows;
        for (int y = top; y < top + 6; ++y) {
            std::string row;
            for (int x = left; x < left + 6; ++x) {
                const uint8_t pixel = screen[y * kHostWidth + x];
                row += pixel == kForeground ? '#' : pixel == kBackground ? '.' : ' ';
            }
            rows.push_back(row);
        }
        return rows;
    }

    HostScreen screen{};
};

// `expected` holds the inclusive corners and the pixel count, 36 for each whole 6 x 6 cell.
struct PlacementCase {
    const char* name;
    uint16_t layout;
    uint16_t column;
    uint16_t line;
    const char* text;
    Box expected;
};

const PlacementCase kPlacements[] = {
    {"upright_first_cell", 0, 0, 0, "A", {0, 1, 5, 6, 36}},
    {"upright_five_at_column_50_keeps_three", 0, 50, 0, "ABCDE", {300, 1, 317, 6, 108}},
    {"upright_last_column_upper_line", 0, 52, 3, "AB", {312, 19, 317, 24, 36}},
    {"upright_line_4_below_the_border", 0, 0, 4, "A", {0, 177, 5, 182, 36}},
    {"upright_line_7_loses_its_sixth_row", 0, 1, 7, "AB", {6, 195, 17, 199, 60}},
    {"upright_line_8_draws_nothing", 0, 0, 8, "A", {}},
    {"upright_column_53_draws_nothing", 0, 53, 0, "A", {}},
    {"upright_column_ffff_draws_nothing", 0, 0xFFFF, 0, "A", {}},
    {"upright_limit_is_not_the_turned_one", 0, 0, 27, "A", {}},
    {"turned_first_cell", 1, 0, 0, "A", {1, 192, 6, 197, 36}},
    {"turned_line_14_right_of_the_border", 1, 0, 14, "A", {236, 192, 241, 197, 36}},
    {"turned_text_runs_upward_to_column_32", 1, 31, 13, "ABC", {79, 0, 84, 11, 72}},
    {"turned_last_cell", 1, 32, 27, "AB", {314, 0, 319, 5, 36}},
    {"turned_column_33_draws_nothing", 1, 33, 0, "A", {}},
    {"turned_line_28_draws_nothing", 1, 0, 28, "A", {}},
    {"panels_layout_2_draw_nothing", 2, 0, 0, "A", {}},
    {"panels_layout_3_draw_nothing", 3, 0, 0, "A", {}},
    {"empty_text_draws_nothing", 0, 0, 0, "", {}},
    {"null_text_draws_nothing", 0, 0, 0, nullptr, {}},
};

class DebugTextPlacement : public DebugTextTest,
                           public ::testing::WithParamInterface<PlacementCase> {};

// The box alone could hide gaps; with the pixel count equal to its area, every pixel inside it was
// written.
TEST_P(DebugTextPlacement, WritesExactlyTheCellsInTheGrid) {
    const PlacementCase& c = GetParam();
    print(c.layout, c.column, c.line, c.text);
    EXPECT_EQ(written(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DebugTextPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

// The last column and the last row are background, and they keep neighbouring letters and lines
// apart.
const std::vector<std::string> kCapitalA = {
    "..#...", ".#.#..", "#...#.", "#####.", "#...#.", "......",
};

// Bit 7 of a code is ignored: C1h shows as 41h, 'A', and E1h as 61h, 'a', which has the picture of
// the capital. Each text is printed over the one before, which works because a cell is written
// whole.
TEST_F(DebugTextTest, SmallLettersAndHighCodesShowAsTheirCapital) {
    for (const char* text : {"A", "a", "\xC1", "\xE1"}) {
        print(0, 0, 0, text);
        EXPECT_EQ(picture(0, 1), kCapitalA) << "code " << +static_cast<uint8_t>(text[0]);
    }
}

TEST_F(DebugTextTest, SignsAndBlanksAsTabled) {
    // Four cells at x = 0, 6, 12 and 18. 94h shows the sign of 14h, and FFh is blank like 7Fh.
    print(0, 0, 0, "\x1B\x94 \xFF");
    EXPECT_EQ(picture(0, 1), (std::vector<std::string>{"...#..", "...#..", ".#.#..", "####..",
                                                       ".#....", "......"}));
    EXPECT_EQ(picture(6, 1), (std::vector<std::string>{"#####.", "#####.", "#####.", "#####.",
                                                       "#####.", "......"}));
    const std::vector<std::string> blank(6, "......");
    EXPECT_EQ(picture(12, 1), blank);
    EXPECT_EQ(picture(18, 1), blank);
}

// The upright stroke of the L ends up as the bottom row and its foot as the right-hand stroke. The
// blank column moves to the top and the blank row to the right.
TEST_F(DebugTextTest, TurnedGlyphLiesAQuarterTurnCounterClockwise) {
    print(1, 0, 0, "L");
    EXPECT_EQ(picture(1, 192), (std::vector<std::string>{"......", "....#.", "....#.", "....#.",
                                                         "....#.", "#####."}));
}

// A space is drawn as a cell of background, so it erases the letter under it and leaves the cells
// on both sides alone.
TEST_F(DebugTextTest, LaterTextOverwritesCellByCell) {
    print(0, 0, 0, "AAA");
    print(0, 1, 0, " ");
    EXPECT_EQ(picture(0, 1), kCapitalA);
    EXPECT_EQ(picture(6, 1), std::vector<std::string>(6, "......"));
    EXPECT_EQ(picture(12, 1), kCapitalA);
}

TEST(DebugFont, EveryGlyphKeepsItsBlankColumnAndRow) {
    const DebugGlyph blank = {0x03, 0x03, 0x03, 0x03, 0x03, 0x00};
    int blanks = 0;
    for (int code = 0; code < kDebugGlyphCount; ++code) {
        const DebugGlyph& glyph = debug_glyph(static_cast<uint8_t>(code));
        EXPECT_EQ(glyph[5], 0) << code;
        for (uint8_t row : glyph) {
            EXPECT_EQ(row & 0x04, 0) << code;
        }
        blanks += glyph == blank;
        // Compares addresses: codes 80h apart have to share one glyph, not merely equal ones.
        EXPECT_EQ(&debug_glyph(static_cast<uint8_t>(code + 0x80)), &glyph) << code;
    }
    // 20h, 00h-13h, 15h-1Ah, 1Ch-1Fh, 40h, 60h, 7Eh and 7Fh.
    EXPECT_EQ(blanks, 1 + 20 + 6 + 4 + 4);
    // Small letters have entries of their own, 20h above the capitals, and these must hold the
    // same picture.
    for (int code = 'a'; code <= 'z'; ++code) {
        EXPECT_EQ(debug_glyph(static_cast<uint8_t>(code)),
                  debug_glyph(static_cast<uint8_t>(code - 0x20)));
    }
    EXPECT_EQ(debug_glyph('0'), (DebugGlyph{0x73, 0x8B, 0x8B, 0x8B, 0x73, 0x00}));
    EXPECT_EQ(debug_glyph('$'), (DebugGlyph{0x7B, 0xA3, 0x73, 0x2B, 0xF3, 0x00}));
    EXPECT_EQ(debug_glyph('}'), (DebugGlyph{0x73, 0x13, 0x0B, 0x13, 0x73, 0x00}));
}

// A text that ends right before an inaccessible page: reading one byte too many faults.
class UnendedText : public DebugTextTest {
  protected:
    void SetUp() override {
        // Protection works on whole pages, so the size is asked of the system instead of assumed.
        page_ = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        void* area =
            ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(area, MAP_FAILED);
        // Stored only after the mapping succeeded. Should the protection below fail, TearDown can
        // still release the area.
        area_ = static_cast<char*>(area);
        // Only the second page is closed; the text sits at the end of the first.
        ASSERT_EQ(::mprotect(area_ + page_, page_, PROT_NONE), 0);
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when there may be nothing to unmap.
        if (area_ != nullptr) {
            ::munmap(area_, 2 * page_);
        }
    }
    // `length` bytes of 'W' with no 00h after them.
    const char* text(std::size_t length) {
        // With length 0 this is the first address of the closed page, so reading even one byte
        // faults.
        char* start = area_ + page_ - length;
        std::memset(start, 'W', length);
        return start;
    }

    std::size_t page_ = 0;
    char* area_ = nullptr;
};

// The screen is not cleared between the prints and the texts do not overlap, so the counts add up:
// 3 cells, 3 more, then 53. Each text ends exactly at the last column of its layout: 50 to 52
// upright, 30 to 32 turned, and a full upright line.
TEST_F(UnendedText, IsReadNoFurtherThanTheLastColumn) {
    print(0, 50, 0, text(3));
    EXPECT_EQ(written().pixels, 3 * 36);
    print(1, 30, 14, text(3));
    EXPECT_EQ(written().pixels, 6 * 36);
    print(0, 0, 3, text(kUprightColumns));
    EXPECT_EQ(written().pixels, (6 + 53) * 36);
    // Outside the grid not even the first byte is read.
    print(0, kUprightColumns, 0, text(0));
    // Here the line is outside the grid rather than the column; the unchanged count shows that
    // nothing was drawn.
    print(1, 0, kTurnedLines, text(0));
    EXPECT_EQ(written().pixels, (6 + 53) * 36);
}

}  // namespace
}  // namespace biosrt
