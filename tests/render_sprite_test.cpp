// The sprite pass and the 48 blitters: positions at the edges, the range, the order among
// sprites, priority against layer 2, the sprite window, transparency and flips, and the ways
// the 2bpp and 4bpp forms differ where sprites overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "param_names.hpp"
#include "render/background.hpp"
#include "render/compose.hpp"
#include "render/sprite_blitters.hpp"
#include "render/sprites.hpp"
#include "render/window_marks.hpp"
#include "render_test_helpers.hpp"

namespace biosrt {
namespace {

using testing::colour_at;
using testing::map_cell;
using testing::place_sprite;
using testing::Scene;
using testing::sprite_word;

// Each test builds a small scene, sets sprite entries and their range, runs the passes and
// compares buffer pixels with colours worked out from the rules. Tests of sprites alone fill the
// background once and then run the window marks and the sprite pass directly; those that need
// layer 2 go through compose_frame. The last tests call entries of the blitter tables straight on
// a prepared buffer. Nearly everything runs in both pixel forms, and the expectations part where a
// 2bpp sprite write replaces the marks held in the pixel's own byte while 4bpp keeps them apart.
constexpr auto k2 = PixelForm::k2bpp;
constexpr auto k4 = PixelForm::k4bpp;

// Palette 0 colour 1: below every sprite colour in both forms.
constexpr uint16_t kBackground = 0x0100;
// The control word's 0x0100 makes the fill write this colour number. The tests take it to mean
// that no sprite was drawn at a pixel.
constexpr uint8_t kBackgroundColour = 0x01;

constexpr int kMarkerTile = 3;

// Sprite palettes are the upper eight of sixteen. Palette 3 gives 11 << 2 = 0x2C in 2bpp, and
// palette 7 gives 15 << 4 = 0xF0 in 4bpp.
uint8_t palette_base(PixelForm form, int sprite_palette) {
    return static_cast<uint8_t>((8 + sprite_palette) << testing::palette_shift(form));
}

// A distinct, opaque colour number for each pattern pixel (in 2bpp distinct within 4 rows).
uint8_t marker(PixelForm form, int px, int py) {
    // In 2bpp the numbers run from 0 to 31 and row 4 repeats row 0; in 4bpp pixel (2, 3) gives
    // 0x33. The low four bits of a 4bpp marker are never 0, so it is opaque, but a 2bpp marker
    // needs a palette that draws colour 0. Use sprite palette 0: its bases 0x20 and 0x80 share no
    // bits with the markers, so the OR loses nothing.
    return static_cast<uint8_t>(form == k2 ? (py & 3) << 3 | px : py << 4 | (px + 1));
}

void set_marker_tile(DisplayState& display, PixelForm form) {
    for (int py = 0; py < 8; ++py) {
        for (int px = 0; px < 8; ++px) {
            testing::set_tile_pixel(display, kMarkerTile, px, py, marker(form, px, py));
        }
    }
}

// A scene in the form's ColourMode with the background filled and sprites on.
Scene sprite_scene(PixelForm form) {
    // The control word is set before the fill, which takes the display as it stands. A test that
    // changes the control word later and calls only the sprite passes keeps this background.
    Scene scene(form);
    scene.display->control = kBackground | kControlSprites;
    set_marker_tile(*scene.display, form);
    fill_background(*scene.display, *scene.frame);
    return scene;
}

// The passes are templates while the form is known only at run time, hence the branch. The window
// marks must come first, because the windowed blitters decide by them.
void run_sprite_passes(Scene& scene) {
    if (scene.form == k2) {
        mark_sprite_window<k2>(*scene.display, *scene.frame);
        draw_sprites<k2>(*scene.display, *scene.frame);
    } else {
        mark_sprite_window<k4>(*scene.display, *scene.frame);
        draw_sprites<k4>(*scene.display, *scene.frame);
    }
}

// The casts keep 16 bits, so a test can ask for a count as large as 0xFFFF.
void use_sprites(DisplayState& display, int first, int count) {
    display.sprite_first = static_cast<uint16_t>(first);
    display.sprite_count = static_cast<uint16_t>(count);
}

// Expects the marker sprite with its top-left pixel at buffer pixel (bx, by) and the rest of
// the buffer as it was; bx < 0 means no sprite at all.
void expect_only_marker_at(const Scene& scene, const FrameBuffer& before, int bx, int by) {
    const uint8_t base = palette_base(scene.form, 0);
    // The loops cover the margins as well as the picture, so a stray write beside the sprite is
    // caught. Coordinates are buffer pixels, 8 more than picture ones. The ASSERT leaves this
    // helper at the first wrong pixel, but not the test that called it.
    for (int row = 0; row < FrameBuffer::kRows; ++row) {
        for (int column = 0; column < testing::buffer_columns(scene.form); ++column) {
            const bool in_box =
                bx >= 0 && column >= bx && column < bx + 8 && row >= by && row < by + 8;
            const uint8_t expected = in_box
                                         ? marker(scene.form, column - bx, row - by) | base
                                         : testing::buffer_colour(before, scene.form, column, row);
            ASSERT_EQ(testing::buffer_colour(*scene.frame, scene.form, column, row), expected)
                << column << "," << row;
        }
    }
}

// Position 250 gives 258, which wraps to start 2. Columns 0 to 231 are drawn and 232 to 255
// skipped; for rows the last start drawn is 151.
struct EdgeCase {
    int coordinate;
    int buffer_start;  // (coordinate + 8) mod 256, or -1 when the sprite is skipped
};

class SpriteEdges : public ::testing::TestWithParam<std::tuple<PixelForm, bool, EdgeCase>> {};

TEST_P(SpriteEdges, TileStartsAtPositionPlus8OrIsSkipped) {
    const auto [form, vertical, edge] = GetParam();
    Scene scene = sprite_scene(form);
    // The axis not under test stays at 20, which is where the 28 in the expectation below comes
    // from.
    const int x = vertical ? 20 : edge.coordinate;
    const int y = vertical ? edge.coordinate : 20;
    place_sprite(*scene.display, 0, x, y, sprite_word(kMarkerTile, 0, 0));
    use_sprites(*scene.display, 0, 1);
    // A full copy, taken after the fill and before the passes, so that every pixel outside the
    // sprite has a value to be held to.
    const FrameBuffer before = *scene.frame;
    run_sprite_passes(scene);
    if (edge.buffer_start < 0) {
        expect_only_marker_at(scene, before, -1, -1);
    } else {
        expect_only_marker_at(scene, before, vertical ? 28 : edge.buffer_start,
                              vertical ? edge.buffer_start : 28);
    }
}

// The values sit on both sides of each limit: 223 is the last position drawn and 224 the first
// skipped, 247 is the last skipped and 248 wraps round to column 0.
INSTANTIATE_TEST_SUITE_P(
    Columns, SpriteEdges,
    ::testing::Combine(::testing::Values(k2, k4), ::testing::Values(false),
                       ::testing::Values(EdgeCase{0, 8}, EdgeCase{216, 224}, EdgeCase{217, 225},
                                         EdgeCase{223, 231}, EdgeCase{224, -1}, EdgeCase{247, -1},
                                         EdgeCase{248, 0}, EdgeCase{250, 2}, EdgeCase{255, 7})),
    [](const auto& info) {
        // GoogleTest wants names that are unique within the suite and made of letters, digits and
        // underscores. Form, axis and coordinate together tell the cases apart.
        return testing::case_name(testing::form_name(std::get<0>(info.param)),
                                  std::get<1>(info.param) ? "Y" : "X",
                                  std::get<2>(info.param).coordinate);
    });

// For rows the limits are 143 and 144 at the bottom, and 247 and 248 at the top.
INSTANTIATE_TEST_SUITE_P(Rows, SpriteEdges,
                         ::testing::Combine(::testing::Values(k2, k4), ::testing::Values(true),
                                            ::testing::Values(EdgeCase{0, 8}, EdgeCase{136, 144},
                                                              EdgeCase{143, 151}, EdgeCase{144, -1},
                                                              EdgeCase{223, -1}, EdgeCase{247, -1},
                                                              EdgeCase{248, 0}, EdgeCase{250, 2})),
                         [](const auto& info) {
                             return testing::case_name(testing::form_name(std::get<0>(info.param)),
                                                       std::get<1>(info.param) ? "Y" : "X",
                                                       std::get<2>(info.param).coordinate);
                         });

// Holds the tests that take the pixel form as their one parameter; the instantiation after the
// last of them runs each in 2bpp and 4bpp.
class SpriteForms : public ::testing::TestWithParam<PixelForm> {};

TEST_P(SpriteForms, PartlyOffThePictureShowsTheRightColumns) {
    const PixelForm form = GetParam();
    Scene scene = sprite_scene(form);
    const uint8_t base = palette_base(form, 0);
    // Position 250 stands for -6, so picture column 0 shows pattern column 6 and column 1 shows 7.
    // Sprite 1 at 223 has just its first column on the picture, and sprite 2 has its last two rows
    // at the top.
    place_sprite(*scene.display, 0, 250, 100, sprite_word(kMarkerTile, 0, 0));
    place_sprite(*scene.display, 1, 223, 10, sprite_word(kMarkerTile, 0, 0));
    place_sprite(*scene.display, 2, 60, 250, sprite_word(kMarkerTile, 0, 0));
    use_sprites(*scene.display, 0, 3);
    run_sprite_passes(scene);
    EXPECT_EQ(colour_at(*scene.frame, form, 0, 100), marker(form, 6, 0) | base);
    EXPECT_EQ(colour_at(*scene.frame, form, 1, 100), marker(form, 7, 0) | base);
    EXPECT_EQ(colour_at(*scene.frame, form, 2, 100), kBackgroundColour);
    EXPECT_EQ(colour_at(*scene.frame, form, 223, 10), marker(form, 0, 0) | base);
    EXPECT_EQ(colour_at(*scene.frame, form, 222, 10), kBackgroundColour);
    EXPECT_EQ(colour_at(*scene.frame, form, 60, 0), marker(form, 0, 6) | base);
    EXPECT_EQ(colour_at(*scene.frame, form, 60, 1), marker(form, 0, 7) | base);
    EXPECT_EQ(colour_at(*scene.frame, form, 60, 2), kBackgroundColour);
}

// Sprites overlapping over the background: the lower number is in front whatever the priority
// bits; its transparent pixels show the one behind.
TEST_P(SpriteForms, LowerNumberedSpriteIsInFront) {
    const PixelForm form = GetParam();
    Scene scene = sprite_scene(form);
    testing::fill_tile(*scene.display, 4, 1);
    testing::fill_tile(*scene.display, 5, 2);
    for (int py = 0; py < 8; ++py) {
        for (int px = 0; px < 4; ++px) {
            testing::set_tile_pixel(*scene.display, 4, px, py, 0);  // left half transparent
        }
    }
    // Sprite palette 4 (palette 12) makes colour 0 transparent in 2bpp too.
    place_sprite(*scene.display, 3, 40, 40, sprite_word(4, 4, 0));
    // The sprite behind carries the in-front bit and the one in front does not, which shows that
    // the bit does not order sprites among themselves.
    place_sprite(*scene.display, 7, 40, 40, sprite_word(5, 2, 2));
    // Five entries from 3 reach exactly to sprite 7, so both sprites are in the range.
    use_sprites(*scene.display, 3, 5);
    run_sprite_passes(scene);
    for (int x = 40; x < 48; ++x) {
        // In 2bpp the left half must be 0x2A, from sprite 7 through the transparent pixels, and
        // the right half 0x31, from sprite 3.
        EXPECT_EQ(colour_at(*scene.frame, form, x, 44),
                  x < 44 ? 2 | palette_base(form, 2) : 1 | palette_base(form, 4))
            << x;
    }
}

// The range is clamped to the table: entries past 127 do not exist, and a first sprite past
// the table draws nothing.
TEST_P(SpriteForms, RangePastTheTableDrawsOnlyExistingSprites) {
    const PixelForm form = GetParam();
    struct RangeCase {
        int first;
        int count;
        int lowest_drawn;  // sprites lowest_drawn..127 are drawn, 128 = none
    };
    // The large values catch sums kept in 16 bits: 126 + 0xFFFF would wrap to 125 and 0xFFFF + 2
    // to 1, where the expected results are sprites 126 and 127, and none.
    for (const RangeCase c :
         {RangeCase{120, 20, 120}, RangeCase{126, 0xFFFF, 126}, RangeCase{128, 1, 128},
          RangeCase{200, 5, 128}, RangeCase{0xFFFF, 2, 128}, RangeCase{5, 0, 128}}) {
        Scene scene = sprite_scene(form);
        for (int n = 0; n < kSpriteCount; ++n) {
            testing::fill_tile(*scene.display, 10 + n, 1);
            // The 128 sprites stand in a grid of 16 by 8 with a step of 12 pixels, so the 8-pixel
            // tiles do not touch and one pixel inside each shows whether it was drawn. The last
            // starts at (180, 84).
            place_sprite(*scene.display, n, (n % 16) * 12, (n / 16) * 12,
                         sprite_word(10 + n, 0, 0));
        }
        use_sprites(*scene.display, c.first, c.count);
        run_sprite_passes(scene);
        for (int n = 0; n < kSpriteCount; ++n) {
            const bool drawn = n >= c.lowest_drawn;
            EXPECT_EQ(colour_at(*scene.frame, form, (n % 16) * 12 + 3, (n / 16) * 12 + 3),
                      drawn ? 1 | palette_base(form, 0) : kBackgroundColour)
                << "first " << c.first << " count " << c.count << " sprite " << n;
        }
    }
}

// With ControlWord bit 2 set the sprite window pass runs even for an empty range: in
// ColourMode 0 it clears the mask bit that the background fill set.
TEST(SpriteWindowPass, RunsWithAnEmptyRange) {
    Scene scene(k2);
    scene.display->colour_mode = 0;
    scene.display->control = kControlSprites;
    use_sprites(*scene.display, 0, 0);
    // The whole frame is composed here, because the question is whether the pass runs at all when
    // there is no sprite to draw.
    compose_frame(*scene.display, *scene.frame);
    for (int row = 0; row < FrameBuffer::kRows; ++row) {
        for (int column = 0; column < 240; ++column) {
            // The two values differ in bit 0x40 alone, the mask bit. It is cleared on the picture
            // and stays set in the margins.
            ASSERT_EQ(*scene.frame->pixel_2bpp(column, row),
                      testing::is_visible(column, row) ? 0x10 : 0x50);
        }
    }
}

// Layer 2 draws cell (5, 5), console pixels 40-47 of lines 40-47, and nothing else.
Scene layer2_scene(PixelForm form, uint8_t layer2_colour) {
    // The scene's own fill does not draw layer 2, so users of this scene must call compose_frame.
    // Cell (5, 5) uses palette 0, which draws colour 0 in 2bpp, while the cells around it use
    // palette 4, which does not.
    Scene scene = sprite_scene(form);
    scene.display->control |= kControlLayer2;
    testing::fill_tile(*scene.display, 7, layer2_colour);
    testing::fill_map(*scene.display, 1, map_cell(0, 4));  // tile 0: colour 0, transparent
    testing::set_cell(*scene.display, 1, 5, 5, map_cell(7, 0));
    testing::fill_tile(*scene.display, 4, 1);
    testing::fill_tile(*scene.display, 5, 2);
    return scene;
}

uint8_t layer2_pixel(PixelForm form, uint8_t colour) {
    // In 2bpp the layer-2 mark sits in the colour's own byte and shows up in what colour_at
    // returns. In 4bpp the mark is kept elsewhere, so the colour is compared bare.
    return static_cast<uint8_t>(form == k2 ? colour | kLayer2Bit : colour);
}

TEST_P(SpriteForms, PriorityBitDecidesAgainstLayer2) {
    const PixelForm form = GetParam();
    for (const bool in_front : {false, true}) {
        Scene scene = layer2_scene(form, 3);
        // The sprite covers 36-43 and the layer-2 cell 40-47, so they meet in 40-43. The four
        // pixels checked are the sprite over background, the sprite over a transparent cell, the
        // overlap, and layer 2 alone. Bit 1 of the last argument is the in-front bit.
        place_sprite(*scene.display, 0, 36, 36, sprite_word(4, 1, in_front ? 2 : 0));
        use_sprites(*scene.display, 0, 1);
        compose_frame(*scene.display, *scene.frame);
        const uint8_t sprite = 1 | palette_base(form, 1);
        EXPECT_EQ(colour_at(*scene.frame, form, 38, 38), sprite);  // over the background
        EXPECT_EQ(colour_at(*scene.frame, form, 38, 42), sprite);  // over transparent layer 2
        EXPECT_EQ(colour_at(*scene.frame, form, 42, 42), in_front ? sprite : layer2_pixel(form, 3));
        EXPECT_EQ(colour_at(*scene.frame, form, 46, 46), layer2_pixel(form, 3));
    }
}

// Sprite 5 (in front) and sprite 2 (behind) over layer 2: in 2bpp sprite 5's whole-byte write
// cleared the layer-2 bit, so sprite 2 is in front; in 4bpp the mark stays and sprite 2 hides.
TEST_P(SpriteForms, BehindSpriteOverAnInFrontSpriteOverLayer2) {
    const PixelForm form = GetParam();
    Scene scene = layer2_scene(form, 3);
    place_sprite(*scene.display, 5, 40, 40, sprite_word(4, 1, 2));
    place_sprite(*scene.display, 2, 40, 40, sprite_word(5, 2, 0));
    // Sprites are drawn from the highest number down, so sprite 5 reaches the buffer first and
    // sprite 2 meets whatever marks it left.
    use_sprites(*scene.display, 2, 4);
    compose_frame(*scene.display, *scene.frame);
    EXPECT_EQ(colour_at(*scene.frame, form, 43, 43),
              form == k2 ? 2 | palette_base(form, 2) : 1 | palette_base(form, 1));
}

// A layer-2 pixel of colour 0 in a palette that draws colour 0 still hides a behind sprite.
TEST(SpritePriority, Layer2Colour0InAnOpaquePaletteHidesBehindSprites) {
    Scene scene = layer2_scene(k2, 0);
    place_sprite(*scene.display, 0, 40, 40, sprite_word(4, 1, 0));
    use_sprites(*scene.display, 0, 1);
    compose_frame(*scene.display, *scene.frame);
    // What remains is colour 0 of palette 0 with the layer-2 mark, so the whole byte equals the
    // mark. It is the mark, not a colour other than 0, that holds the sprite back.
    EXPECT_EQ(colour_at(*scene.frame, k2, 43, 43), kLayer2Bit);
}

// Bit 0 of v picks the side of the window: 0 draws inside, 1 outside. The last two flags say what
// must appear on each side, and both are true when the window is not in force.
struct SpriteWindowCase {
    const char* name;
    int v;
    bool window_in_force;
    ScreenWindow window;
    bool inside_drawn;
    bool outside_drawn;
};

// The empty window has its left edge at 200, past its right edge, so no pixel counts as inside:
// the inside-only sprite vanishes and the outside-only one is complete. Those two rows use v 2 and
// 3, adding the in-front bit, which changes nothing without layer 2.
const SpriteWindowCase kSpriteWindowCases[] = {
    {"InsideOnly", 0, true, {40, 40, 44, 44}, true, false},
    {"OutsideOnly", 1, true, {40, 40, 44, 44}, false, true},
    {"InsideOnlyWindowOff", 0, false, {40, 40, 44, 44}, true, true},
    {"OutsideOnlyWindowOff", 1, false, {40, 40, 44, 44}, true, true},
    {"InsideOnlyEmptyWindow", 2, true, {200, 0, 44, 144}, false, false},
    {"OutsideOnlyEmptyWindow", 3, true, {200, 0, 44, 144}, true, true},
};

class SpriteWindow : public ::testing::TestWithParam<std::tuple<PixelForm, std::size_t>> {};

TEST_P(SpriteWindow, WindowSideLimitsTheSprite) {
    const auto [form, index] = GetParam();
    const SpriteWindowCase& c = kSpriteWindowCases[index];
    Scene scene = sprite_scene(form);
    if (c.window_in_force) {
        scene.display->control |= kControlSpriteWindow;
    }
    // The window is set even when it is not in force, to show that its edges are then ignored.
    scene.display->sprite_window = c.window;
    testing::fill_tile(*scene.display, 4, 1);
    place_sprite(*scene.display, 0, 36, 36, sprite_word(4, 1, c.v));
    use_sprites(*scene.display, 0, 1);
    run_sprite_passes(scene);
    for (int y = 36; y < 44; ++y) {
        for (int x = 36; x < 44; ++x) {
            // Left and top belong to the window, right and bottom do not. Of the sprite's 64
            // pixels at 36-43, the 16 at 40-43 are inside the 40 to 44 window.
            const bool inside = x >= c.window.left && x < c.window.right && y >= c.window.top &&
                                y < c.window.bottom;
            const bool drawn = inside ? c.inside_drawn : c.outside_drawn;
            // In 2bpp the window mark shares the byte with the colour and has to be taken out
            // first. The 4bpp sprite colour is 0x91, which has bit 0x40 clear, so the same masking
            // leaves it whole.
            EXPECT_EQ(colour_at(*scene.frame, form, x, y) & ~kMaskBit,
                      drawn ? 1 | palette_base(form, 1) : kBackgroundColour)
                << x << "," << y;
        }
    }
}

// The parameter is an index into the case table, and the name generator looks up the readable name
// by it. Names in the table must therefore stay unique.
INSTANTIATE_TEST_SUITE_P(Cases, SpriteWindow,
                         ::testing::Combine(::testing::Values(k2, k4),
                                            ::testing::Range(std::size_t{0},
                                                             std::size(kSpriteWindowCases))),
                         [](const auto& info) {
                             return std::string(testing::form_name(std::get<0>(info.param))) + "_" +
                                    kSpriteWindowCases[std::get<1>(info.param)].name;
                         });

// Sprite 5 is outside-only and covers the box outside the window; sprite 2 comes after it. In
// 2bpp sprite 5's pixels count as inside the window for sprite 2, in 4bpp they do not.
TEST_P(SpriteForms, LaterSpritesSeeTheWindowMarksOfTheForm) {
    const PixelForm form = GetParam();
    for (const int v2 : {0, 1}) {
        Scene scene = sprite_scene(form);
        scene.display->control |= kControlSpriteWindow;
        scene.display->sprite_window = {40, 40, 44, 44};
        testing::fill_tile(*scene.display, 4, 1);
        testing::fill_tile(*scene.display, 5, 2);
        // Sprite 5 is drawn first and leaves the pixels inside the window alone. Outside, its 2bpp
        // write replaces the whole byte and takes the mask mark with it; in 4bpp the mark
        // survives.
        place_sprite(*scene.display, 5, 36, 36, sprite_word(4, 1, 1));
        place_sprite(*scene.display, 2, 36, 36, sprite_word(5, 2, v2));
        use_sprites(*scene.display, 2, 4);
        run_sprite_passes(scene);
        const uint8_t sprite5 = 1 | palette_base(form, 1);
        const uint8_t sprite2 = 2 | palette_base(form, 2);
        // Pixel 41 lies inside the window and 37 outside, both under the two sprites. At 41 sprite
        // 5 has written nothing, so the forms agree there; they part at 37.
        const uint8_t inside = colour_at(*scene.frame, form, 41, 41) & ~kMaskBit;
        const uint8_t outside = colour_at(*scene.frame, form, 37, 37) & ~kMaskBit;
        if (v2 == 0) {  // inside-only
            EXPECT_EQ(inside, sprite2);
            EXPECT_EQ(outside, form == k2 ? sprite2 : sprite5);
        } else {  // outside-only
            EXPECT_EQ(inside, kBackgroundColour);
            EXPECT_EQ(outside, form == k2 ? sprite5 : sprite2);
        }
    }
}

TEST_P(SpriteForms, FlipsReadThePatternBackwards) {
    const PixelForm form = GetParam();
    // Bit 2 of v flips left to right and bit 3 top to bottom. The value 14 sets both along with
    // the in-front bit, to show that priority does not disturb the flips.
    for (const int v : {0, 4, 8, 12, 14}) {
        Scene scene = sprite_scene(form);
        place_sprite(*scene.display, 0, 16, 16, sprite_word(kMarkerTile, 0, v));
        use_sprites(*scene.display, 0, 1);
        run_sprite_passes(scene);
        const bool hflip = (v & 4) != 0;
        const bool vflip = (v & 8) != 0;
        for (int sy = 0; sy < 8; ++sy) {
            for (int sx = 0; sx < 8; ++sx) {
                EXPECT_EQ(
                    colour_at(*scene.frame, form, 16 + sx, 16 + sy),
                    marker(form, hflip ? 7 - sx : sx, vflip ? 7 - sy : sy) | palette_base(form, 0))
                    << "v " << v << " at " << sx << "," << sy;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, SpriteForms, ::testing::Values(k2, k4),
                         [](const auto& info) { return testing::form_name(info.param); });

// The written byte counts only when drawn is true; otherwise the background colour is expected.
struct SpriteTransparencyCase {
    PixelForm form;
    int sprite_palette;
    uint8_t colour;
    bool drawn;
    uint8_t written;
};

class SpriteTransparency : public ::testing::TestWithParam<SpriteTransparencyCase> {};

TEST_P(SpriteTransparency, FollowsTheRuleOfThePixelForm) {
    const SpriteTransparencyCase c = GetParam();
    Scene scene = sprite_scene(c.form);
    testing::fill_tile(*scene.display, 4, c.colour);
    place_sprite(*scene.display, 0, 50, 50, sprite_word(4, c.sprite_palette, 0));
    use_sprites(*scene.display, 0, 1);
    run_sprite_passes(scene);
    for (int y = 50; y < 58; ++y) {
        for (int x = 50; x < 58; ++x) {
            ASSERT_EQ(colour_at(*scene.frame, c.form, x, y),
                      c.drawn ? c.written : kBackgroundColour);
        }
    }
}

// Palette 4 with colour 4 stays transparent because 4 & 3 is 0, while colour 5 gives 0x30 | 5 =
// 0x35, the same byte as palette 5 with colour 1. In 4bpp 0x10 has its low four bits clear and is
// not drawn, and palette 1 with 0x11 gives 0x90 | 0x11 = 0x91, the shared bit being ORed and not
// added.
INSTANTIATE_TEST_SUITE_P(
    Rules, SpriteTransparency,
    ::testing::Values(
        // 2bpp: sprite palettes 0-3 (palettes 8-11) draw colour 0, 4-7 do not; only the low two
        // bits are tested and the whole colour number is ORed in.
        SpriteTransparencyCase{k2, 0, 0, true, 0x20}, SpriteTransparencyCase{k2, 3, 0, true, 0x2C},
        SpriteTransparencyCase{k2, 4, 0, false, 0}, SpriteTransparencyCase{k2, 7, 0, false, 0},
        SpriteTransparencyCase{k2, 4, 4, false, 0}, SpriteTransparencyCase{k2, 4, 5, true, 0x35},
        SpriteTransparencyCase{k2, 5, 1, true, 0x35},
        // 4bpp: colour 0 is transparent in every palette.
        SpriteTransparencyCase{k4, 0, 0, false, 0}, SpriteTransparencyCase{k4, 5, 0, false, 0},
        SpriteTransparencyCase{k4, 0, 0x10, false, 0},
        SpriteTransparencyCase{k4, 1, 0x11, true, 0x91},
        SpriteTransparencyCase{k4, 7, 15, true, 0xFF}),
    [](const auto& info) {
        const auto& c = info.param;
        return testing::case_name(testing::form_name(c.form), "SpritePalette", c.sprite_palette,
                                  "Colour", testing::hex(c.colour));
    });

// Each blitter of both tables against the rule it stands for, over a box whose pixels carry
// every combination of the two marks.
class BlitterFamilies : public ::testing::TestWithParam<std::tuple<PixelForm, bool, int>> {};

TEST_P(BlitterFamilies, EachBlitterFollowsItsFlipsPriorityAndWindowSide) {
    const auto [form, windowed, v] = GetParam();
    const bool two_bpp = form == k2;
    // The table is picked at run time and held by reference, so the entry tested is the one the
    // sprite pass would look up for v.
    const BlitterTable& table = two_bpp ? (windowed ? kWindowedBlitters<k2> : kPlainBlitters<k2>)
                                        : (windowed ? kWindowedBlitters<k4> : kPlainBlitters<k4>);
    const bool hflip = (v & 4) != 0;
    const bool vflip = (v & 8) != 0;
    const bool in_front = (v & 2) != 0;
    const bool outside_only = (v & 1) != 0;
    std::array<uint8_t, 64> pattern{};
    for (int i = 0; i < 64; ++i) {
        // Every fifth pixel has its tested low bits clear but a higher bit set, so a blitter that
        // tested the whole byte would draw it wrongly. The others run from 1 to 15, where 4, 8 and
        // 12 are again colour 0 to the 2bpp test.
        pattern[i] = static_cast<uint8_t>(i % 5 == 0 ? (two_bpp ? 4 : 0x10) : i % 15 + 1);
    }
    // One palette on each side of the 2bpp rule: 1 draws colour 0 and 6 does not.
    for (const int sprite_palette : {1, 6}) {
        const uint8_t base = palette_base(form, sprite_palette);
        const bool colour0_drawn = two_bpp && sprite_palette < 4;
        auto frame = std::make_unique<FrameBuffer>();
        for (std::size_t i = 0; i < frame->bytes.size(); ++i) {
            // As 7 is odd, 256 bytes in a row take each value once. The marks thus come from the
            // fill itself, and no window or layer pass has to run before the blitter.
            frame->bytes[i] = static_cast<uint8_t>(i * 7);
        }
        const FrameBuffer before = *frame;
        const int bx = 100;
        const int by = 50;
        table[v](*frame, bx, by, pattern.data(), base);
        for (int row = 0; row < FrameBuffer::kRows; ++row) {
            for (int column = 0; column < testing::buffer_columns(form); ++column) {
                const uint8_t old_colour = testing::buffer_colour(before, form, column, row);
                const uint8_t old_flags = testing::buffer_flags(before, form, column, row);
                uint8_t expected = old_colour;
                if (column >= bx && column < bx + 8 && row >= by && row < by + 8) {
                    const int tx = column - bx;
                    const int ty = row - by;
                    // The pattern is read backwards for a flip: with vertical flip, screen row 0
                    // takes row 7, which starts at pattern index 56.
                    const uint8_t k = pattern[(vflip ? 7 - ty : ty) * 8 + (hflip ? 7 - tx : tx)];
                    const bool opaque = (k & (two_bpp ? 3 : 15)) != 0 || colour0_drawn;
                    const bool masked = (old_flags & kMaskBit) != 0;
                    // A set mask bit means outside the window. Plain blitters ignore it, and
                    // windowed ones want it set or clear according to bit 0 of v.
                    const bool window_ok = !windowed || (outside_only ? masked : !masked);
                    const bool priority_ok = in_front || (old_flags & kLayer2Bit) == 0;
                    if (opaque && window_ok && priority_ok) {
                        // In 2bpp k | base stays below 0x40, at most 0x38 | 15 = 0x3F, so a drawn
                        // pixel is expected to lose both marks.
                        expected = static_cast<uint8_t>(k | base);
                    }
                }
                ASSERT_EQ(testing::buffer_colour(*frame, form, column, row), expected)
                    << "palette " << sprite_palette << " at " << column << "," << row;
                // In 4bpp the marks are separate from the colour and must come through unchanged,
                // drawn pixel or not. In 2bpp the comparison above already takes them in.
                if (!two_bpp) {
                    ASSERT_EQ(testing::buffer_flags(*frame, form, column, row), old_flags);
                }
            }
        }
    }
}

// The upper end of Range is exclusive, so v runs from 0 to 15 and covers each table in full.
INSTANTIATE_TEST_SUITE_P(All, BlitterFamilies,
                         ::testing::Combine(::testing::Values(k2, k4), ::testing::Bool(),
                                            ::testing::Range(0, 16)),
                         [](const auto& info) {
                             return std::string(testing::form_name(std::get<0>(info.param))) +
                                    (std::get<1>(info.param) ? "_Windowed_" : "_Plain_") +
                                    std::to_string(std::get<2>(info.param));
                         });

TEST(BlitterTables, PlainIgnoresBit12AndEveryFormHas24Blitters) {
    auto check = [](const BlitterTable& plain, const BlitterTable& windowed) {
        // The set counts distinct function addresses: 8 from the plain table, where v and v ^ 1
        // share an entry, and 16 from the windowed one. Two forms of 24 make the 48 blitters.
        std::set<SpriteBlitter> all;
        for (int v = 0; v < 16; ++v) {
            EXPECT_EQ(plain[v], plain[v ^ 1]) << v;
            all.insert(plain[v]);
            all.insert(windowed[v]);
        }
        EXPECT_EQ(all.size(), 24u);
    };
    check(kPlainBlitters<k2>, kWindowedBlitters<k2>);
    check(kPlainBlitters<k4>, kWindowedBlitters<k4>);
    EXPECT_NE(kPlainBlitters<k2>[0], kPlainBlitters<k4>[0]);
}

// A blitter asked for a position where the tile would reach past the buffer draws nothing.
TEST(BlitterTables, PositionsWhereTheTileDoesNotFitDrawNothing) {
    std::array<uint8_t, 64> pattern{};
    pattern.fill(1);
    // The tile would end just past the limit at 232 + 8 = 240 columns or 152 + 8 = 160 rows. The
    // negative starts and 255 test the check at both ends of the range.
    for (const auto& [bx, by] : {std::pair{232, 0}, std::pair{0, 152}, std::pair{-1, 10},
                                 std::pair{10, -1}, std::pair{255, 255}}) {
        auto frame = std::make_unique<FrameBuffer>();
        // Entry 2 of the plain table is in front and ignores the window, so the zeroed buffer
        // holds no mark that could stop it. Any pixel it drew would be 0x20 | 1 = 0x21 and would
        // spoil the count of zero bytes.
        kPlainBlitters<k2>[2](*frame, bx, by, pattern.data(), 0x20);
        kWindowedBlitters<k4>[3](*frame, bx, by, pattern.data(), 0x80);
        EXPECT_EQ(std::count(frame->bytes.begin(), frame->bytes.end(), 0),
                  static_cast<std::ptrdiff_t>(frame->bytes.size()))
            << bx << "," << by;
    }
}

}  // namespace
}  // namespace biosrt
