// The state viewer window on SDL's dummy display: redrawn straight into the window's own
// pixels, it shows what a viewer opened on the same state shows, also when it is uncovered and
// when a resize makes it show its canvas scaled.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "backends/sdl/state_viewer_window.hpp"

namespace biosrt {
namespace {

// Views of their own sizes and patterns, each with a square that `place` moves: a redraw
// changes a few boxes of each view.
class MovingSquareSource : public StateViewSource {
  public:
    explicit MovingSquareSource(int at) : at_(at) {}
    void place(int at) { at_ = at; }

    StateViewChanges update_views() override {
        constexpr int kSizes[kStateViewCount][2] = {{40, 30}, {50, 50}, {50, 50},
                                                    {30, 20}, {60, 40}, {44, 30}};
        for (int view = 0; view < kStateViewCount; ++view) {
            RgbImage image(kSizes[view][0], kSizes[view][1]);
            for (int y = 0; y < image.height; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    const bool square = x >= at_ && x < at_ + 6 && y >= at_ / 2 && y < at_ / 2 + 6;
                    image.at(x, y) =
                        square ? Rgb{255, 0, static_cast<uint8_t>(view)}
                               : Rgb{static_cast<uint8_t>(x * 5 + view * 30),
                                     static_cast<uint8_t>(y * 7), static_cast<uint8_t>(x ^ y)};
                }
            }
            images_[view] = std::move(image);
        }
        StateViewChanges all;
        all.fill(true);
        return all;
    }
    const StateViewImages& views() const override { return images_; }
    std::string describe(StateView, int, int) override { return {}; }
    std::string dump_now() override { return {}; }
    StateDumpFiles dump_files() override { return {}; }
    void set_picture_toggles(const PictureToggles&) override {}
    std::string status() const override { return {}; }

  private:
    int at_;
    StateViewImages images_;
};

// What a window shows: its size and its colours, 0xRRGGBB, row by row.
struct Shown {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

std::string rgb_text(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb));
    return text;
}

// The same picture, or where the two differ: their sizes, or how many pixels and the first.
::testing::AssertionResult same_picture(const Shown& got, const Shown& expected) {
    if (got.width != expected.width || got.height != expected.height) {
        return ::testing::AssertionFailure()
               << "shows " << got.width << " x " << got.height << ", expected " << expected.width
               << " x " << expected.height;
    }
    std::size_t differ = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < got.pixels.size(); ++i) {
        if (got.pixels[i] != expected.pixels[i] && differ++ == 0) {
            first = i;
        }
    }
    if (differ == 0) {
        return ::testing::AssertionSuccess();
    }
    const auto x = static_cast<int>(first % static_cast<std::size_t>(got.width));
    const auto y = static_cast<int>(first / static_cast<std::size_t>(got.width));
    return ::testing::AssertionFailure()
           << differ << " of " << got.pixels.size() << " pixels differ, the first at " << x << ", "
           << y << ": " << rgb_text(got.pixels[first]) << ", expected "
           << rgb_text(expected.pixels[first]);
}

class StateViewerWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    // The colours the window shows, row by row, without the byte its 32-bit format leaves
    // unused.
    static Shown shown(const StateViewerWindow& viewer) {
        SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(viewer.window_id()));
        if (surface == nullptr) {
            ADD_FAILURE() << "the window has no pixels: " << SDL_GetError();
            return {};
        }
        Shown picture{surface->w, surface->h,
                      std::vector<uint32_t>(static_cast<std::size_t>(surface->w) * surface->h)};
        for (int y = 0; y < surface->h; ++y) {
            std::memcpy(&picture.pixels[static_cast<std::size_t>(y) * surface->w],
                        static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch,
                        4 * static_cast<std::size_t>(surface->w));
        }
        for (uint32_t& pixel : picture.pixels) {
            pixel &= 0x00FFFFFF;
        }
        return picture;
    }

    // Hands the viewer its window's events, as the backend does.
    static void deliver_events(StateViewerWindow& viewer) {
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) {
            if (event.type == SDL_WINDOWEVENT && event.window.windowID == viewer.window_id()) {
                viewer.handle(event);
            }
        }
    }

    static void resize(StateViewerWindow& viewer, int w, int h) {
        SDL_SetWindowSize(SDL_GetWindowFromID(viewer.window_id()), w, h);
        deliver_events(viewer);
    }
};

TEST_F(StateViewerWindowTest, RedrawsShowWhatAViewerOpenedOnTheStateShowsAlsoUncoveredAndScaled) {
    MovingSquareSource source(0);
    StateViewerWindow viewer(source, nullptr);
    std::string error;
    ASSERT_TRUE(viewer.opened(error)) << error;
    deliver_events(viewer);
    for (int at = 1; at <= 9; at += 4) {
        source.place(at);
        viewer.redraw();
    }
    MovingSquareSource fresh_source(9);
    StateViewerWindow fresh(fresh_source, nullptr);
    ASSERT_TRUE(fresh.opened(error)) << error;
    deliver_events(fresh);
    const Shown expected = shown(fresh);
    EXPECT_TRUE(same_picture(shown(viewer), expected));

    // Uncovered, it is shown whole from its canvas, which takes what went into the window.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = viewer.window_id();
    viewer.handle(exposed);
    EXPECT_TRUE(same_picture(shown(viewer), expected));

    // Scaled, its redraws go through the canvas.
    source.place(13);
    viewer.redraw();
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(viewer.window_id()), &w, &h);
    resize(viewer, w / 2, h / 2);
    source.place(17);
    viewer.redraw();
    fresh_source.place(17);
    fresh.redraw();
    resize(fresh, w / 2, h / 2);
    const Shown scaled = shown(viewer);
    EXPECT_TRUE(same_picture(scaled, shown(fresh)));
    EXPECT_EQ(scaled.width, w / 2);
    EXPECT_EQ(scaled.height, h / 2);
}

}  // namespace
}  // namespace biosrt
