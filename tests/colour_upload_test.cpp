// The host colour table upload in every ColourMode, and the entries each mode leaves alone.
#include <gtest/gtest.h>

#include "render/colour_upload.hpp"
#include "runtime_fixture.hpp"

namespace biosrt {
namespace {

using testing::RuntimeFixture;

// Marks entries the upload did not write. The test tables cannot produce it: where red is 1, blue
// is 62 in the 4bpp table and green is 62 in the 2bpp table.
constexpr HostColour kUntouched{1, 2, 3};

// Drops the fourth byte of the entry. The fixture fills it with 77h, so it would be noticed if it
// leaked into a colour.
HostColour host(const RgbEntry& e) {
    return {e.red, e.green, e.blue};
}

class ColourUploadTest : public ::testing::Test {
  protected:
    ColourUploadTest() {
        f.pc.colours.fill(kUntouched);
        for (int i = 0; i < 256; ++i) {
            // No two of the 256 entries are alike, because i & 63 and i >> 2 together hold all
            // eight bits of i. An entry copied to the wrong place therefore shows. All values stay
            // within 0 to 63.
            display().rgb_4bpp[i] = {static_cast<uint8_t>(i & 63), static_cast<uint8_t>(i >> 2),
                                     static_cast<uint8_t>(63 - (i & 63)), 0x77};
        }
        for (int i = 0; i < 64; ++i) {
            display().rgb_2bpp[i] = {static_cast<uint8_t>(63 - i), static_cast<uint8_t>(i),
                                     static_cast<uint8_t>(i / 2), 0x77};
        }
    }

    DisplayState& display() { return f.runtime.display; }
    const HostColourTable& colours() { return f.pc.colours; }
    void upload() { upload_colour_table(display(), f.pc); }

    void expect_fixed_colours() {
        for (int e = 0; e < 16; ++e) {
            EXPECT_EQ(colours()[e], host(kFixedColours[e])) << "entry " << e;
        }
    }
    void expect_untouched(int first, int last) {
        for (int e = first; e <= last; ++e) {
            EXPECT_EQ(colours()[e], kUntouched) << "entry " << e;
        }
    }

    RuntimeFixture f;
};

TEST_F(ColourUploadTest, InitialShadesGiveLevelFourTimesColour) {
    upload();
    const HostColour levels[4] = {{28, 36, 26}, {20, 26, 19}, {13, 16, 12}, {5, 7, 5}};
    for (int p = 0; p < 16; ++p) {
        for (int c = 0; c < 4; ++c) {
            // The sixteen palettes of four colours fill 40h to 7Fh; palette 4 colour 0 is 40h + 16
            // = 50h.
            EXPECT_EQ(colours()[0x40 + 4 * p + c], levels[c]) << "palette " << p << " colour " << c;
        }
    }
    EXPECT_EQ(colours()[0x50], (HostColour{28, 36, 26}));
    expect_fixed_colours();
    expect_untouched(0x10, 0x3F);
    expect_untouched(0x80, 0xFF);
}

// Entry 50h has two possible sources in mode 0, and the background must win. They are set to
// different levels, 14 and 6, to tell them apart. Colour 1 of the same palette still takes its own
// shade.
TEST_F(ColourUploadTest, ModeZeroBackgroundReplacesEntry50) {
    display().shade_palettes[4][0] = 7;  // palette 4 colour 0 would be level 14
    display().control = 0x0B00;          // background: ShadeMap entry 3, level 6
    upload();
    EXPECT_EQ(colours()[0x50], host(kInitialShadeRgb[6]));
    EXPECT_EQ(colours()[0x51], host(kInitialShadeRgb[4])) << "palette 4 colour 1 as usual";
}

// Both tables can hold numbers beyond their range. The three low bits of FBh are 3, and the four
// low bits of 1Dh are 13.
TEST_F(ColourUploadTest, ModeZeroMasksShadeNumbersAndLevels) {
    display().shade_palettes[0][1] = 0xFB;  // shade 3
    display().shade_map[3] = 0x1D;          // level 13 once masked to the table
    upload();
    EXPECT_EQ(colours()[0x41], host(kInitialShadeRgb[13]));
}

TEST_F(ColourUploadTest, ModeOneTakesTheRgbTableAndIgnoresTheControlWord) {
    display().colour_mode = 1;
    // The same control word replaced entry 50h in mode 0; here that entry must keep its colour
    // from the RGB table.
    display().control = 0x0B00;
    upload();
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(colours()[0x40 + i], host(display().rgb_2bpp[i])) << "entry " << i;
    }
    EXPECT_EQ(colours()[0x50], host(display().rgb_2bpp[0x10]));
    expect_fixed_colours();
    expect_untouched(0x10, 0x3F);
    expect_untouched(0x80, 0xFF);
}

TEST_F(ColourUploadTest, FourBppModesFillTheWholeTable) {
    for (const uint16_t mode : {2, 3}) {
        display().colour_mode = mode;
        // Refilled for each mode, or mode 3 would pass on what mode 2 left behind.
        f.pc.colours.fill(kUntouched);
        upload();
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(colours()[i], host(display().rgb_4bpp[i]))
                << "mode " << mode << " entry " << i;
        }
    }
}

// The host table is never cleared between uploads: after 4bpp, mode 0 writes only its own entries,
// and 10h to 3Fh and 80h to FFh go on showing the older colours.
TEST_F(ColourUploadTest, LeavingFourBppKeepsTheEntriesModeZeroDoesNotWrite) {
    display().colour_mode = 2;
    upload();
    display().colour_mode = 0;
    upload();
    for (int i = 0x10; i < 0x40; ++i) {
        EXPECT_EQ(colours()[i], host(display().rgb_4bpp[i])) << "entry " << i;
    }
    for (int i = 0x80; i < 0x100; ++i) {
        EXPECT_EQ(colours()[i], host(display().rgb_4bpp[i])) << "entry " << i;
    }
    // Proves that the second upload ran: the 4bpp table holds a different colour at 40h.
    EXPECT_EQ(colours()[0x40], host(kInitialShadeRgb[0]));
}

// The mode is compared as a whole word here, so 7 is not taken as 3 for its low bits.
TEST_F(ColourUploadTest, OtherModesUploadLikeModeZero) {
    upload();
    // A copy, not a reference: the loop below refills the table it was taken from.
    const HostColourTable mode_zero = colours();
    for (const uint16_t mode : {4, 7, 0xFFFF}) {
        f.pc.colours.fill(kUntouched);
        display().colour_mode = mode;
        upload();
        EXPECT_EQ(colours(), mode_zero) << "mode " << mode;
    }
}

}  // namespace
}  // namespace biosrt
