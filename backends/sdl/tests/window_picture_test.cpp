// Where the window's picture goes in the renderer's output: as large as its shape fits,
// centred, or by the largest whole factors that fit; and the window sizes for a scale.
#include <SDL.h>
#include <gtest/gtest.h>

#include "backends/sdl/window_picture.hpp"

namespace biosrt {
namespace {

TEST(WindowPicture, ThePictureFillsTheOutputAsItsShapeAllowsOrByWholeFactors) {
    const struct {
        const char* name;
        int out_w, out_h;
        bool integer_scale, square_pixels;
        PictureArea area;
        int factor_x, factor_y;
        bool bars;
    } cases[] = {
        {"4:3 exactly", 960, 720, false, false, {0, 0, 960, 720}, 3, 4, false},
        {"4:3 in a wider output", 1000, 720, false, false, {20, 0, 960, 720}, 3, 4, true},
        {"4:3 in a taller output", 960, 800, false, false, {0, 40, 960, 720}, 3, 4, true},
        {"square pixels", 700, 400, false, true, {30, 0, 640, 400}, 2, 2, true},
        {"whole factors, 4:3", 960, 720, true, false, {160, 160, 640, 400}, 2, 2, true},
        {"whole factors, 4:3 at 3", 960, 800, true, false, {0, 0, 960, 800}, 3, 4, false},
        {"whole factors, square", 960, 600, true, true, {0, 0, 960, 600}, 3, 3, false},
        // Smaller than one picture: at 1 x 1 all the same, past the output's edges.
        {"whole factors, too small", 100, 100, true, false, {-110, -50, 320, 200}, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureTarget target =
            fit_picture(c.out_w, c.out_h, c.integer_scale, c.square_pixels);
        EXPECT_EQ(target.area, c.area);
        EXPECT_EQ(target.factor_x, c.factor_x);
        EXPECT_EQ(target.factor_y, c.factor_y);
        EXPECT_EQ(target.bars, c.bars);
    }
}

TEST(WindowPicture, TheWindowIsTheShapeTimesTheScaleOrWholeFactors) {
    const struct {
        bool integer_scale, square_pixels;
        int scale;
        int w, h;
    } cases[] = {
        {false, false, 3, 960, 720}, {false, true, 3, 960, 600}, {true, false, 3, 960, 800},
        {true, false, 2, 640, 400},  {true, true, 2, 640, 400},
    };
    for (const auto& c : cases) {
        const SDL_Point size = WindowPicture(c.integer_scale, c.square_pixels).window_size(c.scale);
        EXPECT_EQ(size.x, c.w) << c.integer_scale << c.square_pixels << c.scale;
        EXPECT_EQ(size.y, c.h) << c.integer_scale << c.square_pixels << c.scale;
    }
}

}  // namespace
}  // namespace biosrt
