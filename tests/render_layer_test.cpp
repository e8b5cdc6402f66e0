// The tile layers: scroll and wrapping, line overrides, the margins, flips, palettes and the
// transparency rules of both pixel forms, and layer 2's mask bit and layer-2 bit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "param_names.hpp"
#include "render/background.hpp"
#include "render/tile_layer.hpp"
#include "render/window_marks.hpp"
#include "render_test_helpers.hpp"

namespace biosrt {
namespace {

using testing::colour_at;
using testing::flags_at;
using testing::map_cell;
using testing::Scene;

// Draws one layer from a map whose pixels have computed values and compares the frame with those
// values pixel by pixel. This helper turns a run-time layer and pixel form into one of the four
// template instances, so one test body covers them all. The scroll and margin tests share the
// geometry map: fill_geometry_map writes it and map_pixel predicts it, so the two must use the
// same formulas. The transparency, flip and mark tests use small scenes of their own. Tests that
// draw layer 2 fill the background first, because layer 2 reads mask bits already in the frame.
void draw_layer(int layer, PixelForm form, const DisplayState& display, FrameBuffer& frame) {
    if (form == PixelForm::k2bpp) {
        layer == 0 ? draw_layer1<PixelForm::k2bpp>(display, frame)
                   : draw_layer2<PixelForm::k2bpp>(display, frame);
    } else {
        layer == 0 ? draw_layer1<PixelForm::k4bpp>(display, frame)
                   : draw_layer2<PixelForm::k4bpp>(display, frame);
    }
}

// Every tile pixel opaque in every palette, neighbouring pixels and rows different.
uint8_t tile_colour(PixelForm form, int tile, int px, int py) {
    const int colours = form == PixelForm::k2bpp ? 3 : 15;
    // Adding 1 after the modulo keeps colour 0 out: in 2bpp, tile 67 at (2, 1) gives 1 + 72 % 3 =
    // 1.
    return static_cast<uint8_t>(1 + (px + 3 * py + tile) % colours);
}

// Numbers the cells row by row, starting again at tile 0 after the last tile: column 3 of row 2
// holds tile 67.
int map_tile(int column, int row) {
    return (row * kMapColumns + column) % kTileCount;
}
// The step of 2 per row gives vertical neighbours different palettes, so a wrong map row shows up:
// cell (3, 2) has palette 7 and the one below it 9.
int map_palette(int column, int row) {
    return (column + 2 * row) % 16;
}

// Fills a layer's map so that each map pixel has a known value.
void fill_geometry_map(Scene& scene, int layer) {
    // The tiles are written for the scene's own pixel form, since 2bpp has room for 3 opaque
    // colours and 4bpp for 15.
    for (int tile = 0; tile < kTileCount; ++tile) {
        for (int py = 0; py < 8; ++py) {
            for (int px = 0; px < 8; ++px) {
                testing::set_tile_pixel(*scene.display, tile, px, py,
                                        tile_colour(scene.form, tile, px, py));
            }
        }
    }
    for (int row = 0; row < 32; ++row) {
        for (int column = 0; column < 32; ++column) {
            testing::set_cell(*scene.display, layer, column, row,
                              map_cell(map_tile(column, row), map_palette(column, row)));
        }
    }
}

// What map pixel (mx, my) of a geometry map looks like once drawn.
uint8_t map_pixel(PixelForm form, int mx, int my) {
    // mx and my must lie in 0 to 255; callers wrap them first. In 2bpp, pixel (26, 17) is in cell
    // (3, 2), tile 67, palette 7, which gives 1 | 7 << 2 = 0x1D.
    const int column = mx >> 3;
    const int row = my >> 3;
    return static_cast<uint8_t>(tile_colour(form, map_tile(column, row), mx & 7, my & 7) |
                                map_palette(column, row) << testing::palette_shift(form));
}

// The running scroll a scenario expects on each line.
struct LineScroll {
    // Not wrapped: values may pass 255, and the test reduces them modulo 256.
    int x;
    int y;
};

// One line-override entry to install. The list that holds it, own or other, decides which layer's
// words x and y go to.
struct Override {
    int line;
    uint8_t active;
    uint16_t x;
    uint16_t y;
};

// expected states the scroll of a line directly, without running through the lines before it, so
// it does not copy the renderer's method.
struct ScrollCase {
    std::string name;
    uint16_t scroll_x;
    uint16_t scroll_y;
    std::vector<Override> own;    // entries in this layer's words
    std::vector<Override> other;  // entries in the other layer's words
    std::function<LineScroll(int)> expected;
};

const std::vector<ScrollCase>& scroll_cases() {
    // A local static is built on the first call, so the suite can ask for its size while tests are
    // still being registered, whatever the order of initialization.
    static const std::vector<ScrollCase> cases = {
        {"Origin",
         0,
         0,
         {},
         {},
         [](int line) {
             return LineScroll{0, line};
         }},
        {"FineX3",
         3,
         0,
         {},
         {},
         [](int line) {
             return LineScroll{3, line};
         }},
        {"Wraps",
         250,
         200,
         {},
         {},
         [](int line) {
             return LineScroll{250, 200 + line};
         }},
        {"YOverrideOnLine50",
         7,
         20,
         {{50, 1, kOverrideUnchanged, 0}},
         {},
         [](int line) {
             return LineScroll{7, line < 50 ? 20 + line : line - 50};
         }},
        {"XOverrideOnLine50",
         5,
         9,
         {{50, 1, 16, kOverrideUnchanged}},
         {},
         [](int line) {
             // Unlike y, x holds still from line to line until another override.
             return LineScroll{line < 50 ? 5 : 16, 9 + line};
         }},
        {"OverrideOnLine0",
         1,
         1,
         {{0, 1, 7, 100}},
         {},
         [](int line) {
             // The override takes effect before the first line is drawn, so the scroll registers'
             // own 1, 1 never shows.
             return LineScroll{7, 100 + line};
         }},
        {"InactiveEntryIgnored",
         2,
         4,
         {{30, 0, 99, 99}},
         {},
         [](int line) {
             // With active at 0 the 99s must be ignored.
             return LineScroll{2, 4 + line};
         }},
        {"AllUnchangedIgnored",
         2,
         4,
         {{30, 1, kOverrideUnchanged, kOverrideUnchanged}},
         {},
         [](int line) {
             // The entry is active, but both words say to keep the running scroll.
             return LineScroll{2, 4 + line};
         }},
        {"OtherLayersWordsIgnored",
         2,
         4,
         {{30, 1, kOverrideUnchanged, kOverrideUnchanged}},
         {{30, 1, 77, 0}},
         [](int line) {
             // The entry is active for both layers, yet the 77 and 0 are in the other layer's
             // words.
             return LineScroll{2, 4 + line};
         }},
        {"OnlyLow8BitsCount",
         0,
         0,
         {{10, 1, 0x0110, 0xFFFE}},
         {},
         [](int line) {
             return LineScroll{line < 10 ? 0 : 0x10, line < 10 ? line : 0xFFFE + line - 10};
         }},
        {"SeveralOverrides",
         0,
         0,
         {{10, 1, 100, kOverrideUnchanged}, {20, 1, kOverrideUnchanged, 5}, {30, 1, 0, 0}},
         {},
         [](int line) {
             const int x = line < 10 ? 0 : line < 30 ? 100 : 0;
             const int y = line < 20 ? line : line < 30 ? 5 + line - 20 : line - 30;
             return LineScroll{x, y};
         }},
    };
    return cases;
}

// The third parameter is an index into scroll_cases(), which keeps the function objects out of the
// parameter tuple.
class LayerScroll : public ::testing::TestWithParam<std::tuple<PixelForm, int, std::size_t>> {};

// Visible column x of line L shows map pixel (X + x, Y) mod 256 with that line's running X, Y.
TEST_P(LayerScroll, EachLineShowsItsMapRowFromItsRunningScroll) {
    const auto [form, layer, index] = GetParam();
    const ScrollCase& c = scroll_cases()[index];
    Scene scene(form);
    fill_geometry_map(scene, layer);
    scene.display->scroll[layer] = {c.scroll_x, c.scroll_y};
    // Must run before the loop over c.other: it resets the other layer's words, which would wipe
    // values already placed on the same line.
    for (const Override& o : c.own) {
        LineOverride& entry = scene.display->line_overrides[o.line];
        entry.active = o.active;
        (layer == 0 ? entry.layer1_x : entry.layer2_x) = o.x;
        (layer == 0 ? entry.layer1_y : entry.layer2_y) = o.y;
        (layer == 0 ? entry.layer2_x : entry.layer1_x) = kOverrideUnchanged;
        (layer == 0 ? entry.layer2_y : entry.layer1_y) = kOverrideUnchanged;
    }
    for (const Override& o : c.other) {
        LineOverride& entry = scene.display->line_overrides[o.line];
        entry.active = o.active;
        (layer == 0 ? entry.layer2_x : entry.layer1_x) = o.x;
        (layer == 0 ? entry.layer2_y : entry.layer1_y) = o.y;
    }
    // Leaves the mask bits clear, so layer 2 draws everywhere without a window pass.
    fill_background(*scene.display, *scene.frame);
    draw_layer(layer, form, *scene.display, *scene.frame);
    // In 2bpp layer 2 also sets the layer-2 bit of the pixel byte.
    const uint8_t marks = form == PixelForm::k2bpp && layer == 1 ? kLayer2Bit : 0;
    for (int line = 0; line < kScreenHeight; ++line) {
        const LineScroll scroll = c.expected(line);
        for (int x = 0; x < kScreenWidth; ++x) {
            // The & 255 is the wrap at the map edge: scroll 250 plus column 10 reads map column 4.
            ASSERT_EQ(colour_at(*scene.frame, form, x, line),
                      map_pixel(form, (scroll.x + x) & 255, scroll.y & 255) | marks)
                << "line " << line << " column " << x;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerScroll,
                         ::testing::Combine(::testing::Values(PixelForm::k2bpp, PixelForm::k4bpp),
                                            ::testing::Values(0, 1),
                                            ::testing::Range(std::size_t{0},
                                                             scroll_cases().size())),
                         [](const auto& info) {
                             // Layers count from 0 in the parameters but from 1 in the test names.
                             return std::string(testing::form_name(std::get<0>(info.param))) +
                                    "_Layer" + std::to_string(std::get<1>(info.param) + 1) + "_" +
                                    scroll_cases()[std::get<2>(info.param)].name;
                         });

class LayerMargins : public ::testing::TestWithParam<std::tuple<PixelForm, int>> {};

// A line covers buffer columns 8 - f to 239 - f: the first f pixels of tile 0 go to the left
// margin, and nothing outside the visible rows or that span is touched.
TEST_P(LayerMargins, LineRunsFromTheLeftMarginInto232Columns) {
    const auto [form, fine] = GetParam();
    constexpr uint8_t kStale = 0xEE;
    Scene scene(form);
    fill_geometry_map(scene, 0);
    scene.display->scroll[0] = {static_cast<uint16_t>(fine), 0};
    // Takes the place of the background fill, so untouched bytes can be told by their old value.
    // Bit 0x40 is set in it, but layer 1 does not look at the mask.
    scene.frame->bytes.fill(kStale);
    draw_layer(0, form, *scene.display, *scene.frame);
    for (int row = 0; row < FrameBuffer::kRows; ++row) {
        // Negative in the top margin and at least kScreenHeight in the bottom one, where nothing
        // may be drawn.
        const int line = row - FrameBuffer::kMargin;
        for (int column = 0; column < testing::buffer_columns(form); ++column) {
            // At offset 3 the span is columns 5 to 236: 29 tiles of 8 pixels, moved left by 3.
            const bool drawn =
                line >= 0 && line < kScreenHeight && column >= 8 - fine && column < 240 - fine;
            // Map column 0 lands on buffer column 8 - fine, so at offset 3 the first visible
            // column shows map column 3.
            const uint8_t expected =
                drawn ? map_pixel(form, (column - (8 - fine)) & 255, line) : kStale;
            ASSERT_EQ(testing::buffer_colour(*scene.frame, form, column, row), expected)
                << column << "," << row;
            if (form == PixelForm::k4bpp) {
                // Layer 1 must not write flag bytes, not even under the pixels it draws.
                ASSERT_EQ(testing::buffer_flags(*scene.frame, form, column, row), kStale);
            }
        }
    }
}

// Offset 0 puts the 29th tile wholly in the right margin, and 7 is the largest shift into the left
// one.
INSTANTIATE_TEST_SUITE_P(FineOffsets, LayerMargins,
                         ::testing::Combine(::testing::Values(PixelForm::k2bpp, PixelForm::k4bpp),
                                            ::testing::Values(0, 3, 7)),
                         [](const auto& info) {
                             return testing::case_name(testing::form_name(std::get<0>(info.param)),
                                                       "Offset", std::get<1>(info.param));
                         });

// When drawn is false, written is ignored and the background colour is expected instead.
struct TransparencyCase {
    PixelForm form;
    int layer;
    int palette;
    uint8_t tile_byte;
    bool drawn;
    uint8_t written;  // the colour byte when drawn, without the layer-2 bit
};

class LayerTransparency : public ::testing::TestWithParam<TransparencyCase> {};

TEST_P(LayerTransparency, FollowsTheRuleOfThePixelForm) {
    const TransparencyCase c = GetParam();
    Scene scene(c.form);
    // No case writes 0x3F, so it marks a pixel the layer left alone.
    scene.display->control = 0xF300;  // background palette 15 colour 3: 0x3F
    testing::fill_tile(*scene.display, 1, c.tile_byte);
    testing::fill_map(*scene.display, c.layer, map_cell(1, c.palette));
    fill_background(*scene.display, *scene.frame);
    draw_layer(c.layer, c.form, *scene.display, *scene.frame);
    const bool two_bpp = c.form == PixelForm::k2bpp;
    // A transparent pixel must leave the layer-2 bit clear too, or it would hide sprites that
    // belong behind layer 2.
    const uint8_t layer2_bit = c.layer == 1 && c.drawn ? kLayer2Bit : 0;
    const uint8_t colour = c.drawn ? c.written : 0x3F;
    // One tile covers the whole map, so two opposite corners and a point between them stand for
    // the area.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{100, 70}, std::pair{223, 143}}) {
        if (two_bpp) {
            EXPECT_EQ(colour_at(*scene.frame, c.form, x, y), colour | layer2_bit);
        } else {
            EXPECT_EQ(colour_at(*scene.frame, c.form, x, y), colour);
            // The exact match also shows that the mask bit stays clear.
            EXPECT_EQ(flags_at(*scene.frame, c.form, x, y), layer2_bit);
        }
    }
}

constexpr auto k2 = PixelForm::k2bpp;
constexpr auto k4 = PixelForm::k4bpp;

// Palette 4 with byte 4 has low bits 0 and is skipped, while byte 5 is drawn as 5 | 4 << 2 = 0x15.
// In 4bpp, palette 2 with byte 0x10 is skipped, while 0x11 is drawn as 0x11 | 0x20 = 0x31.
INSTANTIATE_TEST_SUITE_P(
    Rules, LayerTransparency,
    ::testing::Values(
        // 2bpp: colour 0 is drawn in palettes 0-3 and 8-11, transparent in 4-7 and 12-15; the
        // test looks at the low two bits, the write takes the whole tile byte.
        TransparencyCase{k2, 0, 0, 0, true, 0x00}, TransparencyCase{k2, 0, 3, 0, true, 0x0C},
        TransparencyCase{k2, 0, 4, 0, false, 0}, TransparencyCase{k2, 0, 8, 0, true, 0x20},
        TransparencyCase{k2, 0, 15, 0, false, 0}, TransparencyCase{k2, 0, 5, 2, true, 0x16},
        TransparencyCase{k2, 0, 4, 4, false, 0}, TransparencyCase{k2, 0, 4, 5, true, 0x15},
        TransparencyCase{k2, 0, 0, 5, true, 0x05}, TransparencyCase{k2, 1, 0, 0, true, 0x00},
        TransparencyCase{k2, 1, 12, 0, false, 0}, TransparencyCase{k2, 1, 13, 1, true, 0x35},
        // 4bpp: colour 0 is transparent in every palette, on both layers.
        TransparencyCase{k4, 0, 0, 0, false, 0}, TransparencyCase{k4, 0, 8, 0, false, 0},
        TransparencyCase{k4, 0, 3, 1, true, 0x31}, TransparencyCase{k4, 0, 2, 0x10, false, 0},
        TransparencyCase{k4, 0, 2, 0x11, true, 0x31}, TransparencyCase{k4, 1, 0, 0, false, 0},
        TransparencyCase{k4, 1, 9, 15, true, 0x9F}),
    [](const auto& info) {
        const auto& c = info.param;
        return testing::case_name(testing::form_name(c.form), "Layer", c.layer + 1, "Palette",
                                  c.palette, "Byte", testing::hex(c.tile_byte));
    });

// The int parameter is a set of bits: 1 flips horizontally, 2 flips vertically and 4 sets cell bit
// 13.
class LayerFlips : public ::testing::TestWithParam<std::tuple<PixelForm, int>> {};

// A distinct byte for each of the 64 pixels of a tile, drawn in every palette-0 pixel form.
uint8_t marker(PixelForm form, int px, int py) {
    // The 2bpp values run from 0 to 63 and stay below the mark bits; low bits of 0 are still drawn
    // because palette 0 is opaque. In 4bpp the px + 1 keeps the low four bits at 1 to 8, since 0
    // would be transparent.
    return static_cast<uint8_t>(form == PixelForm::k2bpp ? py << 3 | px : py << 4 | (px + 1));
}

TEST_P(LayerFlips, FlipBitsTurnTheTileAndBit13ChangesNothing) {
    const auto [form, flips] = GetParam();
    const bool hflip = (flips & 1) != 0;
    const bool vflip = (flips & 2) != 0;
    Scene scene(form);
    for (int py = 0; py < 8; ++py) {
        for (int px = 0; px < 8; ++px) {
            testing::set_tile_pixel(*scene.display, 2, px, py, marker(form, px, py));
        }
    }
    // Palette 0 adds no bits, so the frame shows the marker bytes unchanged.
    uint16_t cell = map_cell(2, 0, hflip, vflip);
    if ((flips & 4) != 0) {
        // Bit 13 lies between the palette bits and the horizontal flip bit; a palette mask one bit
        // too wide would change the colours here.
        cell |= 0x2000;
    }
    testing::set_cell(*scene.display, 0, 0, 0, cell);
    fill_background(*scene.display, *scene.frame);
    draw_layer(0, form, *scene.display, *scene.frame);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // With a horizontal flip, screen column 0 shows tile column 7; the vertical flip does
            // the same for rows.
            EXPECT_EQ(colour_at(*scene.frame, form, x, y),
                      marker(form, hflip ? 7 - x : x, vflip ? 7 - y : y))
                << x << "," << y;
        }
    }
}

// 0 to 3 are the four flip combinations; 4 and 7 repeat the unflipped and doubly flipped ones with
// bit 13 set.
INSTANTIATE_TEST_SUITE_P(Flips, LayerFlips,
                         ::testing::Combine(::testing::Values(PixelForm::k2bpp, PixelForm::k4bpp),
                                            ::testing::Values(0, 1, 2, 3, 4, 7)),
                         [](const auto& info) {
                             return testing::case_name(testing::form_name(std::get<0>(info.param)),
                                                       "Case", std::get<1>(info.param));
                         });

class Layer2Marks : public ::testing::TestWithParam<PixelForm> {};

// Layer 2 draws only where the mask bit is clear; elsewhere layer 1 and its clear layer-2 bit
// stay.
TEST_P(Layer2Marks, DrawsOnlyWhereTheMaskBitIsClear) {
    const PixelForm form = GetParam();
    Scene scene(form);
    // The layers get different colours and palettes, so one byte tells which of them is on top:
    // 0x05 or 0x0A in 2bpp, 0x11 or 0x22 in 4bpp.
    testing::fill_tile(*scene.display, 1, 1);
    testing::fill_tile(*scene.display, 2, 2);
    testing::fill_map(*scene.display, 0, map_cell(1, 1));
    testing::fill_map(*scene.display, 1, map_cell(2, 2));
    // 0x0020 confines layer 2 to the inside of its window, so the mask bit is set outside it.
    scene.display->control = kControlLayer1 | kControlLayer2 | 0x0020;
    // Left, top, right and bottom, the last two exclusive: columns 10 to 29 and rows 20 to 39.
    scene.display->layer2_window = {10, 20, 30, 40};
    fill_background(*scene.display, *scene.frame);
    draw_layer(0, form, *scene.display, *scene.frame);
    // Must come after layer 1, whose 2bpp write replaces the whole byte and would erase the mask
    // bit, and before layer 2, which reads it.
    if (form == PixelForm::k2bpp) {
        mark_layer2_window<PixelForm::k2bpp>(*scene.display, *scene.frame);
    } else {
        mark_layer2_window<PixelForm::k4bpp>(*scene.display, *scene.frame);
    }
    draw_layer(1, form, *scene.display, *scene.frame);
    const int shift = testing::palette_shift(form);
    const uint8_t layer1 = static_cast<uint8_t>(1 | 1 << shift);
    const uint8_t layer2 = static_cast<uint8_t>(2 | 2 << shift);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 20 && y < 40;
            if (form == PixelForm::k2bpp) {
                // In 2bpp the marks share the colour byte, so the expected bytes are 0x8A inside
                // and 0x45 outside.
                ASSERT_EQ(colour_at(*scene.frame, form, x, y),
                          inside ? layer2 | kLayer2Bit : layer1 | kMaskBit)
                    << x << "," << y;
            } else {
                ASSERT_EQ(colour_at(*scene.frame, form, x, y), inside ? layer2 : layer1);
                // An exact match: inside, the mask bit is clear, and outside, no layer-2 bit
                // appears.
                ASSERT_EQ(flags_at(*scene.frame, form, x, y), inside ? kLayer2Bit : kMaskBit);
            }
        }
    }
}

// With every mask bit set layer 2 draws nothing and sets no layer-2 bit.
TEST_P(Layer2Marks, EveryMaskBitSetDrawsNothing) {
    const PixelForm form = GetParam();
    Scene scene(form);
    testing::fill_tile(*scene.display, 2, 2);
    testing::fill_map(*scene.display, 1, map_cell(2, 0));
    scene.display->control = 0x0020;  // inside only, and the window is empty
    fill_background(*scene.display, *scene.frame);
    // A full copy taken before the window pass, so the comparison covers both that pass and the
    // layer.
    const FrameBuffer before = *scene.frame;
    if (form == PixelForm::k2bpp) {
        mark_layer2_window<PixelForm::k2bpp>(*scene.display, *scene.frame);
    } else {
        mark_layer2_window<PixelForm::k4bpp>(*scene.display, *scene.frame);
    }
    draw_layer(1, form, *scene.display, *scene.frame);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // In 2bpp the window pass itself changes the mask bit within the colour byte, so it is
            // left out on both sides.
            ASSERT_EQ(colour_at(*scene.frame, form, x, y) & ~kMaskBit,
                      colour_at(before, form, x, y) & ~kMaskBit);
            // Shows that the window pass reached the pixel, and that layer 2 left no mark of its
            // own.
            ASSERT_EQ(flags_at(*scene.frame, form, x, y), kMaskBit);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, Layer2Marks, ::testing::Values(PixelForm::k2bpp, PixelForm::k4bpp),
                         [](const auto& info) { return testing::form_name(info.param); });

}  // namespace
}  // namespace biosrt
