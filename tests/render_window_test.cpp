// The two window passes: the mask bit of every visible pixel from the window and its mode,
// every other bit and the whole margin left alone.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "render/window_marks.hpp"
#include "render_test_helpers.hpp"

namespace biosrt {
namespace {

using testing::Scene;

// Runs the layer-2 or the sprite window pass over a frame full of stale bytes, then compares every
// buffer pixel with a copy taken before the pass. Each test instance joins a pixel form, a row of
// kWindowCases for the area expected inside, and a row of kModeCases for the pass, the control
// word and the mask bit expected on either side. The expected area is written out in the table
// instead of being computed from the window, so the table itself states how windows are clipped.
struct WindowCase {
    const char* name;
    ScreenWindow window;
    // The console pixels inside: columns [x0, x1), lines [y0, y1).
    int x0, x1, y0, y1;
};

const WindowCase kWindowCases[] = {
    {"WholePicture", {0, 0, 224, 144}, 0, 224, 0, 144},
    {"RightAndBottomExclusive", {16, 8, 48, 24}, 16, 48, 8, 24},
    {"ZeroWidth", {30, 10, 30, 50}, 0, 0, 0, 0},
    {"ZeroHeight", {30, 10, 80, 10}, 0, 0, 0, 0},
    {"RightWrappedBelowLeft", {200, 0, 44, 144}, 0, 0, 0, 0},
    {"RightPastThePicture", {200, 0, 250, 144}, 200, 224, 0, 144},
    {"BottomPastThePicture", {0, 100, 224, 200}, 0, 224, 100, 144},
    {"BottomWrapped", {0, 100, 224, 44}, 0, 0, 0, 0},
};

enum class Pass { kLayer2, kSprite };

struct ModeCase {
    const char* name;
    Pass pass;
    uint16_t control;
    uint8_t inside;  // the mask bit inside the window
    uint8_t outside;
};

// For the layer-2 pass, control value 0x0020 masks the outside and 0x0030 the inside. Where both
// expected values are 0, the pass still has work to do, as it must clear the stale mask bits.
const ModeCase kModeCases[] = {
    {"Layer2NoWindow", Pass::kLayer2, 0x0000, 0, 0},
    {"Layer2Mode1", Pass::kLayer2, 0x0010, 0, 0},
    {"Layer2InsideOnly", Pass::kLayer2, 0x0020, 0, kMaskBit},
    {"Layer2OutsideOnly", Pass::kLayer2, 0x0030, kMaskBit, 0},
    // The sprite pass ignores the layer-2 mode, and the layer-2 pass the sprite window bit.
    {"Layer2IgnoresSpriteWindowBit", Pass::kLayer2, 0x0008, 0, 0},
    {"SpriteWindowOff", Pass::kSprite, 0x0030, 0, 0},
    {"SpriteWindowInForce", Pass::kSprite, kControlSpriteWindow, 0, kMaskBit},
};

// Something in every bit of every byte, different from byte to byte.
uint8_t stale_byte(std::size_t i) {
    // 37 is odd, so any 256 bytes in a row take all 256 values; index 7 gives 270, kept as 14.
    return static_cast<uint8_t>(i * 37 + 11);
}

class WindowMarks
    : public ::testing::TestWithParam<std::tuple<PixelForm, std::size_t, std::size_t>> {};

TEST_P(WindowMarks, RewriteOnlyTheVisibleMaskBits) {
    const auto [form, window_index, mode_index] = GetParam();
    const WindowCase& w = kWindowCases[window_index];
    const ModeCase& m = kModeCases[mode_index];
    Scene scene(form);
    scene.display->control = m.control;
    (m.pass == Pass::kLayer2 ? scene.display->layer2_window : scene.display->sprite_window) =
        w.window;
    // The other window must not matter.
    (m.pass == Pass::kLayer2 ? scene.display->sprite_window : scene.display->layer2_window) = {
        50, 50, 60, 60};
    for (std::size_t i = 0; i < scene.frame->bytes.size(); ++i) {
        scene.frame->bytes[i] = stale_byte(i);
    }
    const FrameBuffer before = *scene.frame;
    // The pixel form is a template argument of the passes, so the run-time parameter has to be
    // branched on here.
    if (form == PixelForm::k2bpp) {
        m.pass == Pass::kLayer2
            ? mark_layer2_window<PixelForm::k2bpp>(*scene.display, *scene.frame)
            : mark_sprite_window<PixelForm::k2bpp>(*scene.display, *scene.frame);
    } else {
        m.pass == Pass::kLayer2
            ? mark_layer2_window<PixelForm::k4bpp>(*scene.display, *scene.frame)
            : mark_sprite_window<PixelForm::k4bpp>(*scene.display, *scene.frame);
    }
    for (int row = 0; row < FrameBuffer::kRows; ++row) {
        for (int column = 0; column < testing::buffer_columns(form); ++column) {
            const uint8_t old_flags = testing::buffer_flags(before, form, column, row);
            const uint8_t flags = testing::buffer_flags(*scene.frame, form, column, row);
            // In 2bpp the colour and the marks share one byte, so the mask bit is left out of this
            // comparison. In 4bpp they are separate bytes, which allows the whole-byte check
            // further down.
            ASSERT_EQ(testing::buffer_colour(*scene.frame, form, column, row) & ~kMaskBit,
                      testing::buffer_colour(before, form, column, row) & ~kMaskBit);
            if (!testing::is_visible(column, row)) {
                ASSERT_EQ(flags, old_flags) << "margin " << column << "," << row;
                continue;
            }
            const int x = column - FrameBuffer::kMargin;
            const int y = row - FrameBuffer::kMargin;
            const bool inside = x >= w.x0 && x < w.x1 && y >= w.y0 && y < w.y1;
            // The old mask bit is dropped before the expected one is put in, so a stale 1 must
            // turn into 0 where 0 is expected.
            ASSERT_EQ(flags, (old_flags & ~kMaskBit) | (inside ? m.inside : m.outside))
                << x << "," << y;
            if (form == PixelForm::k4bpp) {
                ASSERT_EQ(testing::buffer_colour(*scene.frame, form, column, row),
                          testing::buffer_colour(before, form, column, row));
            }
        }
    }
}

// Two forms, eight windows and seven modes give 112 instances; new table rows are picked up
// through std::size.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowMarks,
    ::testing::Combine(::testing::Values(PixelForm::k2bpp, PixelForm::k4bpp),
                       ::testing::Range(std::size_t{0}, std::size(kWindowCases)),
                       ::testing::Range(std::size_t{0}, std::size(kModeCases))),
    [](const auto& info) {
        // GoogleTest needs unique names made of letters, digits and underscores, so the table
        // names must keep to that. One result is 2bpp_ZeroWidth_Layer2Mode1.
        return std::string(testing::form_name(std::get<0>(info.param))) + "_" +
               kWindowCases[std::get<1>(info.param)].name + "_" +
               kModeCases[std::get<2>(info.param)].name;
    });

}  // namespace
}  // namespace biosrt
