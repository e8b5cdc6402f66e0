// The passes that draw the layers in the background fill's own pass: every byte of the buffer,
// margins too, as the fill and the layer passes one after another leave it, for each of the
// eight columns a line can start in, with tile bytes that carry mark bits, and over what
// earlier frames left in the buffer.
#include <gtest/gtest.h>

#include <memory>

#include "param_names.hpp"
#include "render/background.hpp"
#include "render/layers_on_fill.hpp"
#include "render/tile_layer.hpp"
#include "render_test_helpers.hpp"

namespace biosrt {
namespace {

// Tiles of every byte value, some with the mask and layer-2 bits above the colour bits, maps
// that mix palettes with and without a transparent colour 0 and all flips, both windows part
// of the picture, and a line override now and then.
std::unique_ptr<DisplayState> scene(uint16_t colour_mode, uint16_t window_mode, int x1, int x2) {
    auto display = std::make_unique<DisplayState>();
    for (int tile = 0; tile < 64; ++tile) {
        for (int pixel = 0; pixel < kTilePixels; ++pixel) {
            display->tiles[tile * kTilePixels + pixel] =
                static_cast<uint8_t>(tile % 8 == 0 ? pixel * 37 + tile : (pixel + tile) % 4);
        }
    }
    for (int layer = 0; layer < 2; ++layer) {
        for (int cell = 0; cell < kMapCells; ++cell) {
            display->maps[layer][cell] = testing::map_cell(
                (cell * 5 + layer * 3) % 64, (cell + layer) % 16, cell % 3 == 0, cell % 5 == 0);
        }
        display->scroll[layer] = {static_cast<uint16_t>(layer == 0 ? x1 : x2),
                                  static_cast<uint16_t>(layer * 90 + 3)};
    }
    display->line_overrides[50] = {1, static_cast<uint16_t>(x1 + 251), kOverrideUnchanged,
                                   kOverrideUnchanged, 7};
    display->colour_mode = colour_mode;
    display->layer2_window = {20, 10, 150, 100};
    display->sprite_window = {60, 30, 230, 200};
    display->control =
        static_cast<uint16_t>(0x7300 | window_mode | kControlLayer1 | kControlLayer2 |
                              kControlSprites | kControlSpriteWindow);
    return display;
}

// What earlier frames left in the buffer, which the 4bpp margins keep.
std::unique_ptr<FrameBuffer> used_buffer() {
    auto frame = std::make_unique<FrameBuffer>();
    for (std::size_t i = 0; i < frame->bytes.size(); ++i) {
        frame->bytes[i] = static_cast<uint8_t>(i * 97 + (i >> 5));
    }
    return frame;
}

template <PixelForm Form>
void expect_one_pass_as_separate(uint16_t colour_mode) {
    for (const uint16_t window_mode : {0x00, 0x10, 0x20, 0x30}) {
        for (int x1 = 0; x1 < 8; ++x1) {
            for (int x2 = 0; x2 < 8; ++x2) {
                SCOPED_TRACE(testing::case_name("Mode", colour_mode, "Window", window_mode, "X1",
                                                x1 * 9, "X2", 248 + x2));
                const auto display = scene(colour_mode, window_mode, x1 * 9, 248 + x2);
                auto separate_planes = std::make_unique<LayerPlanes>();
                auto separate = used_buffer();
                fill_background(*display, *separate);
                draw_layer1<Form>(*display, *separate_planes, *separate);
                auto layer1_only = std::make_unique<FrameBuffer>(*separate);
                draw_layer2_between_windows<Form>(*display, *separate_planes, *separate);

                auto planes = std::make_unique<LayerPlanes>();
                auto one_pass = used_buffer();
                fill_with_layer1<Form>(*display, *planes, *one_pass);
                ASSERT_EQ(one_pass->bytes, layer1_only->bytes);
                one_pass = used_buffer();
                fill_with_layers_between_windows<Form>(*display, *planes, *one_pass);
                ASSERT_EQ(one_pass->bytes, separate->bytes);
            }
        }
    }
}

TEST(LayersOnFill, EveryByteAsTheSeparatePassesLeaveIt2bpp) {
    for (const uint16_t colour_mode : {0, 1}) {
        expect_one_pass_as_separate<PixelForm::k2bpp>(colour_mode);
    }
}

TEST(LayersOnFill, EveryByteAsTheSeparatePassesLeaveIt4bpp) {
    for (const uint16_t colour_mode : {2, 3, 6}) {
        expect_one_pass_as_separate<PixelForm::k4bpp>(colour_mode);
    }
}

}  // namespace
}  // namespace biosrt
