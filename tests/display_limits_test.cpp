// Inputs the display tables have no room for: each keeps its in-range effects and touches
// nothing else. Map blocks past cell 1023 and empty blocks are cases of the map walk test;
// tile numbers from 512 on, of the tile loop test; ColourModes above 3, of the colour test.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

#include "display/colour_services.hpp"
#include "display/tile_patterns.hpp"
#include "display_fixture.hpp"
#include "param_names.hpp"
#include "render/frame_buffer.hpp"
#include "render/sprites.hpp"

namespace biosrt {
namespace {

using testing::DisplayFixture;

class SpriteNumberTest : public ::testing::TestWithParam<uint16_t> {};

TEST_P(SpriteNumberTest, PastSprite127SetsChangeNothingAndGetsReturnZero) {
    DisplayFixture f;
    // Every sprite is non-zero, so a get that wrapped round to a real sprite would return
    // something other than 0.
    for (SpriteEntry& sprite : f.display.sprites) {
        sprite = {0x1111, 0x2222};
    }
    const DisplayState before = f.display;
    const uint16_t sprite = GetParam();
    f.disp("DISP_SET_SPRITE_TILE", {.bx = sprite, .cx = 0xAAAA});
    f.disp("DISP_SET_SPRITE_POSITION", {.bx = sprite, .dx = 0xBBBB});
    f.disp("DISP_SET_SPRITE", {.bx = sprite, .cx = 0xCCCC, .dx = 0xDDDD});
    // Comparing the whole state also catches a write that lands past the sprite table in another
    // field.
    EXPECT_EQ(f.display, before);

    // AX starts as 0x1234, and DX as 7 below, so the zeros must have been put there by the service
    // and are not left over.
    EXPECT_EQ(f.disp("DISP_GET_SPRITE_TILE", {.ax = 0x1234, .bx = sprite}).ax, 0);
    EXPECT_EQ(f.disp("DISP_GET_SPRITE_POSITION", {.ax = 0x1234, .bx = sprite}).ax, 0);
    const Registers both = f.disp("DISP_GET_SPRITE", {.ax = 0x1234, .bx = sprite, .dx = 7});
    EXPECT_EQ(both.ax, 0);
    EXPECT_EQ(both.dx, 0);
}

// 128 is the first number past the table, and would be sprite 0 if the number were masked to seven
// bits; 0x8000 is negative when read as a signed word.
INSTANTIATE_TEST_SUITE_P(Sprites, SpriteNumberTest, ::testing::Values(128, 129, 0x8000, 0xFFFF),
                         [](const auto& info) { return testing::case_name("Sprite", info.param); });

struct BlockCase {
    const char* name;
    uint16_t first, count;
    // Sizes the caller's buffer as well as the expected change, so it must be exactly the part of
    // the block below sprite 128.
    int written;  // records that land, on sprites first, first + 1, ...
};

void PrintTo(const BlockCase& c, std::ostream* out) {
    *out << c.name;
}

class SpriteBlockLimitTest : public ::testing::TestWithParam<BlockCase> {};

// The caller's buffer holds only the records that land, so reading any other trips the
// address sanitizer.
TEST_P(SpriteBlockLimitTest, WritesTheRecordsOnSprites0To127Only) {
    const BlockCase& c = GetParam();
    DisplayFixture f;
    // At least one byte is allocated, so a block with no record to land still comes with a real
    // buffer, unlike the null pointers of NullBufferTest.
    auto records = std::make_unique<uint8_t[]>(std::max(4 * c.written, 1));
    DisplayState expected = f.display;
    for (int i = 0; i < c.written; ++i) {
        uint8_t* record = records.get() + 4 * i;
        record[0] = static_cast<uint8_t>(i);
        record[1] = 0x10;
        record[2] = 0x20;
        record[3] = 0x30;
        // The first two bytes are the tile word, low byte first: i and 0x10 make 0x1000 + i. The
        // last two are the position with the high byte first, so 0x20, 0x30 make 0x2030.
        expected.sprites[c.first + i] = {0x2030, static_cast<uint16_t>(0x1000 + i)};
    }
    f.disp("DISP_SET_SPRITE_BLOCK", {.bx = c.first, .cx = c.count}, records.get());
    EXPECT_EQ(f.display, expected);
}

// From 126, four records leave two that land, on 126 and 127. From 0xFFFF, the second sprite
// number would wrap to 0 in 16 bits, and must still not be written.
INSTANTIATE_TEST_SUITE_P(Blocks, SpriteBlockLimitTest,
                         ::testing::Values(BlockCase{"EndsAt127", 120, 8, 8},
                                           BlockCase{"RunsPast127", 126, 4, 2},
                                           BlockCase{"HugeCount", 0, 0xFFFF, 128},
                                           BlockCase{"StartsAt128", 128, 3, 0},
                                           BlockCase{"StartsAtFFFF", 0xFFFF, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RangeCase {
    const char* name;
    uint16_t first, count;
    uint16_t drawn_first, drawn_count;  // the part of the range that exists
};

void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.name;
}

class SpriteRangeLimitTest : public ::testing::TestWithParam<RangeCase> {};

// Every sprite shows tile 1 at its own place, so a sprite drawn or missed changes the picture.
TEST_P(SpriteRangeLimitTest, StoredAsGivenAndDrawnOnlyWhereSpritesExist) {
    const RangeCase& c = GetParam();
    DisplayFixture f;
    // Fills tile 1 with a non-zero colour and leaves tile 0, so each sprite drawn leaves visible
    // pixels.
    std::fill_n(f.display.tiles.begin() + kTilePixels, kTilePixels, 1);
    for (int n = 0; n < kSpriteCount; ++n) {
        // Sprite n goes to n, n, so the sprites lie on a diagonal and no two share a place.
        f.display.sprites[n] = {make_word(static_cast<uint8_t>(n), static_cast<uint8_t>(n)), 1};
    }
    f.disp("DISP_SET_SPRITE_RANGE", {.bx = c.first, .cx = c.count});
    // The set does not clip the range; the out-of-range part is dropped later, by draw_sprites.
    EXPECT_EQ(f.display.sprite_first, c.first);
    EXPECT_EQ(f.display.sprite_count, c.count);

    auto drawn = std::make_unique<FrameBuffer>();
    draw_sprites<PixelForm::k2bpp>(f.display, *drawn);
    // The reference picture comes from the same drawing code with a range that fits, so the two
    // can differ through the limiting alone.
    DisplayState existing = f.display;
    existing.sprite_first = c.drawn_first;
    existing.sprite_count = c.drawn_count;
    auto expected = std::make_unique<FrameBuffer>();
    draw_sprites<PixelForm::k2bpp>(existing, *expected);
    EXPECT_EQ(drawn->bytes, expected->bytes);
    // Two blank pictures would also be equal, so this checks that something was drawn exactly when
    // sprites were expected.
    const bool any_drawn =
        std::any_of(drawn->bytes.begin(), drawn->bytes.end(), [](uint8_t b) { return b != 0; });
    EXPECT_EQ(any_drawn, c.drawn_count != 0);
}

// From 120 there are 8 sprites left, 120 to 127, and from 3 there are 125. With both words 0xFFFF,
// first plus count would wrap in 16 bits, yet nothing may be drawn.
INSTANTIATE_TEST_SUITE_P(Ranges, SpriteRangeLimitTest,
                         ::testing::Values(RangeCase{"RunsPast127", 120, 20, 120, 8},
                                           RangeCase{"HugeCount", 3, 0xFFFF, 3, 125},
                                           RangeCase{"StartsAt200", 200, 5, 0, 0},
                                           RangeCase{"AllFFFF", 0xFFFF, 0xFFFF, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShadePaletteLimitTest, PastPalette15SetChangesNothingAndGetReturnsZero) {
    DisplayFixture f;
    const DisplayState before = f.display;
    // 16 is the first number past the last palette; 0xFFFF would be palette 15 if the number were
    // masked to four bits.
    for (uint16_t palette : {16, 255, 0xFFFF}) {
        f.disp("DISP_SET_SHADE_PALETTE", {.bx = palette, .cx = 0x7777});
        EXPECT_EQ(f.disp("DISP_GET_SHADE_PALETTE", {.ax = 0x1234, .bx = palette}).ax, 0);
    }
    EXPECT_EQ(f.display, before);
}

// A null pointer is no buffer: nothing is read from it or written through it.
TEST(NullBufferTest, ServicesWithoutTheirBufferChangeNothing) {
    DisplayFixture f;
    // Tiles and map hold non-zero values, so a service that took the missing buffer as zeros would
    // change them.
    f.display.tiles.fill(5);
    f.display.maps[0].fill(0x0101);
    const DisplayState before = f.display;
    const uint16_t block = make_word(4, 4);
    f.disp("DISP_SET_TILES_1BPP", {.bx = 0, .cx = 4}, nullptr);
    f.disp("DISP_SET_TILES_2BPP", {.bx = 0, .cx = 4}, nullptr);
    f.disp("DISP_GET_TILES_2BPP", {.bx = 0, .cx = 4}, nullptr);
    f.disp("DISP_SET_MAP_BLOCK", {.bx = 0, .cx = block}, nullptr);
    f.disp("DISP_GET_MAP_BLOCK", {.bx = 0, .cx = block}, nullptr);
    f.disp("DISP_SET_SPRITE_BLOCK", {.bx = 0, .cx = 4}, nullptr);
    // Modes 2 and 3 are the ones whose colours live in the 4bpp table, so the 4bpp tile routines
    // are tried in both.
    for (uint16_t mode : {2, 3}) {
        f.display.colour_mode = mode;
        set_tiles_4bpp(f.display, 0, 4, nullptr);
        get_tiles_4bpp(f.display, 0, 4, nullptr);
    }
    // The loop leaves mode 3 behind, which would make the state comparison fail by itself.
    f.display.colour_mode = before.colour_mode;
    set_shade_rgb_table(f.display, nullptr);
    EXPECT_EQ(f.display, before);
}

}  // namespace
}  // namespace biosrt
