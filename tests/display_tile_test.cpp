// Tile patterns in every format, both ways, and the tile loop they share.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <ostream>
#include <random>
#include <vector>

#include "display/tile_patterns.hpp"
#include "display_fixture.hpp"
#include "param_names.hpp"

namespace biosrt {
namespace {

using testing::DisplayFixture;

using SetTiles = void (*)(DisplayFixture&, uint16_t first, uint16_t count, void* data);
using GetTiles = void (*)(DisplayFixture&, uint16_t first, uint16_t count, void* buffer);

// One test body can drive each format through the two function pointers. A tile is 64 pixels, so
// bytes_per_tile is 8, 16 or 32 for one, two or four bits a pixel.
struct Format {
    const char* name;
    uint16_t colour_mode;
    int bytes_per_tile;
    SetTiles set;
    GetTiles get;                   // nullptr: the format has no readback
    std::vector<uint8_t> row0;      // pattern bytes of row 0
    std::array<uint8_t, 8> pixels;  // the colour numbers they give
};

void set_1bpp(DisplayFixture& f, uint16_t first, uint16_t count, void* data) {
    f.disp("DISP_SET_TILES_1BPP", {.bx = first, .cx = count}, data);
}
void set_2bpp(DisplayFixture& f, uint16_t first, uint16_t count, void* data) {
    f.disp("DISP_SET_TILES_2BPP", {.bx = first, .cx = count}, data);
}
void get_2bpp(DisplayFixture& f, uint16_t first, uint16_t count, void* buffer) {
    f.disp("DISP_GET_TILES_2BPP", {.bx = first, .cx = count}, buffer);
}
// The four-bit functions are called directly on the state instead of through a service. They take
// their layout from colour_mode, which must be set first.
void set_4bpp(DisplayFixture& f, uint16_t first, uint16_t count, void* data) {
    set_tiles_4bpp(f.display, first, count, data);
}
void get_4bpp(DisplayFixture& f, uint16_t first, uint16_t count, void* buffer) {
    get_tiles_4bpp(f.display, first, count, buffer);
}

// In the plane formats, byte n of a row gives bit n of each pixel, leftmost pixel in bit 7. For
// TwoPlanes, 0xF0 and 0x3C give pixel 0 bits 1 and 0, so colour 1, and pixel 2 bits 1 and 1, so
// colour 3. Packed holds two pixels a byte, high half first: 0x1F is 1, then 15. One-bit formats
// give 3 for a set bit and 0 for a clear one under the fixture's starting colours.
const Format kFormats[] = {
    {"OneBit", 0, 8, set_1bpp, nullptr, {0x80}, {3, 0, 0, 0, 0, 0, 0, 0}},
    {"OneBitInMode2", 2, 8, set_1bpp, nullptr, {0x5A}, {0, 3, 0, 3, 3, 0, 3, 0}},
    {"TwoPlanes", 0, 16, set_2bpp, get_2bpp, {0xF0, 0x3C}, {1, 1, 3, 3, 2, 2, 0, 0}},
    {"TwoPlanesInMode3", 3, 16, set_2bpp, get_2bpp, {0xF0, 0x3C}, {1, 1, 3, 3, 2, 2, 0, 0}},
    {"FourPlanes", 2, 32, set_4bpp, get_4bpp, {0xAA, 0xCC, 0xF0, 0x0F}, {7, 6, 5, 4, 11, 10, 9, 8}},
    {"Packed", 3, 32, set_4bpp, get_4bpp, {0x1F, 0x23, 0x45, 0x67}, {1, 15, 2, 3, 4, 5, 6, 7}},
};

void PrintTo(const Format& format, std::ostream* out) {
    *out << format.name;
}

// The readback tests call get without a check, so formats with a null get must be kept out of
// their parameter list.
std::vector<Format> readback_formats() {
    std::vector<Format> formats;
    std::copy_if(std::begin(kFormats), std::end(kFormats), std::back_inserter(formats),
                 [](const Format& format) { return format.get != nullptr; });
    return formats;
}

constexpr uint8_t kOldPixel = 9;  // a colour no upload in these tests writes
constexpr uint8_t kUntouched = 0xEE;

// A fixed seed gives the same bytes on each run, because the standard fixes the output of mt19937.
// The cast keeps the low eight bits.
std::vector<uint8_t> random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    return bytes;
}

class TileUploadTest : public ::testing::TestWithParam<Format> {
  protected:
    void SetUp() override {
        // The mode must be in place before a test uploads or reads, since the two 32-byte formats
        // differ by mode alone.
        f.display.colour_mode = GetParam().colour_mode;
        f.display.tiles.fill(kOldPixel);
    }

    // Also serves as an end pointer: tile(4) is one past the last pixel of tile 3.
    const uint8_t* tile(int n) const { return f.display.tiles.data() + n * kTilePixels; }

    DisplayFixture f;
};

using TileReadbackTest = TileUploadTest;

TEST_P(TileUploadTest, GivesTheRowsColourNumbers) {
    const Format& format = GetParam();
    // Rows 1 to 7 stay zero, so the upload must turn them into colour 0. That shows it writes the
    // whole tile and not just the rows with set bits.
    std::vector<uint8_t> data(format.bytes_per_tile, 0);
    std::copy(format.row0.begin(), format.row0.end(), data.begin());
    format.set(f, 3, 1, data.data());

    EXPECT_TRUE(std::equal(format.pixels.begin(), format.pixels.end(), tile(3)));
    EXPECT_TRUE(std::all_of(tile(3) + 8, tile(4), [](uint8_t p) { return p == 0; }));
    // The tiles before and after keep the fill colour, which shows that a count of 1 touches tile
    // 3 alone.
    EXPECT_TRUE(std::all_of(tile(2), tile(3), [](uint8_t p) { return p == kOldPixel; }));
    EXPECT_TRUE(std::all_of(tile(4), tile(5), [](uint8_t p) { return p == kOldPixel; }));
}

TEST_P(TileReadbackTest, GivesTheRowsPatternBytes) {
    const Format& format = GetParam();
    // The pixels are put straight into tile 7, at 7 * 64 = 448, without an upload. An error that
    // upload and readback share therefore cannot cancel itself out here.
    std::copy(format.pixels.begin(), format.pixels.end(), f.display.tiles.begin() + 7 * 64);
    std::vector<uint8_t> buffer(format.bytes_per_tile, kUntouched);
    format.get(f, 7, 1, buffer.data());
    // Row 0 alone is compared, because the other rows still hold the fill colour and not the
    // format's pattern.
    EXPECT_TRUE(std::equal(format.row0.begin(), format.row0.end(), buffer.begin()));
}

TEST_P(TileReadbackTest, EveryTileReadsBackAsUploaded) {
    const Format& format = GetParam();
    const std::vector<uint8_t> data = random_bytes(kTileCount * format.bytes_per_tile, 1);
    // The setters take a non-const pointer, so they get a copy, and data stays as the reference
    // for the comparison.
    std::vector<uint8_t> copy = data;
    format.set(f, 0, kTileCount, copy.data());
    std::vector<uint8_t> buffer(data.size(), kUntouched);
    format.get(f, 0, kTileCount, buffer.data());
    EXPECT_EQ(buffer, data);
}

// processed is zero when first is past 511, otherwise the smaller of count and 512 - first. For
// StopsAfter511 that is 512 - 510 = 2 of the 5 tiles asked for.
struct LoopCase {
    const char* name;
    uint16_t first, count;
    int processed;  // tiles processed, from first on
};

// FirstFFFF adds up to more than 16 bits can hold, so a loop that worked out its end as a 16-bit
// sum could go wrong there.
const LoopCase kLoopCases[] = {
    {"CountZero", 5, 0, 0},        {"ThreeTiles", 5, 3, 3}, {"StopsAfter511", 510, 5, 2},
    {"OnlyTile511", 511, 1, 1},    {"First512", 512, 3, 0}, {"FirstFFFF", 0xFFFF, 0xFFFF, 0},
    {"AllOfThem", 0, 0xFFFF, 512},
};

void PrintTo(const LoopCase& c, std::ostream* out) {
    *out << c.name;
}

class TileLoopTest : public ::testing::TestWithParam<std::tuple<Format, LoopCase>> {};

// The loop is checked against single-tile calls, one per processed tile, with the data advanced
// by one tile's bytes each time. Buffers hold exactly the processed tiles' bytes, so a read or
// write past them trips the address sanitizer.
TEST_P(TileLoopTest, ProcessesTilesUpTo511AndAdvancesOverThemOnly) {
    const auto& [format, c] = GetParam();
    const std::size_t bytes = c.processed * format.bytes_per_tile;
    // At least one byte is allocated, so data() points at real storage even when no tile is
    // processed. The template argument is needed as the literal 1 is an int.
    std::vector<uint8_t> data = random_bytes(std::max<std::size_t>(bytes, 1), 2);

    DisplayFixture looped;
    DisplayFixture one_by_one;
    // Both fixtures need the same mode and fill, or the whole-array comparison below would differ
    // for reasons outside the loop.
    for (DisplayFixture* f : {&looped, &one_by_one}) {
        f->display.colour_mode = format.colour_mode;
        f->display.tiles.fill(kOldPixel);
    }
    format.set(looped, c.first, c.count, data.data());
    for (int k = 0; k < c.processed; ++k) {
        // first + k is computed as an int and narrowed back. It stays below 512 for the processed
        // tiles, so nothing is lost.
        format.set(one_by_one, static_cast<uint16_t>(c.first + k), 1,
                   data.data() + k * format.bytes_per_tile);
    }
    EXPECT_EQ(looped.display.tiles, one_by_one.display.tiles);
    if (c.processed == 0) {
        EXPECT_TRUE(std::all_of(looped.display.tiles.begin(), looped.display.tiles.end(),
                                [](uint8_t p) { return p == kOldPixel; }));
    }

    if (format.get == nullptr) {
        return;
    }
    // The buffer has room for one tile more than is processed. Those spare bytes stay at
    // kUntouched in expected as well, so a readback that goes one tile too far makes the
    // comparison fail.
    std::vector<uint8_t> buffer(bytes + format.bytes_per_tile, kUntouched);
    format.get(looped, c.first, c.count, buffer.data());
    std::vector<uint8_t> expected(buffer.size(), kUntouched);
    for (int k = 0; k < c.processed; ++k) {
        format.get(one_by_one, static_cast<uint16_t>(c.first + k), 1,
                   expected.data() + k * format.bytes_per_tile);
    }
    EXPECT_EQ(buffer, expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, TileUploadTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Formats, TileReadbackTest, ::testing::ValuesIn(readback_formats()),
                         [](const auto& info) { return std::string(info.param.name); });

// Combine pairs each format with each loop case, so a new row in either table adds a test for each
// row of the other.
INSTANTIATE_TEST_SUITE_P(Loops, TileLoopTest,
                         ::testing::Combine(::testing::ValuesIn(kFormats),
                                            ::testing::ValuesIn(kLoopCases)),
                         [](const auto& info) {
                             // Both names are needed, since either one alone would repeat and
                             // GoogleTest wants unique names within a suite.
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

// The parameter is the colour mode: values on both sides of 2 and 3, and the largest 16-bit one.
class FourBitModeTest : public ::testing::TestWithParam<uint16_t> {};

TEST_P(FourBitModeTest, OutsideModes2And3NothingIsReadOrWritten) {
    DisplayFixture f;
    f.display.colour_mode = GetParam();
    f.display.tiles.fill(kOldPixel);
    std::vector<uint8_t> data = random_bytes(2 * 32, 3);
    set_tiles_4bpp(f.display, 0, 2, data.data());
    EXPECT_TRUE(std::all_of(f.display.tiles.begin(), f.display.tiles.end(),
                            [](uint8_t p) { return p == kOldPixel; }));
    std::vector<uint8_t> buffer(2 * 32, kUntouched);
    get_tiles_4bpp(f.display, 0, 2, buffer.data());
    // The buffer must keep its marker bytes, so a readback that filled it with zeros in these
    // modes would fail.
    EXPECT_EQ(buffer, std::vector<uint8_t>(2 * 32, kUntouched));
}

INSTANTIATE_TEST_SUITE_P(Modes, FourBitModeTest, ::testing::Values(0, 1, 4, 0xFFFF),
                         [](const auto& info) { return testing::case_name("Mode", info.param); });

TEST(TwoPlaneReadbackTest, KeepsColourBits0And1) {
    DisplayFixture f;
    // Mode 3 makes the upload read packed pixels, so 0xD0 gives colours 13 and 0. The two-bit
    // readback keeps the low two bits of 13 (binary 1101), which are 01, and drops the upper two.
    f.display.colour_mode = 3;
    std::array<uint8_t, 32> packed{};
    packed[0] = 0xD0;  // colour 13, then 0
    set_tiles_4bpp(f.display, 0, 1, packed.data());
    std::array<uint8_t, 16> planes{};
    get_2bpp(f, 0, 1, planes.data());
    EXPECT_EQ(planes[0], 0x80);  // bit 0 of 13 is set
    EXPECT_EQ(planes[1], 0x00);  // bit 1 is clear
}

// Bits 0 and 1 of BX are the foreground and bits 2 and 3 the background; ax is what the get
// service must return. The bits above are dropped.
struct OneBitColoursCase {
    uint16_t bx;
    uint8_t fg, bg;
    uint16_t ax;
};

class OneBitColoursTest : public ::testing::TestWithParam<OneBitColoursCase> {};

TEST_P(OneBitColoursTest, StoredAsTwoBitNumbersAndUsedAtUploadTime) {
    const OneBitColoursCase& c = GetParam();
    DisplayFixture f;
    f.disp("DISP_SET_1BPP_COLOURS", {.bx = c.bx});
    EXPECT_EQ(f.display.fg_colour_1bpp, c.fg);
    EXPECT_EQ(f.display.bg_colour_1bpp, c.bg);
    EXPECT_EQ(f.disp("DISP_GET_1BPP_COLOURS", {}).ax, c.ax);

    // The first byte is 0x80 and the rest are zero, so pixel 0 takes the foreground and pixel 1
    // the background.
    std::array<uint8_t, 8> rows{0x80};
    set_1bpp(f, 0, 1, rows.data());
    // The colours change after the upload, and the pixels must keep the earlier ones. Tiles hold
    // finished colour numbers, not references to the current pair.
    f.disp("DISP_SET_1BPP_COLOURS", {.bx = 0x0000});
    EXPECT_EQ(f.display.tiles[0], c.fg);
    EXPECT_EQ(f.display.tiles[1], c.bg);
}

// 0x0006 is binary 01 10: background 1, foreground 2. 0x00F7 loses its upper half and reads back
// as 7, with background 1 and foreground 3.
INSTANTIATE_TEST_SUITE_P(Colours, OneBitColoursTest,
                         ::testing::Values(OneBitColoursCase{0x0006, 2, 1, 6},
                                           OneBitColoursCase{0x00F7, 3, 1, 7},
                                           OneBitColoursCase{0xFFF0, 0, 0, 0},
                                           OneBitColoursCase{0x000C, 0, 3, 12}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return testing::case_name("Bx", testing::hex(c.bx));
                         });

}  // namespace
}  // namespace biosrt
