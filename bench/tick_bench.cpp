// Whole frame ticks of the demo's walking scene on a started headless runtime, and the
// tick's own steps alone: the screen output in each layout and pixel form, the colour upload
// in each ColourMode and the keyboard read.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

#include "backends/headless/headless_backend.hpp"
#include "demo.h"
#include "display/colour_services.hpp"
#include "display/map_services.hpp"
#include "display/scroll_services.hpp"
#include "display/sprite_services.hpp"
#include "display/tile_patterns.hpp"
#include "display/window_services.hpp"
#include "pc/virtual_pc.hpp"
#include "render/colour_upload.hpp"
#include "render/screen_output.hpp"
#include "runtime/frame_tick.hpp"
#include "runtime/runtime.hpp"
#include "runtime/runtime_control.hpp"

namespace {

using namespace biosrt;

// Times the demo's frame tick as a whole and its output, colour upload and keyboard steps alone.
// Each benchmark function builds and starts its own runtime before its loop, so no display state
// passes from one to another. All but the keyboard one then load the demo's display, and what is
// set before the loop stays out of the figure.
struct HeadlessRuntime {
    HeadlessRuntime() : backend({}, text), pc(backend), runtime(pc) { start_runtime(runtime); }

    // Members are built in the order they stand here: backend is given text, pc is given backend
    // and runtime is given pc. Moving one above what it is built from would hand over an object
    // that does not exist yet.
    std::ostringstream text;
    HeadlessBackend backend;
    VirtualPc pc;
    Runtime runtime;
};

// The display the demo sets up: 4-bit packed tiles, its colours in every palette, layer 1
// covered with its map block, layer 2 empty, four sprites.
void set_up_demo(Runtime& runtime) {
    // Clearing comes before loading the tile set, and filling layer 1 before placing the blocks;
    // the other way round, each would wipe the demo's data.
    DisplayState& d = runtime.display;
    d.clear_tiles();
    set_colour_mode(d, 3);
    for (uint16_t palette = 0; palette < 16; ++palette) {
        for (uint16_t colour = 0; colour < DEMO_COLOURS; ++colour) {
            set_palette_colour(d, palette, colour, demo_colour_table[colour]);
        }
    }
    set_tiles_4bpp(d, 0, DEMO_TILES, demo_tile_set);
    fill_map_block(d, {0, 0, 0, 31, 31}, 0x1800);
    for (uint8_t row = 0; row < 16; ++row) {
        for (uint8_t column = 0; column < 16; ++column) {
            // Origins step by 2 from 0 to 30, so 16 x 16 blocks of 2 x 2 cells cover 32 x 32: the
            // last column starts at 30 and takes 30 and 31.
            set_map_block(
                d, {0, static_cast<uint8_t>(2 * column), static_cast<uint8_t>(2 * row), 2, 2},
                demo_map_block);
        }
    }
    fill_map_block(d, {1, 0, 0, 31, 31}, 0x1800);
    set_window(d.layer2_window, 0, 0, 255, 255);
    set_window(d.sprite_window, 0, 0, 255, 255);
    set_sprite_range(d, 0, 4);
    d.control = 7;
}

// What the demo does between two ticks while it walks at the edge of its area: the pose,
// the four sprite positions, and one more pixel of scroll.
void walk(DisplayState& d, uint16_t frame) {
    // The pose changes every 12 frames: frames 0 to 11 use tiles 0x1809 to 0x180C, frames 12 to 23
    // use 0x1805 to 0x1808, and frame 24 is back at the first.
    const uint16_t first_tile = (frame / 12) % 2 == 0 ? 0x1809 : 0x1805;
    for (uint16_t sprite = 0; sprite < 4; ++sprite) {
        set_sprite_tile(d, sprite, static_cast<uint16_t>(first_tile + sprite));
    }
    constexpr int kX = 191;
    constexpr int kY = 63;
    // x goes in the low byte and y in the high one, so x must stay below 256 or it would spill
    // into y; the largest here is 191 + 8 = 199. The four sprites sit 8 apart as one 16 x 16
    // figure.
    set_sprite_position(d, 0, kX | kY << 8);
    set_sprite_position(d, 1, (kX + 8) | kY << 8);
    set_sprite_position(d, 2, kX | (kY + 8) << 8);
    set_sprite_position(d, 3, (kX + 8) | (kY + 8) << 8);
    // The cast keeps the low byte, so the scroll wraps from 255 at frame 255 to 0 at frame 256.
    set_scroll(d, 0, static_cast<uint8_t>(frame), 0);
}

// The walk is inside the timed loop, so its few service calls count towards the tick's figure.
void bm_tick(benchmark::State& state, uint16_t layout) {
    auto host = std::make_unique<HeadlessRuntime>();
    Runtime& runtime = host->runtime;
    set_up_demo(runtime);
    set_output_layout(runtime.screen_output, runtime.keyboard, runtime.pc.screen, layout, nullptr);
    uint16_t frame = 0;
    for (auto _ : state) {
        walk(runtime.display, frame++);
        tick_frame(runtime);
        // The pointer escapes and memory counts as read, so the compiler cannot drop the writes to
        // the screen.
        benchmark::DoNotOptimize(runtime.pc.screen.data());
        benchmark::ClobberMemory();
    }
}

void bm_output(benchmark::State& state, PixelForm form, uint16_t layout) {
    auto host = std::make_unique<HeadlessRuntime>();
    Runtime& runtime = host->runtime;
    set_up_demo(runtime);
    set_output_layout(runtime.screen_output, runtime.keyboard, runtime.pc.screen, layout, nullptr);
    // One tick before timing leaves a composed frame in frame_buffer; the loop then outputs that
    // same frame again and again, without composing.
    tick_frame(runtime);
    for (auto _ : state) {
        // The form is a template argument of output_frame, so the run-time value has to pick
        // between two instantiations. It comes from the benchmark, not from the display's colour
        // mode.
        if (form == PixelForm::k2bpp) {
            output_frame<PixelForm::k2bpp>(runtime.screen_output, runtime.frame_buffer,
                                           runtime.pc.screen);
        } else {
            output_frame<PixelForm::k4bpp>(runtime.screen_output, runtime.frame_buffer,
                                           runtime.pc.screen);
        }
        benchmark::DoNotOptimize(runtime.pc.screen.data());
        benchmark::ClobberMemory();
    }
}

void bm_colour_upload(benchmark::State& state, uint16_t mode) {
    auto host = std::make_unique<HeadlessRuntime>();
    Runtime& runtime = host->runtime;
    set_up_demo(runtime);
    // Has to follow set_up_demo, which sets mode 3 and would overwrite it.
    runtime.display.colour_mode = mode;
    for (auto _ : state) {
        upload_colour_table(runtime.display, runtime.pc);
        benchmark::DoNotOptimize(runtime.pc.colours.data());
        benchmark::ClobberMemory();
    }
}

void bm_keyboard_read(benchmark::State& state) {
    auto host = std::make_unique<HeadlessRuntime>();
    Runtime& runtime = host->runtime;
    for (auto _ : state) {
        // Pumping is timed together with the read.
        runtime.pc.pump_keyboard();
        benchmark::DoNotOptimize(runtime.keyboard.keyboard_read(runtime.pc));
    }
}

// bench_main.cpp looks this result up as bm_tick/demo_walking_layout0; under another name its tick
// and realtime lines are silently left out.
BENCHMARK_CAPTURE(bm_tick, demo_walking_layout0, 0)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_tick, demo_walking_layout1, 1)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_tick, demo_walking_layout2, 2)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_tick, demo_walking_layout3, 3)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_output, 2bpp_layout0, PixelForm::k2bpp, 0)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_output, 2bpp_layout1, PixelForm::k2bpp, 1)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_output, 2bpp_layout2, PixelForm::k2bpp, 2)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_output, 4bpp_layout0, PixelForm::k4bpp, 0)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_output, 4bpp_layout1, PixelForm::k4bpp, 1)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_output, 4bpp_layout2, PixelForm::k4bpp, 2)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_colour_upload, mode0, 0)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_colour_upload, mode1, 1)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_colour_upload, mode2, 2)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_colour_upload, mode3, 3)->Unit(benchmark::kNanosecond);
BENCHMARK(bm_keyboard_read)->Unit(benchmark::kNanosecond);

}  // namespace
