// The pixel explanation against the renderer: on a table of scenes and on random displays,
// every picture pixel's explained colour number and host colour are those the composition and
// the colour upload give it; and on small scenes it names what made the pixel and why.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "extras/pixel_explain.hpp"
#include "render/colour_upload.hpp"
#include "render/compose.hpp"
#include "render/screen_output.hpp"
#include "render_test_helpers.hpp"

namespace biosrt {
namespace {

using testing::fill_map;
using testing::fill_tile;
using testing::map_cell;
using testing::place_sprite;
using testing::set_cell;
using testing::set_tile_pixel;
using testing::sprite_word;

// The host's colour table as the upload fills it, each component cut to its low 6 bits. Entries
// that the upload does not visit stay 0,0,0.
HostColourTable uploaded_colours(const DisplayState& display) {
    HostColourTable colours{};
    for_each_uploaded_colour(display, [&colours](int index, const RgbEntry& c) {
        colours[index] = {static_cast<uint8_t>(c.red & 63), static_cast<uint8_t>(c.green & 63),
                          static_cast<uint8_t>(c.blue & 63)};
    });
    return colours;
}

// Every picture pixel of the composition of `display` against its explanation.
void expect_explanations_match(const DisplayState& display) {
    const auto frame = std::make_unique<FrameBuffer>();
    compose_frame(display, *frame);
    const HostColourTable colours = uploaded_colours(display);
    // The display's form decides which buffer of the frame is read and which host_index mapping
    // applies; both must follow the same flag.
    const bool wide = display.uses_4bpp_form();
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // The picture starts 8 pixels in from the left and top of the frame buffer, so picture
            // pixel 0,0 is read at 8,8. explain_pixel takes picture coordinates without that
            // offset.
            const uint8_t byte =
                wide ? *frame->pixel_4bpp(8 + x, 8 + y) : *frame->pixel_2bpp(8 + x, 8 + y);
            const uint8_t index =
                wide ? host_index<PixelForm::k4bpp>(byte) : host_index<PixelForm::k2bpp>(byte);
            const PixelExplanation e = explain_pixel(display, colours, x, y);
            // The first wrong pixel ends the function, so one fault does not report every pixel of
            // the picture. An ASSERT_ returns only from here, not from the calling test.
            ASSERT_EQ(e.colour_byte, byte) << "pixel " << x << "," << y << "\n" << describe(e);
            ASSERT_EQ(e.host_index, index) << "pixel " << x << "," << y;
            ASSERT_EQ(e.host_colour, colours[index]) << "pixel " << x << "," << y;
        }
    }
}

// A named display; build changes a fresh DisplayState, so each scene sets only what differs from
// the defaults.
struct Scene {
    const char* name;
    std::function<void(DisplayState&)> build;
};

// Tiles 1-4 with a pattern of colours 0-15, so that flips, palettes and transparency show.
void patterned_tiles(DisplayState& d) {
    for (int tile = 1; tile <= 4; ++tile) {
        for (int py = 0; py < 8; ++py) {
            for (int px = 0; px < 8; ++px) {
                // Colours rise by 1 along a row, by 3 from row to row and by 1 from tile to tile:
                // tile 1 has 2 + 9 + 1 = 12 at pixel (2,3). No row or column reads the same
                // backwards, so a flip always shows, and the mask brings 16 back to colour 0.
                set_tile_pixel(d, tile, px, py, static_cast<uint8_t>((px + 3 * py + tile) & 15));
            }
        }
    }
}

const Scene kScenes[] = {
    {"background of ColourMode 0", [](DisplayState& d) { d.control = 0x3200; }},
    {"background of ColourMode 2",
     [](DisplayState& d) {
         d.colour_mode = 2;
         d.control = 0x5300;
     }},
    {"layer 1 scrolled with flips in mode 0",
     [](DisplayState& d) {
         patterned_tiles(d);
         // Tiles repeat every 4 cells, palettes every 8, H flips every 3 and V flips every 5, so
         // the combinations drift against each other. Cell 15, for one, has tile 4, palette 7 and
         // both flips.
         for (int i = 0; i < kMapCells; ++i) {
             d.maps[0][i] = map_cell(1 + i % 4, i % 8, i % 3 == 0, i % 5 == 0);
         }
         d.scroll[0] = {13, 250};
         d.control = 0x0001;
     }},
    {"both layers inside the layer-2 window in mode 1",
     [](DisplayState& d) {
         d.colour_mode = 1;
         patterned_tiles(d);
         fill_map(d, 0, map_cell(1, 2));
         fill_map(d, 1, map_cell(2, 5, true));
         d.layer2_window = {20, 10, 120, 90};
         d.control = 0x0033;
     }},
    {"layer 2 outside its window, line overrides, mode 2",
     [](DisplayState& d) {
         d.colour_mode = 2;
         patterned_tiles(d);
         fill_map(d, 0, map_cell(3, 1));
         fill_map(d, 1, map_cell(4, 6, false, true));
         d.layer2_window = {50, 40, 100, 60};
         d.line_overrides[30] = {1, 77, kOverrideUnchanged, 5, 200};
         d.line_overrides[90] = {2, kOverrideUnchanged, 3, kOverrideUnchanged, kOverrideUnchanged};
         d.control = 0x0023;
     }},
    {"sprites in front of and behind layer 2, sprite window, mode 3",
     [](DisplayState& d) {
         d.colour_mode = 3;
         patterned_tiles(d);
         fill_map(d, 1, map_cell(2, 3));
         // One cell of layer 2 shows tile 0, which patterned_tiles leaves alone. It covers pixels
         // 96-103 by 48-55, where the sprites 2 (at 94,50) and 3 (at 98,53) cross it.
         set_cell(d, 1, 12, 6, map_cell(0, 0));
         d.sprite_window = {90, 40, 60, 40};
         d.sprite_first = 2;
         d.sprite_count = 6;
         // Each sprite lies 4 right and 3 down of the one before. As sprites are 8 pixels wide and
         // high, neighbours overlap and the order between them matters.
         for (int n = 2; n < 8; ++n) {
             place_sprite(d, n, 86 + 4 * n, 44 + 3 * n, sprite_word(1 + n % 4, n, n % 16));
         }
         d.control = 0x000E;
     }},
    {"overlapping sprites outside the window in mode 1",
     [](DisplayState& d) {
         d.colour_mode = 1;
         patterned_tiles(d);
         d.sprite_window = {100, 60, 8, 8};
         d.sprite_count = 4;
         // Steps of 2 pixels make all four sprites overlap, from 98,58 to 104,64, across the
         // window's corner at 100,60.
         for (int n = 0; n < 4; ++n) {
             place_sprite(d, n, 98 + 2 * n, 58 + 2 * n, sprite_word(1 + n, 4 + n % 2, n % 2));
         }
         d.control = 0x000C;
     }},
    {"a ColourMode above 3 in the 4bpp form",
     [](DisplayState& d) {
         d.colour_mode = 6;
         patterned_tiles(d);
         fill_map(d, 0, map_cell(1, 1));
         d.sprite_count = 1;
         place_sprite(d, 0, 30, 30, sprite_word(2, 1, 2));
         d.control = 0x0005;
     }},
    {"sprites at the picture's edges and a range past 127",
     [](DisplayState& d) {
         patterned_tiles(d);
         d.sprite_first = 120;
         // From 120 on, 20 sprites would reach number 139, but 127 is the last one; sprite 127 is
         // placed to show that the end of the table is still drawn.
         d.sprite_count = 20;
         // At 252 an 8-pixel sprite spans 252 to 259, so it crosses the 256 at which coordinates
         // wrap, both across and down.
         place_sprite(d, 120, 252, 252, sprite_word(1, 0, 0));
         place_sprite(d, 121, 220, 140, sprite_word(2, 1, 4));
         place_sprite(d, 127, 0, 0, sprite_word(3, 2, 8));
         d.control = 0x0004;
     }},
};

class SceneTest : public ::testing::TestWithParam<Scene> {};

TEST_P(SceneTest, EveryPixelIsExplainedAsComposed) {
    auto display = std::make_unique<DisplayState>();
    GetParam().build(*display);
    expect_explanations_match(*display);
}

// Test names may hold only letters, digits and underscores, so everything else becomes an
// underscore: "background of ColourMode 0" gives background_of_ColourMode_0. Two scenes whose
// names differ only in punctuation would collide. The cast matters because isalnum is undefined
// for a negative char.
INSTANTIATE_TEST_SUITE_P(Scenes, SceneTest, ::testing::ValuesIn(kScenes), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.name)) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
});

TEST(PixelExplainRandom, RandomDisplaysAreExplainedAsComposed) {
    // The seed is fixed, so a failing run can be repeated with the same standard library. Another
    // library may draw other displays, since the distribution's method is left to it.
    std::mt19937 rng(0x3E1A1E);
    const auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        auto d = std::make_unique<DisplayState>();
        for (uint8_t& pixel : d->tiles) {
            // One pixel in 20 may take any byte value, the rest stay within colours 0-15. The
            // explanation must agree with the renderer on the larger values too.
            pixel = static_cast<uint8_t>(below(20) == 0 ? below(256) : below(16));
        }
        for (ScreenMap& map : d->maps) {
            for (uint16_t& cell : map) {
                cell = static_cast<uint16_t>(below(0x10000));
            }
        }
        for (SpriteEntry& sprite : d->sprites) {
            sprite = {static_cast<uint16_t>(below(0x10000)), static_cast<uint16_t>(below(0x10000))};
        }
        d->sprite_first = static_cast<uint16_t>(below(128));
        // The count goes up to 139 and the first sprite up to 127, so many ranges run past the end
        // of the table.
        d->sprite_count = static_cast<uint16_t>(below(140));
        d->scroll[0] = {static_cast<uint16_t>(below(256)), static_cast<uint16_t>(below(256))};
        d->scroll[1] = {static_cast<uint16_t>(below(256)), static_cast<uint16_t>(below(256))};
        for (LineOverride& entry : d->line_overrides) {
            // About one line in ten gets an override, and about a third of its words are 0xFFFF.
            // Values in braces are evaluated from left to right, so the draws are taken in a fixed
            // order; function arguments would not promise that.
            if (below(10) == 0) {
                const auto word = [&] {
                    return static_cast<uint16_t>(below(3) == 0 ? 0xFFFF : below(0x10000));
                };
                entry = {static_cast<uint8_t>(1 + below(2)), word(), word(), word(), word()};
            }
        }
        d->layer2_window = {static_cast<uint8_t>(below(256)), static_cast<uint8_t>(below(256)),
                            static_cast<uint8_t>(below(256)), static_cast<uint8_t>(below(256))};
        d->sprite_window = {static_cast<uint8_t>(below(256)), static_cast<uint8_t>(below(256)),
                            static_cast<uint8_t>(below(256)), static_cast<uint8_t>(below(256))};
        for (RgbEntry& c : d->rgb_4bpp) {
            c = {static_cast<uint8_t>(below(64)), static_cast<uint8_t>(below(64)),
                 static_cast<uint8_t>(below(64)), 0};
        }
        d->control = static_cast<uint16_t>(below(0x10000));
        // Twelve runs take each ColourMode from 0 to 5 twice, which covers both pixel forms and
        // the modes above 3.
        d->colour_mode = static_cast<uint16_t>(run % 6);
        expect_explanations_match(*d);
    }
}

// One 8 x 8 tile of colour 1 on layer 1 at cell (2, 1), layer 2 off, sprite 5 at 40,8.
std::unique_ptr<DisplayState> small_scene() {
    auto d = std::make_unique<DisplayState>();
    d->colour_mode = 2;
    // Tile 7 is plain colour 1, so a layer pixel's colour does not depend on its place in the
    // tile. Tile 9 gets colour 6 at pixel (3,2), which the sprite at 40,8 brings to picture pixel
    // 43,10.
    fill_tile(*d, 7, 1);
    set_tile_pixel(*d, 9, 3, 2, 6);
    set_cell(*d, 0, 2, 1, map_cell(7, 3, true));
    d->sprite_first = 5;
    d->sprite_count = 1;
    place_sprite(*d, 5, 40, 8, sprite_word(9, 2, 0));
    d->control = 0x0005;
    return d;
}

TEST(PixelExplainText, NamesTheMapCellAndTilePixelOfALayerPixel) {
    const auto d = small_scene();
    // Pixel 17,9 lies in cell (2,1), which starts at 16,8, at offset (1,1); the H flip turns x
    // into 7 - 1 = 6. Palette 3 and colour 1 make 3 * 16 + 1 = 31h. The map word 4607h is 4000h
    // for the flip, 3 * 200h for the palette and 7 for the tile.
    const PixelExplanation e = explain_pixel(*d, uploaded_colours(*d), 17, 9);
    EXPECT_EQ(e.maker, PixelMaker::layer1);
    EXPECT_EQ(e.colour_byte, 0x31);
    const std::string text = describe(e);
    EXPECT_NE(text.find("map cell (2,1) = 4607h: tile 7, palette 3, H flip; tile pixel (6,1)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("made by layer 1: colour number 31h, host entry 31h"), std::string::npos)
        << text;
}

TEST(PixelExplainText, NamesTheSpriteOfASpritePixel) {
    const auto d = small_scene();
    // The sprite's palette field 2 stands for palette 8 + 2 = 10, so colour 6 gives 10 * 16 + 6 =
    // A6h. The tile word is 2 * 200h + 9 = 0409h.
    const PixelExplanation e = explain_pixel(*d, uploaded_colours(*d), 43, 10);
    EXPECT_EQ(e.maker, PixelMaker::sprite);
    EXPECT_EQ(e.sprite, 5);
    EXPECT_EQ(e.colour_byte, 0xA6);
    const std::string text = describe(e);
    EXPECT_NE(text.find("sprite 5: tile word 0409h (tile 9, palette 10 (field 2), no flips) at "
                        "40,8; tile pixel (3,2) = colour 6: drawn, 0A6h"),
              std::string::npos)
        << text;
}

// The scroll each layer was set to, and the running scroll of the line where that differs:
// the layer pass counts y on a line at a time, and line overrides replace x or y from their
// line on.
TEST(PixelExplainText, NamesTheScrollSetAndTheRunningScrollOfTheLine) {
    auto d = std::make_unique<DisplayState>();
    d->control = kControlLayer1 | kControlLayer2;
    d->scroll[0] = {13, 250};
    const struct {
        const char* what;
        void (*change)(DisplayState& d);
        int x;
        int y;
        const char* says;
    } cases[] = {
        {"the top line shows the scroll as set", [](DisplayState&) {}, 10, 0,
         "layer 2: scroll 0,0; map cell (1,0)"},
        {"further down, y runs on with the lines", [](DisplayState&) {}, 50, 92,
         "layer 2: scroll 0,0, running 0,92 on line 92; map cell (6,11)"},
        {"and wraps at 256", [](DisplayState&) {}, 0, 10,
         "layer 1: scroll 13,250, running 13,4 on line 10; map cell (1,0)"},
        {"an override sets x, another y, which runs on from its line",
         [](DisplayState& d) {
             d.scroll[1] = {5, 7};
             d.line_overrides[30] = {1, kOverrideUnchanged, kOverrideUnchanged, 77,
                                     kOverrideUnchanged};
             d.line_overrides[90] = {1, kOverrideUnchanged, kOverrideUnchanged, kOverrideUnchanged,
                                     3};
         },
         3, 92,
         "layer 2: scroll 5,7, running 77,5 on line 92 (line overrides set x at line 30, y at "
         "line 90); map cell (10,0)"},
        {"an override that keeps the values still names its line",
         [](DisplayState& d) {
             d.line_overrides[0] = {1, 13, 250, 0, 0};
         },
         0, 0,
         "layer 1: scroll 13,250, running 13,250 on line 0 (line overrides set x at line 0, y at "
         "line 0)"},
        {"an inactive entry changes nothing",
         [](DisplayState& d) {
             // A first field of 0 switches the entry off, so its 100s must not appear; the text
             // equals that of the case without overrides.
             d.line_overrides[40] = {0, 100, 100, 100, 100};
         },
         50, 92, "layer 2: scroll 0,0, running 0,92 on line 92; map cell (6,11)"},
    };
    for (const auto& c : cases) {
        // Each case changes its own copy, so no override or scroll carries over to the next one.
        auto scene = std::make_unique<DisplayState>(*d);
        c.change(*scene);
        const std::string text =
            describe(explain_pixel(*scene, uploaded_colours(*scene), c.x, c.y));
        EXPECT_NE(text.find(c.says), std::string::npos) << c.what << "\n" << text;
    }
}

// The host colour as the client gave it: a palette's 12-bit word with its 6-bit components and
// the 8-bit colour of the screen; a shade level's components.
TEST(PixelExplainText, GivesTheColourAsTheClientWroteIt) {
    auto d = small_scene();
    // Each 4-bit digit of 0D22h times 4 gives the 6-bit component: 13 * 4 = 52 and 2 * 4 = 8. For
    // 8 bits the top two bits are repeated at the bottom: 52 becomes 208 + 3 = 211 = D3h, and 8
    // becomes 32 = 20h.
    d->rgb_4bpp[3 * 16 + 1] = {52, 8, 8, 0};  // as set_palette_colour stores 0D22h
    EXPECT_NE(describe(explain_pixel(*d, uploaded_colours(*d), 17, 9))
                  .find("made by layer 1: colour number 31h, host entry 31h, palette 3 colour 1: "
                        "0D22h = 52,8,8 = #D32020\n"),
              std::string::npos);
    auto mono = std::make_unique<DisplayState>();
    mono->control = 0x0300;  // the background, ShadeMap entry 3
    EXPECT_EQ(summary(explain_pixel(*mono, uploaded_colours(*mono), 0, 0)),
              "pixel 0,0: background: value 50h (ControlWord 0300h, ColourMode 0); colour number "
              "50h, host entry 50h, shade level 6: 16,21,15 = #41553C");
}

TEST(PixelExplainText, SaysWhichWindowOrOverrideDecided) {
    auto d = small_scene();
    // A single pixel meets every reason at once: a line override, layer 2 hidden by its window,
    // and a sprite hidden by the sprite window.
    d->control = 0x003F;  // both layers, sprites, sprite window; layer 2 only outside its window
    fill_map(*d, 1, map_cell(7, 1));
    d->layer2_window = {0, 0, 224, 144};
    d->sprite_window = {0, 0, 10, 10};
    d->line_overrides[4] = {1, kOverrideUnchanged, 200, kOverrideUnchanged, kOverrideUnchanged};
    const std::string text = describe(explain_pixel(*d, uploaded_colours(*d), 43, 10));
    EXPECT_NE(text.find("line overrides set y at line 4"), std::string::npos) << text;
    EXPECT_NE(text.find("hidden by the layer-2 window"), std::string::npos) << text;
    // A sprite that covers the pixel is listed even though it is hidden there, together with what
    // hid it.
    EXPECT_NE(text.find("sprite 5:"), std::string::npos) << text;
    EXPECT_NE(text.find("hidden by the sprite window"), std::string::npos) << text;
}

}  // namespace
}  // namespace biosrt
