// The state views against the renderer and the colour tables in every ColourMode: a map as
// the picture shows it, the tile sheet in the chosen palette, the palettes' swatches, and the
// lines that name what lies under a point.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "extras/picture_view.hpp"
#include "extras/state_views.hpp"
#include "render/colour_upload.hpp"
#include "render/compose.hpp"
#include "render/screen_output.hpp"
#include "render_test_helpers.hpp"

namespace biosrt {
namespace {

using testing::map_cell;

Rgb widened(const RgbEntry& entry) {
    return {widen_intensity(entry.red), widen_intensity(entry.green), widen_intensity(entry.blue)};
}

bool is_checker(Rgb colour) {
    return colour == kCheckerLight || colour == kCheckerDark;
}

// Distinct colours in every table, tiles whose pixels run through every colour number, and a
// layer-1 map of every palette and flip setting.
std::unique_ptr<DisplayState> varied_state(uint16_t colour_mode) {
    auto d = std::make_unique<DisplayState>();
    d->colour_mode = colour_mode;
    const int colours = colour_mode >= 2 ? 16 : 4;
    for (int tile = 0; tile < kTileCount; ++tile) {
        for (int pixel = 0; pixel < kTilePixels; ++pixel) {
            d->tiles[tile * kTilePixels + pixel] =
                static_cast<uint8_t>((pixel * 5 + pixel / 8 + tile) % colours);
        }
    }
    for (int i = 0; i < 256; ++i) {
        d->rgb_4bpp[i] = {static_cast<uint8_t>(i & 63), static_cast<uint8_t>(i >> 2),
                          static_cast<uint8_t>(63 - (i & 63)), 0};
    }
    for (int i = 0; i < 64; ++i) {
        d->rgb_2bpp[i] = {static_cast<uint8_t>(63 - i), static_cast<uint8_t>(i), 20, 0};
        d->shade_palettes[i / 4][i % 4] = static_cast<uint8_t>((i * 3) % 8);
    }
    for (int level = 0; level < 16; ++level) {
        d->shade_rgb[level] = {static_cast<uint8_t>(level * 4), 10, static_cast<uint8_t>(level), 0};
    }
    d->shade_map = {15, 1, 12, 3, 9, 5, 6, 0};
    for (int cell = 0; cell < kMapCells; ++cell) {
        d->maps[0][cell] = map_cell((cell * 7) % kTileCount, cell % 16, (cell / 16) % 2 != 0,
                                    (cell / 32) % 2 != 0);
    }
    d->scroll[0] = {37, 201};
    d->control = kControlLayer1;
    return d;
}

// The colour each host index shows once the current mode's colours are uploaded.
std::array<Rgb, 256> screen_colours(const DisplayState& display) {
    std::array<Rgb, 256> colours{};
    for_each_uploaded_colour(display, [&colours](int index, const RgbEntry& colour) {
        colours[index] = widened(colour);
    });
    return colours;
}

// 1 where the two pictures differ at (x, y), 0 where they agree.
int view_differs(const RgbImage& a, const RgbImage& b, int x, int y) {
    return a.at(x, y) == b.at(x, y) ? 0 : 1;
}

class StateViewsByMode : public ::testing::TestWithParam<uint16_t> {};

// Where layer 1 draws a pixel the map view shows the colour the screen does; where it leaves
// the background, the view shows the checkerboard.
TEST_P(StateViewsByMode, TheMapShowsWhatTheRendererDraws) {
    auto display = varied_state(GetParam());
    const auto frame = std::make_unique<FrameBuffer>();
    const auto background = std::make_unique<FrameBuffer>();
    compose_frame(*display, *frame);
    display->control = 0;
    compose_frame(*display, *background);
    const HostColourTable host{};
    const RgbImage view = draw_layer_map({*display, host, 0}, 0);
    const std::array<Rgb, 256> colours = screen_colours(*display);
    const PixelForm form = display->uses_4bpp_form() ? PixelForm::k4bpp : PixelForm::k2bpp;
    int drawn = 0;
    int transparent = 0;
    // The outline covers the window's edge: its inside is compared.
    for (int y = 1; y < kScreenHeight - 1; ++y) {
        for (int x = 1; x < kScreenWidth - 1; ++x) {
            const uint8_t byte = testing::colour_at(*frame, form, x, y);
            const uint8_t behind = testing::colour_at(*background, form, x, y);
            const Rgb shown = view.at((x + 37) & 0xFF, (y + 201) & 0xFF);
            if (is_checker(shown)) {
                ++transparent;
                EXPECT_EQ(byte, behind) << "screen " << x << ',' << y;
            } else {
                ++drawn;
                // Only in ColourMode 1 can a layer pixel be the background's very byte.
                if (GetParam() != 1) {
                    EXPECT_NE(byte, behind) << "screen " << x << ',' << y;
                }
                const uint8_t index = form == PixelForm::k2bpp ? host_index<PixelForm::k2bpp>(byte)
                                                               : host_index<PixelForm::k4bpp>(byte);
                EXPECT_EQ(shown, colours[index]) << "screen " << x << ',' << y;
            }
        }
    }
    EXPECT_GT(drawn, 1000);
    EXPECT_GT(transparent, 1000);
}

INSTANTIATE_TEST_SUITE_P(Modes, StateViewsByMode, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

// Tile 1 pixel (0, 0) holds colour number 1, pixel (3, 0) colour 0 (see varied_state).
TEST(StateViews, TheTileSheetTakesTheChosenPalettesColoursFromTheModesTables) {
    const struct {
        uint16_t mode;
        int palette;
        int px;
        const char* what;
    } cases[] = {
        {0, 1, 0, "shades: palette 1 colour 1"},   {0, 1, 3, "shades: colour 0 opaque"},
        {0, 5, 3, "shades: colour 0 transparent"}, {0, 13, 0, "shades: palette 13 colour 1"},
        {1, 2, 0, "2bpp: palette 2 colour 1"},     {1, 6, 3, "2bpp: colour 0 transparent"},
        {2, 9, 0, "4bpp: palette 9 colour 1"},     {3, 0, 3, "4bpp: colour 0 transparent"},
    };
    const HostColourTable host{};
    for (const auto& c : cases) {
        const auto display = varied_state(c.mode);
        const int colour = display->tiles[kTilePixels + c.px];
        ASSERT_EQ(colour, c.px == 0 ? 1 : 0);
        const RgbImage sheet = draw_tile_sheet({*display, host, c.palette});
        // Tile 1's pixel (px, 0) at twice its size after the row numbers, the sheet's edge and
        // tile 0, under the column numbers.
        const int x = kSheetLeft + 2 * (1 + 9 + c.px);
        const Rgb shown = sheet.at(x + 1, kSheetTop + 3);
        const bool transparent = colour == 0 && (c.mode >= 2 || (c.palette & 4) != 0);
        if (transparent) {
            EXPECT_TRUE(is_checker(shown)) << c.what;
            continue;
        }
        const RgbEntry expected = c.mode == 0
                                      ? colour_upload_detail::shade_colour(
                                            *display, display->shade_palettes[c.palette][colour])
                                  : c.mode == 1 ? display->rgb_2bpp[c.palette * 4 + colour]
                                                : display->rgb_4bpp[c.palette * 16 + colour];
        EXPECT_EQ(shown, widened(expected)) << c.what;
        EXPECT_EQ(sheet.at(x, kSheetTop + 2), shown) << c.what;
    }
}

// Swatch (column, row) of a section whose swatches start at `left`: its top-left pixel, which
// no number covers.
Rgb swatch_at(const RgbImage& image, int left, int column, int row) {
    return image.at(left + 1 + 11 * column, 14 + 11 * row);
}

TEST(StateViews, ThePalettesShowEveryTableAndTheHostColours) {
    const auto display = varied_state(0);
    HostColourTable host{};
    host[0xA7] = {12, 34, 56};
    const RgbImage image = draw_palettes({*display, host, 0});
    // The sections from the left: shade palettes, 2bpp, 4bpp, ShadeMap, ShadeRgbTable, host.
    EXPECT_EQ(swatch_at(image, 12, 2, 7),
              widened(colour_upload_detail::shade_colour(*display, display->shade_palettes[7][2])));
    EXPECT_EQ(swatch_at(image, 65, 3, 10), widened(display->rgb_2bpp[43]));
    EXPECT_EQ(swatch_at(image, 118, 13, 9), widened(display->rgb_4bpp[9 * 16 + 13]));
    EXPECT_EQ(swatch_at(image, 303, 0, 2), widened(display->shade_rgb[12]));
    EXPECT_EQ(swatch_at(image, 328, 0, 14), widened(display->shade_rgb[14]));
    EXPECT_EQ(swatch_at(image, 353, 7, 10),
              (Rgb{widen_intensity(12), widen_intensity(34), widen_intensity(56)}));
}

TEST(StateViews, APointNamesTheTileCellSpriteOrSwatchUnderIt) {
    auto display = varied_state(1);
    display->maps[0][3 * 32 + 5] = map_cell(300, 11, true, false);
    display->sprites[17] = {static_cast<uint16_t>(40 | 90 << 8),
                            static_cast<uint16_t>(12 | 3 << 9 | 0x2000 | 0x8000)};
    display->sprite_first = 16;
    display->sprite_count = 4;
    display->rgb_2bpp[43] = {52, 8, 8, 0};  // as set_palette_colour stores 0D22h
    HostColourTable host{};
    host[0xA7] = {12, 34, 56};
    const StateViewInput input{*display, host, 0};
    const struct {
        StateView view;
        int x;
        int y;
        std::string line;
    } cases[] = {
        {StateView::tiles, kSheetLeft + 2 * (1 + 9) + 1, kSheetTop + 2 * (1 + 9) + 1,
         "tile 33 (021h): pixel 0,0 colour 1"},
        {StateView::tiles, kSheetLeft + 2 * 9, kSheetTop + 10, ""},
        {StateView::tiles, 5, 30, ""},
        {StateView::layer1, 5 * 8 + 2, 3 * 8 + 1,
         "layer 1 cell 5,3 = 572Ch: tile 300, palette 11, H flip; pixel 42,25 colour 2"},
        {StateView::sprites, 22 * 1 + 5, 28 * 1 + 5,
         "sprite 17: tile word 0A60Ch: tile 12, palette 11 (field 3), x 40, y 90, in front of "
         "layer 2, inside the window, V flip; in the range"},
        {StateView::palettes, 65 + 1 + 11 * 3 + 4, 14 + 11 * 10 + 4,
         "2bpp palette 10 colour 3: 0D22h = 52,8,8 = #D32020"},
        {StateView::palettes, 118 + 1 + 11 * 13 + 4, 14 + 11 * 9 + 4,
         "4bpp palette 9 colour 13: 798h = 29,39,34 = #759E8A"},
        {StateView::palettes, 328 + 1 + 4, 14 + 11 * 14 + 4, "shade level 14: 56,10,14 = #E32838"},
        {StateView::palettes, 353 + 1 + 11 * 7 + 4, 14 + 11 * 10 + 4,
         "host colour 0A7h: 12,34,56 = #308AE3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe_state_view(input, c.view, c.x, c.y), c.line);
    }
}

// The sprite table redraws only the cells a change touches: after each change it is the table
// drawn afresh, and a sprite that only moved leaves it as it was.
TEST(StateViews, TheSpriteTableFollowsEachChangeAsAFreshDrawing) {
    auto display = varied_state(3);
    for (int n = 0; n < kSpriteCount; ++n) {
        display->sprites[n] = {static_cast<uint16_t>(n * 3),
                               static_cast<uint16_t>((n * 7) % kTileCount | (n % 8) << 9)};
    }
    display->sprite_first = 10;
    display->sprite_count = 20;
    const HostColourTable host{};
    const StateViewInput input{*display, host, 0};
    StateViewSet views;
    views.update(input);
    const struct {
        const char* change;
        void (*apply)(DisplayState&);
        bool table_changes;
    } cases[] = {
        {"a sprite moves", [](DisplayState& d) { d.sprites[12].position += 0x0101; }, false},
        {"a sprite takes another tile", [](DisplayState& d) { d.sprites[12].tile ^= 0x0005; },
         true},
        {"a sprite flips and changes palette",
         [](DisplayState& d) { d.sprites[127].tile ^= 0xC000 | 3 << 9; }, true},
        {"the range moves", [](DisplayState& d) { d.sprite_first = 25; }, true},
        {"the range reaches past the table", [](DisplayState& d) { d.sprite_count = 200; }, true},
        {"a tile's pixels change", [](DisplayState& d) { d.tiles[12 * kTilePixels] ^= 3; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply(*display);
        const StateViewChanges changed = views.update(input);
        EXPECT_EQ(changed[static_cast<int>(StateView::sprites)], c.table_changes);
        EXPECT_TRUE(views.images()[static_cast<int>(StateView::sprites)].pixels ==
                    draw_sprite_table(input).pixels);
    }
}

// A scroll or a line override moves the map view's outlines: after each change the view is the
// map drawn afresh, with no trace of the outlines it had.
TEST(StateViews, TheMapOutlinesFollowEachChangeAsAFreshDrawing) {
    auto display = varied_state(2);
    const HostColourTable host{};
    const StateViewInput input{*display, host, 0};
    StateViewSet views;
    views.update(input);
    const struct {
        const char* change;
        void (*apply)(DisplayState&);
    } cases[] = {
        {"the scroll moves a pixel", [](DisplayState& d) { d.scroll[0].x++; }},
        {"the scroll wraps at both edges",
         [](DisplayState& d) {
             d.scroll[0] = {250, 200};
         }},
        {"a line override moves the lines below it",
         [](DisplayState& d) {
             d.line_overrides[40] = {1, 10, 20, kOverrideUnchanged, 0};
         }},
        {"the override goes again", [](DisplayState& d) { d.line_overrides[40] = {}; }},
        {"the map and the scroll change together",
         [](DisplayState& d) {
             d.maps[0][0] ^= 1;
             d.scroll[0].y += 3;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply(*display);
        views.update(input);
        EXPECT_TRUE(views.images()[static_cast<int>(StateView::layer1)].pixels ==
                    draw_layer_map(input, 0).pixels);
    }
}

TEST(StateViews, AnAutoSheetDrawsEachTileInThePaletteOfItsFirstUse) {
    auto d = std::make_unique<DisplayState>();
    d->maps[0].fill(map_cell(1, 0));
    d->maps[0][40] = map_cell(5, 3);
    d->maps[1].fill(map_cell(1, 0));
    d->maps[1][7] = map_cell(6, 7, true);
    d->maps[1][8] = map_cell(5, 9);
    d->sprites[2].tile = static_cast<uint16_t>(7 | 2 << 9);
    d->sprites[3].tile = static_cast<uint16_t>(6 | 5 << 9);
    for (auto& sprite : d->sprites) {
        if (sprite.tile == 0) {
            sprite.tile = 1;
        }
    }
    const HostColourTable host{};
    const std::array<uint8_t, kTileCount> palettes = sheet_palettes({*d, host, kAutoSheetPalette});
    EXPECT_EQ(palettes[5], 3);   // layer 1 before layer 2
    EXPECT_EQ(palettes[6], 7);   // layer 2 before the sprites
    EXPECT_EQ(palettes[7], 10);  // a sprite's palettes are 8-15
    EXPECT_EQ(palettes[9], 0);   // no one's
    EXPECT_EQ(sheet_palettes({*d, host, 4})[5], 4);
}

TEST(StateViews, Layer2sMapOutlinesItsWindowWhereTheControlWordMasksByIt) {
    auto d = std::make_unique<DisplayState>();
    d->scroll[1] = {5, 7};
    d->layer2_window = {10, 20, 60, 50};
    const HostColourTable host{};
    for (const uint16_t mode : {0x0020, 0x0030}) {
        d->control = static_cast<uint16_t>(kControlLayer2 | mode);
        const RgbImage view = draw_layer_map({*d, host, 0}, 1);
        EXPECT_EQ(view.at(5 + 10, 7 + 20), kLayer2WindowOutline) << mode;
        EXPECT_EQ(view.at(5 + 30, 7 + 20), kLayer2WindowOutline) << mode;
        EXPECT_EQ(view.at(5 + 59, 7 + 35), kLayer2WindowOutline) << mode;
        EXPECT_NE(view.at(5 + 30, 7 + 35), kLayer2WindowOutline) << mode;
    }
    d->control = kControlLayer2;
    EXPECT_NE(draw_layer_map({*d, host, 0}, 1).at(5 + 10, 7 + 20), kLayer2WindowOutline);
    // Layer 1 has no window.
    d->control = static_cast<uint16_t>(kControlLayer2 | 0x0020);
    d->scroll[0] = d->scroll[1];
    EXPECT_NE(draw_layer_map({*d, host, 0}, 0).at(5 + 10, 7 + 20), kLayer2WindowOutline);
}

// Layer 1 over the background, sprite 3 at 100,60 in front: the picture view as the renderer
// composes it, and each toggle taking its pass out of the view alone.
std::unique_ptr<DisplayState> picture_state() {
    auto d = varied_state(2);
    d->sprites[3] = {static_cast<uint16_t>(100 | 60 << 8),
                     static_cast<uint16_t>(5 | 2 << 9 | 0x2000)};
    d->sprite_first = 3;
    d->sprite_count = 1;
    d->control = kControlLayer1 | kControlSprites | 0x0300;
    return d;
}

TEST(PictureView, ShowsTheCompositionAtTwiceItsSizeWithACaption) {
    const auto d = picture_state();
    const HostColourTable host{};
    const RgbImage view = draw_picture_view(*d, host, {});
    ASSERT_EQ(view.width, 448);
    ASSERT_EQ(view.height, 300);
    const auto frame = std::make_unique<FrameBuffer>();
    compose_frame(*d, *frame);
    const std::array<Rgb, 256> colours = screen_colours(*d);
    for (int y = 0; y < kScreenHeight; y += 5) {
        for (int x = 0; x < kScreenWidth; x += 3) {
            const Rgb expected = colours[testing::colour_at(*frame, PixelForm::k4bpp, x, y)];
            ASSERT_EQ(view.at(2 * x, 2 * y), expected) << x << "," << y;
            ASSERT_EQ(view.at(2 * x + 1, 2 * y + 1), expected) << x << "," << y;
        }
    }
}

TEST(PictureView, EachToggleTakesItsPassOutOfTheViewAlone) {
    const auto d = picture_state();
    const DisplayState before = *d;
    const HostColourTable host{};
    const RgbImage whole = draw_picture_view(*d, host, {});
    const RgbImage no_sprites = draw_picture_view(*d, host, {.sprites_hidden = true});
    const RgbImage no_layer1 = draw_picture_view(*d, host, {.layer1_hidden = true});
    // Under the sprite: the sprite, the layer, the background.
    const std::string on_sprite = describe_picture_view(*d, host, {}, 2 * 103, 2 * 62);
    EXPECT_EQ(on_sprite.substr(0, 21), "pixel 103,62: sprite ") << on_sprite;
    EXPECT_NE(view_differs(whole, no_sprites, 2 * 103, 2 * 62), 0);
    EXPECT_EQ(
        describe_picture_view(*d, host, {.sprites_hidden = true}, 2 * 103, 2 * 62).substr(0, 22),
        "pixel 103,62: layer 1:");
    EXPECT_EQ(
        describe_picture_view(*d, host, {.layer1_hidden = true}, 2 * 10, 2 * 10).substr(0, 31),
        "pixel 10,10: background: value ");
    // Away from the sprite, hiding it changes nothing.
    EXPECT_EQ(view_differs(whole, no_sprites, 2 * 10, 2 * 10), 0);
    EXPECT_NE(view_differs(whole, no_layer1, 2 * 10, 2 * 10) +
                  view_differs(whole, no_layer1, 2 * 11, 2 * 10),
              0);
    EXPECT_EQ(*d, before);
    EXPECT_EQ(describe_picture_view(*d, host, {}, 448, 10), "");
    EXPECT_EQ(describe_picture_view(*d, host, {}, 10, 288), "");
}

// The set draws the picture view again over the one it holds: after each change it is the view
// drawn afresh, with no trace of a longer caption or of the tints it had.
TEST(PictureView, TheSetsPictureFollowsEachChangeAsAFreshDrawing) {
    auto d = picture_state();
    d->control |= kControlSpriteWindow;
    d->sprite_window = {0, 0, 100, 144};
    const HostColourTable host{};
    StateViewInput input{*d, host, 0};
    StateViewSet views;
    views.update(input);
    const struct {
        const char* change;
        void (*apply)(DisplayState&, PictureToggles&);
    } cases[] = {
        {"the masks are shown", [](DisplayState&, PictureToggles& t) { t.masks_shown = true; }},
        {"the layers and the sprites are hidden",
         [](DisplayState&, PictureToggles& t) {
             t = {.layer1_hidden = true, .layer2_hidden = true, .sprites_hidden = true};
         }},
        {"every toggle goes back", [](DisplayState&, PictureToggles& t) { t = {}; }},
        {"a sprite moves",
         [](DisplayState& s, PictureToggles&) { s.sprites[3].position += 0x0305; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply(*d, input.toggles);
        views.update(input);
        EXPECT_TRUE(views.images()[static_cast<int>(StateView::picture)].pixels ==
                    draw_picture_view(*d, host, input.toggles).pixels);
    }
}

TEST(PictureView, TheMasksTintOnlyWhereAWindowMasks) {
    auto d = picture_state();
    d->control |= kControlSpriteWindow;
    d->sprite_window = {0, 0, 100, 144};  // the sprites only left of x 100
    const HostColourTable host{};
    const RgbImage plain = draw_picture_view(*d, host, {});
    const RgbImage masked = draw_picture_view(*d, host, {.masks_shown = true});
    EXPECT_EQ(view_differs(plain, masked, 2 * 50, 2 * 50), 0);
    EXPECT_NE(view_differs(plain, masked, 2 * 150, 2 * 50), 0);
}

}  // namespace
}  // namespace biosrt
