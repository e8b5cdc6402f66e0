// The layouts beyond one tile a sprite and the debug font's: a frame of several tiles drawn
// by its sprites, as drawn and turned; a font of one's own, its table from codes to tiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/assets/colour_words.hpp"
#include "tools/assets/conversion.hpp"
#include "tools/assets/font_codes.hpp"

namespace biosrt::assets {
namespace {

// Tile t of the picture in its own colours, a diagonal in each so that every flip differs.
RgbaImage tiles_picture(int columns, int rows) {
    RgbaImage picture(columns * 8, rows * 8, Rgba{0, 0, 0, 0});
    for (int t = 0; t < columns * rows; ++t) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (x >= y) {
                    const auto c = static_cast<uint8_t>(17 * (t % 15 + 1));
                    picture.at(t % columns * 8 + x, t / columns * 8 + y) =
                        x == 7 ? Rgba{0xFF, 0xFF, 0xFF, 255} : Rgba{c, 0, 0x33, 255};
                }
            }
        }
    }
    return picture;
}

// The frame's colours as its sprites draw it, each tile turned by its word's flip bits and
// placed at its offset; 0xFFFF where none draws.
std::vector<uint16_t> drawn_frame(const Assets& assets, int frame, int turn) {
    const int width = assets.frame_columns * 8;
    const int tiles = assets.frame_columns * assets.frame_rows;
    std::vector<uint16_t> colours(static_cast<std::size_t>(width * assets.frame_rows * 8), 0xFFFF);
    for (int s = 0; s < tiles; ++s) {
        const std::size_t at = static_cast<std::size_t>(((frame * 4 + turn) * tiles + s) * 3);
        const uint16_t word = assets.frame_sprites[at];
        const TilePixels& tile =
            assets.tiles[static_cast<std::size_t>((word & 0x1FF) - assets.first_tile)];
        const std::vector<uint16_t>& palette =
            assets.palettes[static_cast<std::size_t>((word >> 9 & 7) + 8 - assets.first_palette)];
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int sx = (word & 0x4000) != 0 ? 7 - x : x;
                const int sy = (word & 0x8000) != 0 ? 7 - y : y;
                const uint8_t number = tile[static_cast<std::size_t>(sy * 8 + sx)];
                if (number != 0) {
                    colours[static_cast<std::size_t>((assets.frame_sprites[at + 2] + y) * width +
                                                     assets.frame_sprites[at + 1] + x)] =
                        palette[number];
                }
            }
        }
    }
    return colours;
}

TEST(BigSprites, EachFrameAndItsTurnsAreTheSpritesThatDrawThem) {
    const RgbaImage picture = tiles_picture(6, 2);  // two frames of 24 x 16
    ConvertOptions options;
    options.mode = AssetMode::kSprites;
    options.frame_width = 24;
    options.frame_height = 16;
    options.first_tile = 5;
    const Assets assets = convert_picture(picture, "sheet.png", options);
    ASSERT_EQ(assets.frame_sprites.size(), 2u * 4 * 6 * 3);
    for (int f = 0; f < 2; ++f) {
        const std::vector<uint16_t> drawn = drawn_frame(assets, f, 0);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 24; ++x) {
                const Rgba colour = picture.at(f * 24 + x, y);
                EXPECT_EQ(drawn[static_cast<std::size_t>(y * 24 + x)],
                          colour.alpha < 128 ? 0xFFFF : nearest_rgb12(colour))
                    << "frame " << f << " (" << x << ", " << y << ")";
            }
        }
        for (int turn = 1; turn < 4; ++turn) {
            const std::vector<uint16_t> turned = drawn_frame(assets, f, turn);
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 24; ++x) {
                    const int sx = (turn & 1) != 0 ? 23 - x : x;
                    const int sy = (turn & 2) != 0 ? 15 - y : y;
                    ASSERT_EQ(turned[static_cast<std::size_t>(y * 24 + x)],
                              drawn[static_cast<std::size_t>(sy * 24 + sx)])
                        << "frame " << f << " turn " << turn << " (" << x << ", " << y << ")";
                }
            }
        }
    }
    // Frames of one tile need no sprites of their own.
    options.frame_width = options.frame_height = 8;
    EXPECT_TRUE(convert_picture(picture, "sheet.png", options).frame_sprites.empty());
}

TEST(OwnFont, TheGlyphsAreTheCharactersInOrderAndTheTableFindsThem) {
    ConvertOptions options;
    options.mode = AssetMode::kFont;
    options.first_tile = 100;
    options.font_codes = codes_of_chars("A C");
    // Five tiles; the last two are past the font's characters.
    const Assets assets = convert_picture(tiles_picture(5, 1), "font.png", options);
    EXPECT_EQ(assets.tiles.size(), 3u);
    EXPECT_EQ(assets.tile_palettes.size(), 3u);
    EXPECT_EQ(assets.first_char, ' ');
    EXPECT_EQ(assets.char_count, 'C' - ' ' + 1);
    ASSERT_EQ(assets.char_tiles.size(), static_cast<std::size_t>(assets.char_count));
    EXPECT_EQ(assets.char_tiles['A' - ' '], 100);
    EXPECT_EQ(assets.char_tiles[0], 101);
    EXPECT_EQ(assets.char_tiles['C' - ' '], 102);
    EXPECT_EQ(assets.char_tiles['B' - ' '], 101) << "a code the font lacks shows its space";

    options.font_codes = codes_of_range("0x30-57");
    const Assets digits = convert_picture(tiles_picture(10, 1), "digits.png", options);
    EXPECT_EQ(digits.first_char, '0');
    EXPECT_EQ(digits.char_count, 10);
    EXPECT_EQ(digits.char_tiles.back(), 109);
}

}  // namespace
}  // namespace biosrt::assets
