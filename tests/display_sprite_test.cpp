// The sprite services: tile words, positions, both at once, and blocks of records.
#include <gtest/gtest.h>

#include <array>

#include "display_fixture.hpp"

namespace biosrt {
namespace {

using testing::DisplayFixture;

TEST(SpriteTest, SetAndGetEachPart) {
    DisplayFixture f;
    f.disp("DISP_SET_SPRITE_TILE", {.bx = 5, .cx = 0xE1FF});
    f.disp("DISP_SET_SPRITE_POSITION", {.bx = 5, .dx = make_word(250, 140)});
    f.disp("DISP_SET_SPRITE", {.bx = 127, .cx = 0x1234, .dx = make_word(16, 32)});
    EXPECT_EQ(f.display.sprites[5], (SpriteEntry{make_word(250, 140), 0xE1FF}));
    EXPECT_EQ(f.display.sprites[127], (SpriteEntry{make_word(16, 32), 0x1234}));

    EXPECT_EQ(f.disp("DISP_GET_SPRITE_TILE", {.bx = 5}).ax, 0xE1FF);
    EXPECT_EQ(f.disp("DISP_GET_SPRITE_POSITION", {.bx = 5}).ax, make_word(250, 140));
    const Registers both = f.disp("DISP_GET_SPRITE", {.bx = 127});
    EXPECT_EQ(both.ax, 0x1234);
    EXPECT_EQ(both.dx, make_word(16, 32));
}

TEST(SpriteTest, RangeIsStoredAsGiven) {
    DisplayFixture f;
    f.disp("DISP_SET_SPRITE_RANGE", {.bx = 4, .cx = 9});
    EXPECT_EQ(f.display.sprite_first, 4);
    EXPECT_EQ(f.display.sprite_count, 9);
}

TEST(SpriteBlockTest, RecordIsTileWordThenYThenX) {
    DisplayFixture f;
    std::array<uint8_t, 8> records{0x05, 0x18, 0x20, 0x10, 0xFF, 0xE1, 0x8C, 0xFA};
    f.disp("DISP_SET_SPRITE_BLOCK", {.bx = 9, .cx = 2}, records.data());
    EXPECT_EQ(f.display.sprites[9], (SpriteEntry{0x2010, 0x1805}));
    EXPECT_EQ(f.display.sprites[10], (SpriteEntry{make_word(0xFA, 0x8C), 0xE1FF}));
    EXPECT_EQ(f.display.sprites[8], SpriteEntry{});
    EXPECT_EQ(f.display.sprites[11], SpriteEntry{});
}

TEST(SpriteBlockTest, CountZeroChangesNothing) {
    DisplayFixture f;
    std::array<uint8_t, 4> records{1, 2, 3, 4};
    f.disp("DISP_SET_SPRITE_BLOCK", {.bx = 0, .cx = 0}, records.data());
    EXPECT_EQ(f.display.sprites, decltype(f.display.sprites){});
}

}  // namespace
}  // namespace biosrt
