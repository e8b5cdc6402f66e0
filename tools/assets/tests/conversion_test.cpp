// The conversion: pictures through map (and sprites) composed by the runtime show the
// picture's pixels in every format; flips are found; colours that do not fit are named.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/display_state.hpp"
#include "display/tile_patterns.hpp"
#include "extras/debug_font.hpp"
#include "tools/assets/asset_error.hpp"
#include "tools/assets/conversion.hpp"
#include "tools/assets/preview.hpp"

namespace biosrt::assets {
namespace {

// Any alpha under 128 counts as transparent; the colour's components then do not matter.
constexpr Rgba kClear{0, 0, 0, 0};

uint8_t widen(int six_bits) {
    // The top two bits are repeated below the six, so that 0 stays 0 and 63 becomes 255 with even
    // steps between them: 60 gives 240 + 3 = 243.
    return static_cast<uint8_t>(six_bits << 2 | six_bits >> 4);
}

// What the screen shows of a picture colour: each component to the nearest 4 bits (or the
// nearest 6-bit grey), stored as 6 bits, widened as the screen dump widens it.
Rgba shown(Rgba colour, bool shades) {
    // Worked out here apart from the converter, so that an error in its rounding is not repeated
    // in the expected value.
    auto component = [&](uint8_t value) {
        if (!shades) {
            // A 4-bit level n stands for 17 * n in the picture and for 4 * n of the screen's 64
            // levels. 80h is 128, 128 / 17 is about 7.5 and rounds to 8, so level 32, which is
            // shown as 130.
            return widen(4 * static_cast<int>(std::lround(value / 17.0)));
        }
        int best = 0;
        // Tries all 64 levels as they are shown. C0h is 192; level 47 shows as 190 and level 48 as
        // 195, so 47 is nearest. The strict comparison keeps the darker of two equally near
        // levels.
        for (int v = 0; v < 64; ++v) {
            if (std::abs(widen(v) - value) < std::abs(widen(best) - value)) {
                best = v;
            }
        }
        return widen(best);
    };
    return {component(colour.red), component(colour.green), component(colour.blue), 255};
}

Rgba screen_pixel(const PreviewScreen& preview, int x, int y) {
    // Layout 0 puts the console picture at (48, 28) of the host screen.
    const HostColour colour = preview.colours[preview.screen[(28 + y) * 320 + 48 + x]];
    return {widen(colour.red), widen(colour.green), widen(colour.blue), 255};
}

// Every pixel of the picture shows on the screen as the console shows its colour; a
// transparent one shows the background, as the corner of the screen that no tile covers.
void expect_screen_shows(const PreviewScreen& preview, const RgbaImage& picture, bool shades) {
    // (223, 143) is the last pixel of the console picture. A picture passed here has to leave it
    // uncovered, or the background would be read from the picture itself.
    const Rgba background = screen_pixel(preview, 223, 143);
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgba expected =
                picture.at(x, y).alpha < 128 ? background : shown(picture.at(x, y), shades);
            // The count goes up on a mismatch alone, as && does not evaluate its right side
            // otherwise. The first five are described and the rest just counted, so that a wholly
            // wrong picture does not flood the log.
            if (screen_pixel(preview, x, y) != expected && ++wrong <= 5) {
                const Rgba got = screen_pixel(preview, x, y);
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") shows " << int(got.red) << ","
                              << int(got.green) << "," << int(got.blue) << ", not "
                              << int(expected.red) << "," << int(expected.green) << ","
                              << int(expected.blue);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// One way to convert the test picture. The number of colours a tile is chosen to fill the format's
// palette or stay within it, and palette_base has to suit the transparency, because in the 2-plane
// modes colour 0 is clear in palettes 4 to 7 and 12 to 15 alone.
struct FormatCase {
    const char* name;
    TileFormat format;
    bool shades;
    int colours_a_tile;  // besides transparent pixels
    bool transparent;    // some pixels transparent (wants palettes 4-7 in the 2-plane modes)
    int palette_base;
};

// Colours of 12-bit and not, greys of 6-bit and not.
const std::vector<Rgba> kColours = {
    {0xFF, 0x00, 0x00, 255}, {0x12, 0x34, 0x56, 255}, {0x00, 0xCC, 0x33, 255},
    {0xEE, 0xDD, 0x11, 255}, {0x80, 0x80, 0x80, 255}, {0x01, 0x02, 0xFE, 255},
    {0x55, 0x00, 0xAA, 255}, {0xFF, 0xFF, 0xFF, 255}, {0x33, 0x99, 0x66, 255},
    {0x00, 0x00, 0x00, 255}, {0xA0, 0x70, 0x10, 255}, {0x44, 0x44, 0xBB, 255},
};
// FFh, 82h, 61h and 0 are levels the screen shows exactly; C0h becomes 190 and 40h becomes 65, so
// a picture using either has something to round.
const std::vector<Rgba> kGreys = {
    {0xFF, 0xFF, 0xFF, 255}, {0xC0, 0xC0, 0xC0, 255}, {0x82, 0x82, 0x82, 255},
    {0x40, 0x40, 0x40, 255}, {0x00, 0x00, 0x00, 255}, {0x61, 0x61, 0x61, 255},
};

// 64 x 48 pixels. The first four tiles are one asymmetric tile and its three flips; the rest
// draw from a few colour groups, so palettes are shared and tiles repeat.
RgbaImage test_picture(const FormatCase& c) {
    const std::vector<Rgba>& colours = c.shades ? kGreys : kColours;
    RgbaImage picture(64, 48);
    for (int ty = 0; ty < 6; ++ty) {
        for (int tx = 0; tx < 8; ++tx) {
            const int t = ty * 8 + tx;
            // Tiles 0 to 3 share group 0. From tile 4 the pattern repeats after 16 tiles and the
            // colour group after 4, so tiles 4, 8, 12 and 16 draw on the same colours in different
            // patterns. Tile 4 has group 0 and seed 0 and so equals tile 0.
            const int group = t < 4 ? 0 : (t - 4) % 16 % 4;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // The flips of tile 0 for tiles 1-3; tiles 20 on repeat tiles 4-19.
                    const int sx = t == 1 || t == 3 ? 7 - x : x;
                    // Tile 1 is turned left to right, tile 2 top to bottom and tile 3 both ways,
                    // the same order as the flip bits expected in MapFlips.
                    const int sy = t == 2 || t == 3 ? 7 - y : y;
                    const int seed = t < 4 ? 0 : (t - 4) % 16;
                    // The values run from 0 to colours_a_tile, one more than the tile may have
                    // colours. The extra value is replaced below, by a transparent pixel or by the
                    // group's first colour again, so a tile never exceeds its limit. The square of
                    // the row makes the pattern differ from its own mirror images.
                    const int pick = (sx * 3 + sy * sy + seed) % (c.colours_a_tile + 1);
                    Rgba colour = colours[static_cast<std::size_t>(
                        (group * c.colours_a_tile + pick) % static_cast<int>(colours.size()))];
                    if (c.transparent && pick == c.colours_a_tile) {
                        colour = kClear;
                    } else if (!c.transparent && pick == c.colours_a_tile) {
                        colour = colours[static_cast<std::size_t>(group * c.colours_a_tile) %
                                         colours.size()];
                    }
                    picture.at(tx * 8 + x, ty * 8 + y) = colour;
                }
            }
        }
    }
    return picture;
}

class MapFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MapFormats, TheComposedScreenShowsThePicture) {
    const FormatCase& c = GetParam();
    const RgbaImage picture = test_picture(c);
    ConvertOptions options;
    options.format = c.format;
    options.shades = c.shades;
    options.palette_base = c.palette_base;
    // The picture has 8 x 6 cells, within a map's 32 x 32, and its 64 x 48 pixels leave the corner
    // that the screen check reads as background free.
    const Assets assets = convert_picture(picture, "test.png", options);
    expect_screen_shows(compose_preview(assets), picture, c.shades);
    // Tiles 1-3 are tile 0 flipped; tiles 20 on repeat earlier ones.
    EXPECT_LT(assets.tiles.size(), 20u);
    // Makes sure that the case did contain colours the console cannot show, so that the screen
    // comparison has tested rounding too.
    EXPECT_GT(assets.rounded_colours, 0);
}

// The cases with transparent pixels in a 1bpp or 2bpp format start at palette 4, where colour 0 is
// clear, and have one colour fewer than their opaque partners, whose second or third colour takes
// its place. The 4-bit formats have transparency in any palette, hence the bases 0 and 3.
INSTANTIATE_TEST_SUITE_P(
    Formats, MapFormats,
    ::testing::Values(FormatCase{"OneBit", TileFormat::k1bpp, false, 1, true, 4},
                      FormatCase{"OneBitOpaque", TileFormat::k1bpp, false, 2, false, 0},
                      FormatCase{"TwoPlanes", TileFormat::k2bpp, false, 3, false, 0},
                      FormatCase{"TwoPlanesSeeThrough", TileFormat::k2bpp, false, 2, true, 4},
                      FormatCase{"FourPlanes", TileFormat::k4bppPlanar, false, 6, true, 0},
                      FormatCase{"Packed", TileFormat::k4bppPacked, false, 7, true, 3},
                      FormatCase{"ShadesOneBit", TileFormat::k1bpp, true, 1, true, 4},
                      FormatCase{"ShadesOneBitOpaque", TileFormat::k1bpp, true, 2, false, 0},
                      FormatCase{"ShadesTwoPlanes", TileFormat::k2bpp, true, 3, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MapFlips, ATileAndItsFlipsShareOneTileNumber) {
    const RgbaImage picture = test_picture({"", TileFormat::k4bppPacked, false, 7, true, 0});
    ConvertOptions options;
    options.first_tile = 100;
    options.palette_base = 2;
    const Assets assets = convert_picture(picture, "test.png", options);
    ASSERT_EQ(assets.map.size(), 48u);
    // A map word holds the tile number in its low 9 bits, the palette in bits 9 to 12, the
    // horizontal flip in bit 14 and the vertical flip in bit 15.
    const uint16_t tile = assets.map[0] & 0x1FF;
    EXPECT_EQ(tile, 100);
    // The shift is done before the mask, so this reads bits 9 to 12.
    EXPECT_EQ(assets.map[0] >> 9 & 15, 2) << "palette 0 of the data is palette 2";
    // The flips of cells 0 to 3: none, left to right, top to bottom, both. Since tile 0 comes
    // first in the picture, it is the one stored and the others refer to it.
    const uint16_t flips[] = {0x0000, 0x4000, 0x8000, 0xC000};
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(assets.map[static_cast<std::size_t>(t)] & 0x1FF, tile) << "cell " << t;
        EXPECT_EQ(assets.map[static_cast<std::size_t>(t)] & 0xC000, flips[t]) << "cell " << t;
    }
}

// A picture of tiles side by side, tile t of the colours colours[t].
RgbaImage tiles_of(const std::vector<std::vector<Rgba>>& colours) {
    RgbaImage picture(static_cast<int>(colours.size()) * 8, 8);
    for (std::size_t t = 0; t < colours.size(); ++t) {
        for (int p = 0; p < 64; ++p) {
            // The colours are dealt out in reading order and start again when used up, and a new
            // row goes on where the last one stopped. Three colours put colour 2 at the start of
            // row 1. An empty list of colours would divide by zero.
            picture.at(static_cast<int>(t) * 8 + p % 8, p / 8) = colours[t][p % colours[t].size()];
        }
    }
    return picture;
}

Rgba grey_rgb(uint8_t level) {
    return {level, level, level, 255};
}

// n tiles of three colours each, no colour in two tiles.
std::vector<std::vector<Rgba>> distinct_tiles(int n) {
    std::vector<std::vector<Rgba>> tiles;
    for (int t = 0; t < n; ++t) {
        tiles.push_back({});
        for (int c = 0; c < 3; ++c) {
            // Counts through the 12-bit colours, red in the low digit and green in the next. Tile
            // 16 gets 48, 49 and 50, that is #030, #130 and #230. Multiples of 17 are exact, so
            // none is rounded into another. The scheme holds up to 85 tiles, where i reaches 254.
            const int i = t * 3 + c;
            tiles.back().push_back({static_cast<uint8_t>(17 * (i % 16)),
                                    static_cast<uint8_t>(17 * (i / 16)), 0x00, 255});
        }
    }
    return tiles;
}

struct RefusalCase {
    const char* name;
    RgbaImage picture;
    ConvertOptions options;
    std::string message;
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, NameWhatDoesNotFit) {
    const RefusalCase& c = GetParam();
    try {
        // A conversion that returns is itself the failure. The message is compared whole, as it
        // has to name the file, the place and the limit; an exception of another type is not
        // caught and fails the test too.
        convert_picture(c.picture, "pic.png", c.options);
        ADD_FAILURE() << "converted";
    } catch (const AssetError& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

// This and the three helpers after it take the options by value and return the changed copy, so
// that they can be nested within a case without one case affecting another.
ConvertOptions with(TileFormat format, AssetMode mode = AssetMode::kMap) {
    ConvertOptions options;
    options.format = format;
    options.mode = mode;
    return options;
}

ConvertOptions based(ConvertOptions options, int base) {
    options.palette_base = base;
    return options;
}

ConvertOptions first(ConvertOptions options, int first_tile) {
    options.first_tile = first_tile;
    return options;
}

ConvertOptions framed(ConvertOptions options, int width, int height) {
    options.frame_width = width;
    options.frame_height = height;
    return options;
}

const Rgba kRed{0xFF, 0, 0, 255}, kGreen{0, 0xFF, 0, 255}, kBlue{0, 0, 0xFF, 255},
    kWhite{0xFF, 0xFF, 0xFF, 255};

// The limits behind the numbers: a 1bpp palette holds two colours, or one where colour 0 must stay
// clear; from base 14 two of the 16 palettes are left, so the third tile, with colours 6 to 8,
// finds no room; and a sprite's colours are counted for the frame as a whole, so {red, green}
// beside {blue, white} makes four although neither tile has more than two. The tile named is the
// first that does not fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        RefusalCase{"FourColoursInATwoPlaneTile", tiles_of({{kRed}, {kRed, kGreen, kBlue, kWhite}}),
                    with(TileFormat::k2bpp),
                    "pic.png: tile (1, 0) has 4 colours (#00F #0F0 #F00 #FFF), but a 2bpp "
                    "palette holds 3 colours besides colour 0"},
        RefusalCase{"TwoColoursAndClearInAOneBitTile",
                    tiles_of({{kRed, kGreen, kClear}, {kRed, kGreen, kClear}}),
                    based(with(TileFormat::k1bpp, AssetMode::kTiles), 4),
                    "pic.png: tiles (0, 0), (1, 0) have 2 colours (#0F0 #F00), but a 1bpp "
                    "palette holds 1 colour besides colour 0"},
        RefusalCase{"ThreeColoursInAOneBitTile", tiles_of({{kRed}, {kRed, kGreen, kBlue}}),
                    with(TileFormat::k1bpp),
                    "pic.png: tile (1, 0) has 3 colours (#00F #0F0 #F00), but a 1bpp palette "
                    "holds 2 colours besides colour 0"},
        RefusalCase{"SeventeenPalettes", tiles_of(distinct_tiles(17)), with(TileFormat::k2bpp),
                    "pic.png: the colours do not fit in 16 palettes of 3 colours besides "
                    "colour 0: no room for tile (16, 0) (#030 #130 #230)"},
        RefusalCase{"PalettesFromBase14", tiles_of(distinct_tiles(3)),
                    based(with(TileFormat::k2bpp), 14),
                    "pic.png: the colours do not fit in 2 palettes of 3 colours besides colour "
                    "0: no room for tile (2, 0) (#600 #700 #800)"},
        RefusalCase{"SpriteFrameColours",
                    tiles_of({{kRed}, {kGreen}, {kRed, kGreen}, {kBlue, kWhite}}),
                    framed(with(TileFormat::k2bpp, AssetMode::kSprites), 16, 8),
                    "pic.png: the frame at tile (2, 0) has 4 colours (#00F #0F0 #F00 #FFF), "
                    "but a 2bpp palette holds 3 colours besides colour 0"},
        RefusalCase{"TilesPastTile511", tiles_of(distinct_tiles(3)),
                    first(with(TileFormat::k4bppPacked), 510),
                    "pic.png: needs 3 tiles, but tiles 510 to 511 are only 2"},
        RefusalCase{"MapWiderThanALayer", RgbaImage(264, 8), with(TileFormat::k4bppPacked),
                    "pic.png: 264 x 8 pixels, larger than a map's 256 x 256 (32 x 32 cells)"},
        RefusalCase{"SizeNotOfWholeTiles", RgbaImage(20, 16), with(TileFormat::k4bppPacked),
                    "pic.png: 20 x 16 pixels, not a whole number of 8 x 8 tiles"},
        RefusalCase{"ColourForShades", tiles_of({{grey_rgb(0x80)}, {kRed}}),
                    [] {
                        // No helper sets shades, so a lambda called at once builds these options
                        // within the list.
                        ConvertOptions o = with(TileFormat::k2bpp);
                        o.shades = true;
                        return o;
                    }(),
                    "pic.png: pixel (8, 0) is #FF0000, not a grey (--shades takes greys)"},
        RefusalCase{"NineGreys",
                    tiles_of({{grey_rgb(0), grey_rgb(30), grey_rgb(60)},
                              {grey_rgb(90), grey_rgb(120), grey_rgb(150)},
                              {grey_rgb(180), grey_rgb(210), grey_rgb(240)}}),
                    [] {
                        ConvertOptions o = with(TileFormat::k2bpp);
                        o.shades = true;
                        return o;
                    }(),
                    "pic.png: 9 grey levels, but the ShadeMap holds 8 shade numbers"},
        RefusalCase{"SeeThroughInAnOpaquePalette", tiles_of({{kRed, kClear}}),
                    based(with(TileFormat::k2bpp), 8),
                    "pic.png: transparent pixels, but colour 0 is drawn in palette 8 in the "
                    "2-plane modes; --palette-base 4-7 or 12-15 keeps it clear"},
        RefusalCase{"SeeThroughPastPalette7",
                    [] {
                        auto tiles = distinct_tiles(5);
                        // Tile 0 now has three colours and a transparent pixel, which still fits
                        // one palette. But transparency limits the choice to the four palettes
                        // whose colour 0 is clear, and five tiles without a common colour need
                        // five.
                        tiles[0].push_back(kClear);
                        return tiles_of(tiles);
                    }(),
                    with(TileFormat::k2bpp),
                    "pic.png: the colours do not fit in 4 palettes of 3 colours besides colour "
                    "0: no room for tile (4, 0) (#C00 #D00 #E00)"},
        RefusalCase{"SpritesBelowPalette8", tiles_of({{kRed}}),
                    based(framed(with(TileFormat::k2bpp, AssetMode::kSprites), 8, 8), 4),
                    "--palette-base 4: sprites use palettes 8 to 15"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Colours, RoundedColoursAreCountedAndExactRefusesThem) {
    // The second tile alternates its two colours over 64 pixels, so #123456 fills 32. #112233 is
    // made of multiples of 17 and is exact, which leaves one rounded colour.
    RgbaImage picture = tiles_of({{kRed}, {{0x12, 0x34, 0x56, 255}, {0x11, 0x22, 0x33, 255}}});
    ConvertOptions options;
    const Assets assets = convert_picture(picture, "pic.png", options);
    EXPECT_EQ(assets.rounded_colours, 1);
    EXPECT_EQ(assets.rounded_pixels, 32);
    // #123456 becomes #135, beside #123 exactly.
    ASSERT_EQ(assets.palettes.size(), 1u);
    // The palette is in ascending order of the 12-bit words, not in that of the picture, where red
    // comes first. Entry 0 is left to colour 0.
    EXPECT_EQ(assets.palettes[0][1], 0x123);
    EXPECT_EQ(assets.palettes[0][2], 0x135);
    EXPECT_EQ(assets.palettes[0][3], 0xF00);

    // The same picture is now refused at its first inexact pixel in reading order, (8, 0), the
    // corner of the second tile.
    options.exact = true;
    try {
        convert_picture(picture, "pic.png", options);
        ADD_FAILURE() << "converted";
    } catch (const AssetError& error) {
        EXPECT_STREQ(error.what(),
                     "pic.png: pixel (8, 0) is #123456, which the console cannot show "
                     "(nearest #135; --exact)");
    }
}

TEST(Colours, TransparentColourAndAlphaBecomeColourZero) {
    // The first three pixels are red, a green with alpha 100 and the colour named as transparent.
    // Alpha counts as transparent below 128, so 100 does.
    RgbaImage picture = tiles_of({{kRed, {0, 0xFF, 0, 100}, {0x12, 0x34, 0x56, 255}}});
    ConvertOptions options;
    options.transparent = Rgba{0x12, 0x34, 0x56, 255};
    const Assets assets = convert_picture(picture, "pic.png", options);
    ASSERT_EQ(assets.tiles.size(), 1u);
    EXPECT_EQ(assets.tiles[0][0], 1);
    EXPECT_EQ(assets.tiles[0][1], 0) << "alpha under half";
    EXPECT_EQ(assets.tiles[0][2], 0) << "the --transparent colour";
    EXPECT_EQ(assets.rounded_colours, 0) << "a transparent colour is not rounded";
}

TEST(Colours, TheTransparentColourMatchesEveryColourThatRoundsToItsWord) {
    // #123456 and #113355 are both #135 on the console; #123 is not.
    const Rgba a{0x12, 0x34, 0x56, 255}, b{0x11, 0x33, 0x55, 255}, other{0x11, 0x22, 0x33, 255};
    ConvertOptions options;
    options.transparent = Rgba{0x12, 0x34, 0x56, 255};
    const Assets assets = convert_picture(tiles_of({{a, b, other}}), "pic.png", options);
    ASSERT_EQ(assets.palettes.size(), 1u);
    EXPECT_EQ(assets.palettes[0][1], 0x123);
    EXPECT_EQ(assets.palettes[0][2], 0) << "one colour besides colour 0";
    for (int p = 0; p < 64; ++p) {
        // Pixels 0 and 1 of each three are a and b, both transparent, and the third is the one
        // drawn. Comparing the exact RGB value instead of the 12-bit word would leave b visible.
        EXPECT_EQ(assets.tiles[0][static_cast<std::size_t>(p)], p % 3 == 2 ? 1 : 0) << p;
    }
}

TEST(Colours, TheFirstTenRoundedColoursAreKeptInTheOrderOfTheirValues) {
    std::vector<Rgba> colours;
    for (int i = 0; i < 12; ++i) {
        // Twelve reds from F1h down to 41h, the brightest first, so that keeping the first ten in
        // the picture's order would give another list than keeping the ten smallest.
        colours.push_back({static_cast<uint8_t>(0xF1 - i * 0x10), 0, 0, 255});
    }
    const Assets assets = convert_picture(tiles_of({colours}), "pic.png", ConvertOptions{});
    EXPECT_EQ(assets.rounded_colours, 12);
    // The count covers all twelve colours, while the list stops at ten: from 41h to D1h, with E1h
    // and F1h left out.
    ASSERT_EQ(assets.rounded.size(), 10u);
    EXPECT_EQ(assets.rounded.front().colour, (Rgba{0x41, 0, 0, 255}));
    EXPECT_EQ(assets.rounded.front().key, 0x400);
    EXPECT_EQ(assets.rounded.back().colour, (Rgba{0xD1, 0, 0, 255}));
}

TEST(Sprites, FramesKeepTheirTileOrderAndPalettes) {
    // Two 16 x 8 frames side by side: red, green and blue fill a 2-plane palette, so the
    // white frame takes the next one.
    RgbaImage picture = tiles_of({{kRed, kGreen, kBlue}, {kRed}, {kWhite}, {kWhite}});
    ConvertOptions options = framed(with(TileFormat::k2bpp, AssetMode::kSprites), 16, 8);
    options.first_tile = 10;
    options.palette_base = 9;
    const Assets assets = convert_picture(picture, "sheet.png", options);
    EXPECT_EQ(assets.frame_count, 2);
    EXPECT_EQ(assets.frame_columns, 2);
    EXPECT_EQ(assets.frame_rows, 1);
    // Frame 0 in palette 9 (sprite palette 1), frame 1 in palette 10.
    EXPECT_EQ(assets.sprite_tiles, (std::vector<uint16_t>{0x020A, 0x020B, 0x040C, 0x040D}));
    expect_screen_shows(compose_preview(assets), picture, false);

    options.dedupe = true;
    // Every entry of both frames now names tile 10, while the list keeps its four entries, one for
    // each tile of each frame.
    const Assets shared = convert_picture(tiles_of({{kRed}, {kRed}, {kRed}, {kRed}}), "s", options);
    EXPECT_EQ(shared.tiles.size(), 1u);
    EXPECT_EQ(shared.sprite_tiles, (std::vector<uint16_t>{0x020A, 0x020A, 0x020A, 0x020A}));
}

TEST(Tiles, DedupeKeepsTheFirstOfEachTileInReadingOrder) {
    const RgbaImage picture = tiles_of({{kRed}, {kGreen}, {kRed}, {kBlue, kRed}, {kGreen}});
    ConvertOptions options = with(TileFormat::k4bppPacked, AssetMode::kTiles);
    // Without dedupe the repeated red and green tiles are kept, five tiles for five cells.
    EXPECT_EQ(convert_picture(picture, "t", options).tiles.size(), 5u);
    options.dedupe = true;
    options.first_tile = 10;
    const Assets assets = convert_picture(picture, "t", options);
    ASSERT_EQ(assets.tiles.size(), 3u);
    EXPECT_EQ(assets.tile_palettes, (std::vector<uint8_t>{0, 0, 0}));
    // Which cell of the picture became which tile.
    EXPECT_EQ(assets.cell_tiles, (std::vector<uint16_t>{10, 11, 10, 12, 11}));
    EXPECT_EQ(assets.cell_columns, 5);
    EXPECT_EQ(assets.cell_rows, 1);
    // The preview of a tile set shows the stored tiles side by side, so the picture to compare
    // with is the three different tiles and not the five cells.
    expect_screen_shows(compose_preview(assets), tiles_of({{kRed}, {kGreen}, {kBlue, kRed}}),
                        false);
}

TEST(Font, EachCodeFrom32IsATileWithItsGlyph) {
    ConvertOptions options = with(TileFormat::k2bpp, AssetMode::kFont);
    options.first_tile = 200;
    options.font_foreground = {0xFF, 0xCC, 0x00, 255};
    const Assets assets = convert_font(options);
    // The printable characters from 32 to 126 make 95 tiles. The array starts at code 32 whatever
    // first_tile is; that option changes the numbers the tiles are known by, not their place in
    // the data.
    ASSERT_EQ(assets.tiles.size(), 95u);
    ASSERT_EQ(assets.palettes.size(), 1u);
    EXPECT_EQ(assets.palettes[0][1], 0xFC0);
    // 'A' (41h) is tile 200 + 33: its top row 23h has the third pixel set.
    const TilePixels& a = assets.tiles['A' - 32];
    EXPECT_EQ((std::vector<uint8_t>(a.begin(), a.begin() + 8)),
              (std::vector<uint8_t>{0, 0, 1, 0, 0, 0, 0, 0}));
    // A glyph is 6 x 6 in its tile: the two last rows and columns are colour 0.
    for (const TilePixels& tile : assets.tiles) {
        // i serves as the column for rows 6 and 7 and as the row for columns 6 and 7. The or of
        // the four colour numbers is 0 just when all of them are.
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(tile[static_cast<std::size_t>(6 * 8 + i)] | tile[7 * 8 + i] |
                          tile[static_cast<std::size_t>(i * 8 + 6)] | tile[i * 8 + 7],
                      0);
        }
    }
    EXPECT_EQ(assets.tiles[0], TilePixels{}) << "the blank";
}

// The encoders' bytes, uploaded through the runtime's own services, give the colour numbers
// back in every format.
TEST(Encoding, EveryFormatUploadsBackToItsColourNumbers) {
    for (TileFormat format :
         {TileFormat::k1bpp, TileFormat::k2bpp, TileFormat::k4bppPlanar, TileFormat::k4bppPacked}) {
        TilePixels tile{};
        for (int p = 0; p < 64; ++p) {
            // 1bpp data says of a pixel merely whether it is set, so two values are used and the 1
            // is then replaced by the colour number that the upload gives a set pixel. The other
            // formats use all the numbers of their palette.
            const int colours = format == TileFormat::k1bpp ? 2 : palette_size(format);
            tile[static_cast<std::size_t>(p)] = static_cast<uint8_t>((p * 7 + p / 8) % colours);
            if (format == TileFormat::k1bpp && tile[static_cast<std::size_t>(p)] != 0) {
                tile[static_cast<std::size_t>(p)] = k1bppForeground;
            }
        }
        std::vector<uint8_t> bytes;
        encode_tile(format, tile, bytes);
        ASSERT_EQ(static_cast<int>(bytes.size()), tile_bytes(format));
        DisplayState display;
        // Both 4-bit formats go through the same upload call, which has to know the layout of the
        // bytes; the colour mode, 2 for planar and 3 for packed, tells it and must be set first.
        display.colour_mode = format == TileFormat::k4bppPlanar ? 2 : 3;
        if (format == TileFormat::k1bpp) {
            set_tiles_1bpp(display, 5, 1, bytes.data());
        } else if (format == TileFormat::k2bpp) {
            set_tiles_2bpp(display, 5, 1, bytes.data());
        } else {
            set_tiles_4bpp(display, 5, 1, bytes.data());
        }
        // The display keeps one colour number for each pixel, 64 to a tile, so tile 5 starts at
        // 320. Uploading to a tile other than 0 also shows that the position is right.
        EXPECT_TRUE(std::equal(tile.begin(), tile.end(), display.tiles.begin() + 5 * 64))
            << tile_format_name(format);
    }
    // A row of colours 1, 1, 3, 3, 2, 2, 0, 0 in two planes is F0h, 3Ch.
    TilePixels row{1, 1, 3, 3, 2, 2, 0, 0};
    std::vector<uint8_t> bytes;
    encode_tile(TileFormat::k2bpp, row, bytes);
    // The first byte holds the low bits of the eight colour numbers, leftmost pixel in the top
    // bit: 1 1 1 1 0 0 0 0. The second holds the high bits, 0 0 1 1 1 1 0 0. Swapped planes would
    // exchange colours 1 and 2.
    EXPECT_EQ(bytes[0], 0xF0);
    EXPECT_EQ(bytes[1], 0x3C);
}

}  // namespace
}  // namespace biosrt::assets
