// The sprite services: tile words, positions, both at once, the range of sprites drawn, and
// blocks of records.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "display_fixture.hpp"
#include "render/frame_buffer.hpp"
#include "render/sprites.hpp"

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

// The range is the sprites the sprite pass draws; the service changes nothing else. (Ranges
// reaching past sprite 127 are a case of display_limits_test.)
TEST(SpriteTest, RangeChoosesTheSpritesDrawnAndChangesNothingElse) {
    DisplayFixture f;
    // Every sprite shows tile 1 at its own place, so a sprite drawn or left out changes the
    // picture.
    std::fill_n(f.display.tiles.begin() + kTilePixels, kTilePixels, 1);
    for (int n = 0; n < kSpriteCount; ++n) {
        f.display.sprites[n] = {make_word(static_cast<uint8_t>(n), static_cast<uint8_t>(n)), 1};
    }
    DisplayState expected = f.display;
    expected.sprite_first = 4;
    expected.sprite_count = 9;
    f.disp("DISP_SET_SPRITE_RANGE", {.bx = 4, .cx = 9});
    EXPECT_EQ(f.display, expected);

    // Sprites 4 to 12 are drawn, as if they were the only ones on the picture: the others
    // drawn too, but at 232, 200, past its right and bottom edges.
    DisplayState only_those = f.display;
    only_those.sprite_first = 0;
    only_those.sprite_count = kSpriteCount;
    for (int n = 0; n < kSpriteCount; ++n) {
        if (n < 4 || n > 12) {
            only_those.sprites[n].position = make_word(232, 200);
        }
    }
    auto drawn = std::make_unique<FrameBuffer>();
    draw_sprites<PixelForm::k2bpp>(f.display, *drawn);
    auto wanted = std::make_unique<FrameBuffer>();
    draw_sprites<PixelForm::k2bpp>(only_those, *wanted);
    EXPECT_EQ(drawn->bytes, wanted->bytes);
    EXPECT_NE(drawn->bytes, FrameBuffer().bytes);
}

// A record is four bytes. 0x05, 0x18 make the tile word 0x1805; then y 0x20 and x 0x10 make the
// position 0x2010, since x is the low byte. The entries on either side must stay empty.
TEST(SpriteBlockTest, RecordIsTileWordThenYThenX) {
    DisplayFixture f;
    std::array<uint8_t, 8> records{0x05, 0x18, 0x20, 0x10, 0xFF, 0xE1, 0x8C, 0xFA};
    f.disp("DISP_SET_SPRITE_BLOCK", {.bx = 9, .cx = 2}, records.data());
    EXPECT_EQ(f.display.sprites[9], (SpriteEntry{0x2010, 0x1805}));
    EXPECT_EQ(f.display.sprites[10], (SpriteEntry{make_word(0xFA, 0x8C), 0xE1FF}));
    EXPECT_EQ(f.display.sprites[8], SpriteEntry{});
    EXPECT_EQ(f.display.sprites[11], SpriteEntry{});
}

// The record bytes are nonzero, so a loop that ran even once for a count of zero would show in
// sprite 0.
TEST(SpriteBlockTest, CountZeroChangesNothing) {
    DisplayFixture f;
    std::array<uint8_t, 4> records{1, 2, 3, 4};
    f.disp("DISP_SET_SPRITE_BLOCK", {.bx = 0, .cx = 0}, records.data());
    EXPECT_EQ(f.display.sprites, decltype(f.display.sprites){});
}

}  // namespace
}  // namespace biosrt
