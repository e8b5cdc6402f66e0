// The colour routines in every ColourMode, the shade services and the shade RGB table.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

#include "display/colour_services.hpp"
#include "display_fixture.hpp"

namespace biosrt {
namespace {

using testing::DisplayFixture;

// The stored mode and the one read back are separate because they can differ: with colour_model 0,
// a mode of 3 stays stored while get_colour_mode gives 0.
struct ModeCase {
    const char* name;
    uint16_t colour_model;
    uint16_t mode_before;
    uint16_t request;
    uint16_t stored;     // colour_mode afterwards
    uint16_t read_back;  // get_colour_mode afterwards
};

void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.name;
}

class ColourModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ColourModeTest, SetThenGet) {
    const ModeCase& c = GetParam();
    DisplayState state;
    state.colour_model = c.colour_model;
    // Written straight into the state, since set_colour_mode would refuse some of these starting
    // points, such as mode 3 on a mono model.
    state.colour_mode = c.mode_before;
    set_colour_mode(state, c.request);
    EXPECT_EQ(state.colour_mode, c.stored);
    EXPECT_EQ(get_colour_mode(state), c.read_back);
}

// A request is taken when the model is non-zero and the mode is at most 3; otherwise the old mode
// stays. 0x8000 shows that the whole model word is tested, not just its low bits.
INSTANTIATE_TEST_SUITE_P(Modes, ColourModeTest,
                         ::testing::Values(ModeCase{"Mode0", 1, 3, 0, 0, 0},
                                           ModeCase{"Mode1", 1, 0, 1, 1, 1},
                                           ModeCase{"Mode2", 1, 0, 2, 2, 2},
                                           ModeCase{"Mode3", 1, 0, 3, 3, 3},
                                           ModeCase{"MonoModelIgnoresRequest", 0, 0, 2, 0, 0},
                                           ModeCase{"MonoModelReadsZero", 0, 3, 1, 3, 0},
                                           ModeCase{"AnyNonZeroModelChooses", 0x8000, 0, 3, 3, 3},
                                           ModeCase{"Above3Ignored", 1, 2, 4, 2, 2},
                                           ModeCase{"FFFFIgnored", 1, 1, 0xFFFF, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Names the palette table a case is expected to write; kNone means the state must not change at
// all.
enum class Table { kNone, k2bpp, k4bpp };

struct PaletteCase {
    const char* name;
    uint16_t colour_mode;
    uint16_t palette, colour, rgb12;
    Table table;
    int entry;
    RgbEntry stored;     // the entry afterwards; its spare byte was 0x55 before
    uint16_t read_back;  // get_palette_colour with the same palette and colour
};

void PrintTo(const PaletteCase& c, std::ostream* out) {
    *out << c.name;
}

class PaletteColourTest : public ::testing::TestWithParam<PaletteCase> {};

// Every entry of both tables starts as a colour no case writes, so a stray write shows.
TEST_P(PaletteColourTest, SetWritesOneEntryAndGetReadsItBack) {
    const PaletteCase& c = GetParam();
    DisplayState state;
    // Stored intensities are a nibble times 4, so 1, 2 and 3 can't come from a set.
    state.rgb_2bpp.fill({1, 2, 3, 0x55});
    state.rgb_4bpp.fill({1, 2, 3, 0x55});
    state.colour_mode = c.colour_mode;
    // The copy is made before the set and changed in one entry at most, so comparing whole states
    // also catches a write to the other table or to the spare byte.
    DisplayState expected = state;
    if (c.table == Table::k2bpp) {
        expected.rgb_2bpp[c.entry] = c.stored;
    } else if (c.table == Table::k4bpp) {
        expected.rgb_4bpp[c.entry] = c.stored;
    }
    set_palette_colour(state, c.palette, c.colour, c.rgb12);
    EXPECT_EQ(state, expected);
    EXPECT_EQ(get_palette_colour(state, c.palette, c.colour), c.read_back);
}

// Mode 1 keeps two bits of the colour and four of the palette: 0x13 becomes 3 and 6 becomes 2, so
// the entry is 3 * 4 + 2 = 14. Modes 2 and 3 keep four bits of each: palette 1, colour 0x12 gives
// 1 * 16 + 2 = 18. Each nibble is stored times 4, so 0x0F80 becomes 60, 32, 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, PaletteColourTest,
    ::testing::Values(
        PaletteCase{
            "Mode1MasksTo2bpp", 1, 0x13, 6, 0x0F80, Table::k2bpp, 14, {60, 32, 0, 0x55}, 0x0F80},
        PaletteCase{"Mode1White", 1, 15, 3, 0x0FFF, Table::k2bpp, 63, {60, 60, 60, 0x55}, 0x0FFF},
        PaletteCase{
            "Mode2MasksTo4bpp", 2, 1, 0x12, 0x0ABC, Table::k4bpp, 18, {40, 44, 48, 0x55}, 0x0ABC},
        PaletteCase{"Mode3IgnoresBits12To15",
                    3,
                    0xFF,
                    0xFF,
                    0xF123,
                    Table::k4bpp,
                    255,
                    {4, 8, 12, 0x55},
                    0x0123},
        // The mode has no palette table: nothing is set and 0 reads back.
        PaletteCase{"Mode0", 0, 1, 1, 0x0FFF, Table::kNone, 0, {}, 0},
        PaletteCase{"Mode4", 4, 1, 1, 0x0FFF, Table::kNone, 0, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Mode 1 uses the 2bpp table and mode 2 the 4bpp one, so the same palette and colour name two
// entries. The 0 read in mode 2 relies on a new DisplayState having its tables cleared.
TEST(PaletteColourTest, ColoursStayInTheTableOfTheirMode) {
    DisplayState state;
    state.colour_mode = 1;
    set_palette_colour(state, 0, 1, 0x0123);
    state.colour_mode = 2;
    EXPECT_EQ(get_palette_colour(state, 0, 1), 0);
    state.colour_mode = 1;
    EXPECT_EQ(get_palette_colour(state, 0, 1), 0x0123);
}

TEST(PaletteColourTest, ReadbackDropsTheLowTwoBitsOfAnIntensity) {
    DisplayState state;
    state.colour_mode = 3;
    // Set directly, as set_palette_colour stores multiples of 4 alone. Reading divides by 4: 63
    // gives 15, 3 gives 0 and 33 gives 8, hence 0x0F08.
    state.rgb_4bpp[0] = {63, 3, 33, 0};
    EXPECT_EQ(get_palette_colour(state, 0, 0), 0x0F08);
}

TEST(ShadePaletteTest, KeepsThreeBitsOfEachNibble) {
    DisplayFixture f;
    // The lowest nibble is entry 0. 0xFEDC holds C, D, E, F from the bottom, and without their top
    // bits these are 4, 5, 6, 7, which pack back into 0x7654.
    f.disp("DISP_SET_SHADE_PALETTE", {.bx = 15, .cx = 0xFEDC});
    EXPECT_EQ(f.display.shade_palettes[15], (std::array<uint8_t, 4>{4, 5, 6, 7}));
    // The neighbour and palette 0 still hold the starting shades 0, 2, 4, 6, so the set reached
    // palette 15 alone.
    EXPECT_EQ(f.display.shade_palettes[14], (std::array<uint8_t, 4>{0, 2, 4, 6}));
    EXPECT_EQ(f.disp("DISP_GET_SHADE_PALETTE", {.bx = 15}).ax, 0x7654);
    EXPECT_EQ(f.disp("DISP_GET_SHADE_PALETTE", {.bx = 0}).ax, 0x6420);
}

TEST(ShadeMapTest, BxHoldsEntries0To3AndCxEntries4To7) {
    DisplayFixture f;
    EXPECT_EQ(f.disp("DISP_GET_SHADE_MAP", {}).ax, 0x6420);
    // Unlike the shade palettes, the map keeps all four bits of a nibble, so 0xFEDC is stored as
    // 12 to 15.
    f.disp("DISP_SET_SHADE_MAP", {.bx = 0x3210, .cx = 0xFEDC});
    EXPECT_EQ(f.display.shade_map, (ShadeMap{0, 1, 2, 3, 12, 13, 14, 15}));
    // BX and CX hold other values here to show that the get ignores them; entries 0 to 3 return in
    // AX and 4 to 7 in DX.
    const Registers out = f.disp("DISP_GET_SHADE_MAP", {.bx = 0x1111, .cx = 0x2222});
    EXPECT_EQ(out.ax, 0x3210);
    EXPECT_EQ(out.dx, 0xFEDC);
}

TEST(ShadeRgbTableTest, CopiesSixtyFourBytesUnchanged) {
    DisplayState state;
    std::vector<uint8_t> storage(1 + 64);  // exactly 64 bytes, at an odd address
    for (int i = 0; i < 64; ++i) {
        // The values run from 1 to 190, so they fit a byte and no two are alike; a shifted or
        // swapped byte can't go unnoticed.
        storage[1 + i] = static_cast<uint8_t>(i * 3 + 1);
    }
    set_shade_rgb_table(state, storage.data() + 1);
    for (int level = 0; level < 16; ++level) {
        const uint8_t* b = storage.data() + 1 + 4 * level;
        // The fourth byte is copied too, whereas set_palette_colour leaves an entry's spare byte
        // as it was.
        EXPECT_EQ(state.shade_rgb[level], (RgbEntry{b[0], b[1], b[2], b[3]})) << level;
    }
}

}  // namespace
}  // namespace biosrt
