// The demo client run headless on its own runtime: its set-up, when the character appears,
// its poses, walking and scrolling, and its two ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/key_script.hpp"
#include "demo.h"
#include "demo_picture.hpp"
#include "pc/backend.hpp"
#include "pc/virtual_pc.hpp"
#include "runtime/program_end.hpp"
#include "runtime/runtime.hpp"
#include "runtime_fixture.hpp"
#include "service/entry_table.hpp"

namespace biosrt {
namespace {

using testing::Pose;
using testing::screen_shows;
using testing::tile_pixel;

// What the demo has set when a tick begins, that is after the pass before it.
struct DemoState {
    std::array<SpriteEntry, 4> sprites;
    ScrollPosition scroll;
    int x() const { return sprites[0].position & 0xFF; }
    int y() const { return sprites[0].position >> 8; }
};

// Scan codes by tick as a key script gives them; records the state at every retrace and,
// when asked, every screen the ticks show.
class DemoBackend final : public Backend {
  public:
    DemoBackend(KeyScript script, bool keep_screens)
        : script_(std::move(script)), keep_screens_(keep_screens) {}

    void set_graphics_mode(bool graphics) override { graphics_mode = graphics; }
    void present(const HostScreen& screen, const HostColourTable&) override {
        if (keep_screens_) {
            screens.push_back(screen);
        }
    }
    void wait_retrace() override {
        ++tick_;
        DemoState state;
        std::copy_n(runtime->display.sprites.begin(), 4, state.sprites.begin());
        state.scroll = runtime->display.scroll[0];
        states.push_back(state);
    }
    void take_scan_codes(std::vector<uint8_t>& codes) override {
        for (const ScriptEvent& event : script_) {
            if (event.tick == tick_) {
                codes.insert(codes.end(), event.codes.begin(), event.codes.end());
            }
        }
    }
    bool wait_scan_codes(std::vector<uint8_t>&) override { return false; }
    void write_text(std::string_view) override {}

    const Runtime* runtime = nullptr;
    bool graphics_mode = false;
    std::vector<DemoState> states;    // [n]: at the retrace of tick n + 1, after pass n
    std::vector<HostScreen> screens;  // [n - 1]: shown by tick n

  private:
    KeyScript script_;
    bool keep_screens_;
    uint64_t tick_ = 0;
};

class DemoRun {
  public:
    explicit DemoRun(const std::string& keys = "", bool keep_screens = false)
        : backend(parse(keys), keep_screens),
          pc(backend, HostClock(testing::test_date_time(), false)),
          runtime(pc) {
        backend.runtime = &runtime;
    }

    // Runs the demo from its start-up code until it ends or `ticks` ticks have completed.
    void run(uint64_t ticks) {
        runtime.frame_limit = ticks;
        const ProgramSegmentPrefix prefix{};
        bind_entry_table(&runtime, &prefix);
        try {
            demo_start();
        } catch (const ProgramEnd& end) {
            ended = end;
        }
        bind_entry_table(nullptr);
    }

    const DemoState& after_pass(std::size_t pass) const { return backend.states.at(pass); }
    const HostScreen& shown_by_tick(std::size_t tick) const { return backend.screens.at(tick - 1); }

    DemoBackend backend;
    VirtualPc pc;
    Runtime runtime;
    std::optional<ProgramEnd> ended;

  private:
    static KeyScript parse(const std::string& keys) {
        KeyScriptResult parsed = parse_key_script(keys);
        EXPECT_EQ(parsed.error, "");
        return parsed.script;
    }
};

TEST(DemoTest, SetUpLeavesTheDisplayAsTheDemoNeedsIt) {
    DemoRun demo;
    demo.run(1);
    ASSERT_TRUE(demo.ended.has_value());
    const DisplayState& d = demo.runtime.display;
    EXPECT_EQ(d.control, 7);
    EXPECT_EQ(d.colour_mode, 3);
    EXPECT_EQ(d.sprite_first, 0);
    EXPECT_EQ(d.sprite_count, 4);
    EXPECT_EQ(d.layer2_window, (ScreenWindow{0, 0, 255, 255}));
    EXPECT_EQ(d.sprite_window, (ScreenWindow{0, 0, 255, 255}));
    EXPECT_EQ(d.scroll[0], ScrollPosition{});
    EXPECT_EQ(d.scroll[1], ScrollPosition{});

    const uint16_t colours[16] = {0x000F, 0x008C, 0x05AD, 0x0ADE, 0x0000, 0x0555, 0x0777, 0x0999,
                                  0x0BBB, 0x0DDD, 0x0C77, 0x0B33, 0x0F00, 0x0F80, 0x0FF0, 0x0FFF};
    for (int entry = 0; entry < 256; ++entry) {
        const uint16_t rgb = colours[entry % 16];
        const RgbEntry expected{static_cast<uint8_t>(4 * (rgb >> 8 & 15)),
                                static_cast<uint8_t>(4 * (rgb >> 4 & 15)),
                                static_cast<uint8_t>(4 * (rgb & 15)), 0};
        EXPECT_EQ(d.rgb_4bpp[entry], expected)
            << "palette " << entry / 16 << " colour " << entry % 16;
    }

    int wrong_pixels = 0;
    for (int tile = 0; tile < kTileCount; ++tile) {
        for (int pixel = 0; pixel < kTilePixels; ++pixel) {
            const uint8_t expected = tile < 13 ? tile_pixel(tile, pixel % 8, pixel / 8) : 0;
            wrong_pixels += d.tiles[tile * kTilePixels + pixel] != expected;
        }
    }
    EXPECT_EQ(wrong_pixels, 0);

    for (int row = 0; row < 32; ++row) {
        for (int column = 0; column < 32; ++column) {
            const uint16_t block_cell =
                static_cast<uint16_t>(0x1801 + (row & 1) * 2 + (column & 1));
            const uint16_t layer2_cell = row < 31 && column < 31 ? 0x1800 : 0x0000;
            EXPECT_EQ(d.maps[0][row * 32 + column], block_cell) << column << ", " << row;
            EXPECT_EQ(d.maps[1][row * 32 + column], layer2_cell) << column << ", " << row;
        }
    }
    // The first tick composed the sprites as they were at start: tile 0, at (0, 0).
    for (int sprite = 0; sprite < 4; ++sprite) {
        EXPECT_EQ(demo.after_pass(0).sprites[sprite], SpriteEntry{});
    }
}

TEST(DemoTest, TheCharacterEntersTheSecondCompositionAndTheScreenATickLater) {
    DemoRun demo("", true);
    demo.run(3);
    // Tick 1 shows the buffer before any composition, tick 2 the first composition.
    EXPECT_TRUE(screen_shows(demo.shown_by_tick(2), 0, 0));
    EXPECT_TRUE(screen_shows(demo.shown_by_tick(3), 0, 0, Pose::second, 103, 63));
    const DemoState& placed = demo.after_pass(1);
    EXPECT_EQ(placed.sprites[0], (SpriteEntry{0x3F67, 0x1809}));
    EXPECT_EQ(placed.sprites[1], (SpriteEntry{0x3F6F, 0x180A}));
    EXPECT_EQ(placed.sprites[2], (SpriteEntry{0x4767, 0x180B}));
    EXPECT_EQ(placed.sprites[3], (SpriteEntry{0x476F, 0x180C}));
}

TEST(DemoTest, ThePoseChangesEveryTwelveFrames) {
    DemoRun demo("", true);
    demo.run(60);
    for (std::size_t pass = 1; pass < 58; ++pass) {
        // Passes with frame count 0-11 set the second pose, 12-23 the first, and so on.
        const bool second = (pass - 1) % 24 < 12;
        const uint16_t first_tile = second ? 0x1809 : 0x1805;
        for (uint16_t sprite = 0; sprite < 4; ++sprite) {
            EXPECT_EQ(demo.after_pass(pass).sprites[sprite].tile, first_tile + sprite)
                << "pass " << pass;
        }
        // Set in pass n, composed at tick n + 1, shown by tick n + 2.
        EXPECT_TRUE(screen_shows(demo.shown_by_tick(pass + 2), 0, 0,
                                 second ? Pose::second : Pose::first, 103, 63))
            << "tick " << pass + 2;
    }
}

TEST(DemoTest, HoldingRightReachesX191After88FramesThenScrolls) {
    DemoRun demo("1 press d\n", true);
    demo.run(200);
    for (std::size_t pass = 1; pass < 200; ++pass) {
        const DemoState& state = demo.after_pass(pass);
        // Pass n places the character where the n - 1 passes before it moved it.
        EXPECT_EQ(state.x(), 103 + std::min<int>(pass - 1, 88)) << "pass " << pass;
        EXPECT_EQ(state.y(), 63);
        EXPECT_EQ(state.scroll,
                  (ScrollPosition{static_cast<uint16_t>(std::max<int>(0, pass - 88)), 0}))
            << "pass " << pass;
    }
    EXPECT_EQ(demo.after_pass(89).sprites[3].position, (63 + 8) << 8 | (191 + 8));
    // Tick 200 shows the state after pass 198 (frame count 197): scrolled by 110.
    EXPECT_TRUE(screen_shows(demo.shown_by_tick(200), 110, 0, Pose::second, 191, 63));
}

struct Direction {
    const char* key;
    int dx;
    int dy;
    int frames_to_edge;
};

TEST(DemoTest, EachDirectionMovesToItsEdgeThenScrollsModulo256) {
    const Direction directions[] = {
        {"e", 0, -1, 48}, {"d", 1, 0, 88}, {"x", 0, 1, 48}, {"s", -1, 0, 88}};
    for (const Direction& d : directions) {
        SCOPED_TRACE(d.key);
        DemoRun demo(std::string("1 press ") + d.key + "\n");
        const int passes = d.frames_to_edge + 256 + 1;
        demo.run(passes + 1);
        for (int pass = 1; pass <= passes; ++pass) {
            const DemoState& state = demo.after_pass(pass);
            const int moved = std::min(pass - 1, d.frames_to_edge);
            const int scrolled = std::max(0, pass - d.frames_to_edge);
            ASSERT_EQ(state.x(), 103 + d.dx * moved) << "pass " << pass;
            ASSERT_EQ(state.y(), 63 + d.dy * moved) << "pass " << pass;
            const ScrollPosition expected{static_cast<uint16_t>((d.dx * scrolled) & 255),
                                          static_cast<uint16_t>((d.dy * scrolled) & 255)};
            ASSERT_EQ(state.scroll, expected) << "pass " << pass;
        }
        // After 256 frames of scrolling the map is where it started.
        EXPECT_EQ(demo.after_pass(d.frames_to_edge + 256).scroll, ScrollPosition{});
    }
}

TEST(DemoTest, ButtonCombinationsMoveNothing) {
    for (const char* keys : {"1 press d\n1 press x\n", "1 press e\n1 press s\n",
                             "1 press d\n1 press space\n", "1 press d\n1 press up\n"}) {
        SCOPED_TRACE(keys);
        DemoRun demo(keys);
        demo.run(40);
        ASSERT_EQ(demo.runtime.ticks_completed, 40u);
        for (std::size_t pass = 1; pass < 40; ++pass) {
            EXPECT_EQ(demo.after_pass(pass).x(), 103);
            EXPECT_EQ(demo.after_pass(pass).y(), 63);
            EXPECT_EQ(demo.after_pass(pass).scroll, ScrollPosition{});
        }
    }
}

struct WayOut {
    const char* keys;
    int last_x;  // where the last pass placed the character
};

TEST(DemoTest, Button1EndsAfterItsPassAndEscAtItsTickBothThroughTheExitPath) {
    const WayOut ways[] = {
        // BUTTON_1 at tick 5: pass 5 still places the character, then the demo returns.
        {"1 press d\n5 release d\n5 press space\n", 107},
        // Esc at tick 5: the tick itself ends the program, so pass 5 never runs.
        {"1 press d\n5 release d\n5 press esc\n", 106},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.keys);
        DemoRun demo(way.keys);
        demo.run(1000);
        ASSERT_TRUE(demo.ended.has_value());
        EXPECT_EQ(demo.ended->exit_code, 0);
        EXPECT_EQ(demo.runtime.ticks_completed, 5u);
        EXPECT_EQ(demo.runtime.display.sprites[0].position & 0xFF, way.last_x);
        // The exit path: the keyboard hook is gone and the host is back in text mode.
        EXPECT_FALSE(demo.backend.graphics_mode);
        EXPECT_EQ(demo.pc.keyboard_intercept(), &demo.pc.bios_handler());
    }
}

}  // namespace
}  // namespace biosrt
