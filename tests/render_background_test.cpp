// The background fill in every ColourMode.
#include <gtest/gtest.h>

#include "param_names.hpp"
#include "render/background.hpp"
#include "render_test_helpers.hpp"

namespace biosrt {
namespace {

using testing::Scene;

// Fills a frame with a stale byte, runs fill_background once for a given mode and control word,
// and looks at the bytes afterwards. The stale value equals none of the expected fill values, so a
// byte that still holds it was not written. One suite covers the one-byte form, another the
// two-byte form with its margin, and a last test the modes above 3.
constexpr uint8_t kStale = 0xAA;

// In modes 1 to 3 the value is four times control bits 12 to 15 plus bits 8 and 9: 0x1234 gives 1
// * 4 + 2 = 0x06.
struct FillCase {
    uint16_t colour_mode;
    uint16_t control;
    uint8_t value;
};

class TwoBppFill : public ::testing::TestWithParam<FillCase> {};

// The 2bpp modes fill the whole 2bpp buffer, margin included, and nothing past it.
TEST_P(TwoBppFill, FillsEveryByteOfTheBuffer) {
    const FillCase c = GetParam();
    Scene scene(PixelForm::k2bpp);
    scene.display->colour_mode = c.colour_mode;
    scene.display->control = c.control;
    scene.frame->bytes.fill(kStale);
    fill_background(*scene.display, *scene.frame);
    for (std::size_t i = 0; i < FrameBuffer::kBytes2bpp; ++i) {
        ASSERT_EQ(scene.frame->bytes[i], c.value) << "byte " << i;
    }
    // The buffer has room for the larger 4bpp form, so a fill that runs one byte too far lands
    // here.
    EXPECT_EQ(scene.frame->bytes[FrameBuffer::kBytes2bpp], kStale);
}

// 0x0C00 sets only bits 10 and 11, which do not count, hence 0x00. The mode 0 cases vary the
// control word to show that it has no effect.
INSTANTIATE_TEST_SUITE_P(Modes, TwoBppFill,
                         ::testing::Values(FillCase{1, 0x1234, 0x06}, FillCase{1, 0xFF00, 0x3F},
                                           FillCase{1, 0x0C00, 0x00}, FillCase{0, 0x1234, 0x50},
                                           FillCase{0, 0xFFFF, 0x50}, FillCase{0, 0x0000, 0x50}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return testing::case_name("Mode", c.colour_mode, "Control",
                                                       testing::hex(c.control));
                         });

class FourBppFill : public ::testing::TestWithParam<FillCase> {};

// The 4bpp modes fill the visible area only; the margin keeps what was there.
TEST_P(FourBppFill, FillsTheVisibleAreaAndKeepsTheMargin) {
    const FillCase c = GetParam();
    Scene scene(PixelForm::k4bpp);
    scene.display->colour_mode = c.colour_mode;
    scene.display->control = c.control;
    scene.frame->bytes.fill(kStale);
    fill_background(*scene.display, *scene.frame);
    for (int row = 0; row < FrameBuffer::kRows; ++row) {
        for (int column = 0; column < 256; ++column) {
            const uint8_t* pixel = scene.frame->pixel_4bpp(column, row);
            if (testing::is_visible(column, row)) {
                ASSERT_EQ(pixel[0], c.value) << column << "," << row;
                // The second byte holds the marks and must be cleared, or those of the last frame
                // would affect the next passes.
                ASSERT_EQ(pixel[1], 0) << column << "," << row;
            } else {
                ASSERT_EQ(pixel[0], kStale) << column << "," << row;
                ASSERT_EQ(pixel[1], kStale) << column << "," << row;
            }
        }
    }
}

// 0x5A00 gives 5 * 4 + 2 = 0x16, as bit 11 is ignored.
INSTANTIATE_TEST_SUITE_P(Modes, FourBppFill,
                         ::testing::Values(FillCase{2, 0xFF00, 0x3F}, FillCase{3, 0x1234, 0x06},
                                           FillCase{2, 0x0C00, 0x00}, FillCase{3, 0x5A00, 0x16}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return testing::case_name("Mode", c.colour_mode, "Control",
                                                       testing::hex(c.control));
                         });

TEST(FillBackground, ModesAboveThreeFillTheWhole4bppBufferLikeMode0) {
    Scene scene(PixelForm::k4bpp);
    scene.display->colour_mode = 7;
    // Would give 0x06 if the control word were used.
    scene.display->control = 0x1234;
    scene.frame->bytes.fill(kStale);
    fill_background(*scene.display, *scene.frame);
    for (std::size_t i = 0; i < FrameBuffer::kBytes4bpp; ++i) {
        // Covers colour and flag bytes alike, margin included.
        ASSERT_EQ(scene.frame->bytes[i], 0x50) << "byte " << i;
    }
}

}  // namespace
}  // namespace biosrt
