// The composition pipeline: which passes the ControlWord runs, in which order, and which pixel
// form the ColourMode chooses.
#include <gtest/gtest.h>

#include "param_names.hpp"
#include "render/compose.hpp"
#include "render_test_helpers.hpp"

namespace biosrt {
namespace {

using testing::colour_at;
using testing::flags_at;
using testing::map_cell;
using testing::Scene;

// Layer 1 tile 1 in palette 1, layer 2 tile 2 in palette 2, a sprite of tile 3 in sprite
// palette 3 at (0, 0), all opaque, and the background palette 0 colour 1.
Scene stacked_scene(PixelForm form, uint16_t control) {
    Scene scene(form);
    for (int tile = 1; tile <= 3; ++tile) {
        testing::fill_tile(*scene.display, tile, static_cast<uint8_t>(tile));
    }
    testing::fill_map(*scene.display, 0, map_cell(1, 1));
    testing::fill_map(*scene.display, 1, map_cell(2, 2));
    testing::place_sprite(*scene.display, 0, 0, 0, testing::sprite_word(3, 3, 2));
    scene.display->sprite_count = 1;
    scene.display->control = static_cast<uint16_t>(0x0100 | control);
    return scene;
}

struct PassCase {
    uint16_t control;
    int top;  // 0 background, 1 layer 1, 2 layer 2, 3 sprite
};

class ComposePasses : public ::testing::TestWithParam<std::tuple<PixelForm, PassCase>> {};

TEST_P(ComposePasses, ControlWordSelectsThePassesAndTheyStackInOrder) {
    const auto [form, c] = GetParam();
    Scene scene = stacked_scene(form, c.control);
    compose_frame(*scene.display, *scene.frame);
    const int shift = testing::palette_shift(form);
    const uint8_t colours[] = {
        0x01,
        static_cast<uint8_t>(1 | 1 << shift),
        static_cast<uint8_t>(2 | 2 << shift | (form == PixelForm::k2bpp ? kLayer2Bit : 0)),
        static_cast<uint8_t>(3 | (8 + 3) << shift),
    };
    EXPECT_EQ(colour_at(*scene.frame, form, 3, 3), colours[c.top]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposePasses,
    ::testing::Combine(::testing::Values(PixelForm::k2bpp, PixelForm::k4bpp),
                       ::testing::Values(PassCase{0x00, 0}, PassCase{0x01, 1}, PassCase{0x02, 2},
                                         PassCase{0x03, 2}, PassCase{0x04, 3}, PassCase{0x05, 3},
                                         PassCase{0x07, 3}, PassCase{0x08, 0}, PassCase{0x31, 1})),
    [](const auto& info) {
        return testing::case_name(testing::form_name(std::get<0>(info.param)), "Control",
                                  testing::hex(std::get<1>(info.param).control));
    });

// In ColourMode 0 the fill sets every mask bit; the layer-2 window pass clears them, so layer 2
// alone covers the background.
TEST(ComposeFrame, FreshDisplayShowsTheMode0BackgroundAlone) {
    Scene scene(PixelForm::k2bpp);
    *scene.display = DisplayState{};
    testing::fill_map(*scene.display, 0, map_cell(1, 0));
    testing::fill_tile(*scene.display, 1, 3);
    compose_frame(*scene.display, *scene.frame);
    for (std::size_t i = 0; i < FrameBuffer::kBytes2bpp; ++i) {
        ASSERT_EQ(scene.frame->bytes[i], 0x50) << "byte " << i;
    }
}

TEST(ComposeFrame, Mode0Layer2AloneCoversTheBackground) {
    Scene scene(PixelForm::k2bpp);
    scene.display->colour_mode = 0;
    testing::fill_tile(*scene.display, 2, 2);
    testing::fill_map(*scene.display, 1, map_cell(2, 5));
    scene.display->control = kControlLayer2;
    compose_frame(*scene.display, *scene.frame);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            ASSERT_EQ(colour_at(*scene.frame, PixelForm::k2bpp, x, y), 2 | 5 << 2 | kLayer2Bit);
        }
    }
}

TEST(ComposeFrame, Modes2And3RenderAlikeAndOtherModesUseThe4bppForm) {
    Scene mode2 = stacked_scene(PixelForm::k4bpp, 0x07);
    Scene mode3 = stacked_scene(PixelForm::k4bpp, 0x07);
    mode3.display->colour_mode = 3;
    compose_frame(*mode2.display, *mode2.frame);
    compose_frame(*mode3.display, *mode3.frame);
    EXPECT_EQ(mode2.frame->bytes, mode3.frame->bytes);

    // Mode 9 fills like mode 0 and draws in the 4bpp form.
    Scene mode9 = stacked_scene(PixelForm::k4bpp, 0x01);
    mode9.display->colour_mode = 9;
    compose_frame(*mode9.display, *mode9.frame);
    EXPECT_EQ(colour_at(*mode9.frame, PixelForm::k4bpp, 20, 20), 1 | 1 << 4);
    EXPECT_EQ(flags_at(*mode9.frame, PixelForm::k4bpp, 20, 20), 0x50);
}

}  // namespace
}  // namespace biosrt
