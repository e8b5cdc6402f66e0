// Composition cost per frame in each pixel form, against the memory traffic it cannot avoid:
// one memset of the whole FrameBuffer for each of the six passes of the heaviest frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "display/display_state.hpp"
#include "render/compose.hpp"
#include "render/frame_buffer.hpp"

namespace {

using biosrt::DisplayState;
using biosrt::FrameBuffer;
using biosrt::PixelForm;

enum class Scene { kBackground, kScrolledLayers, kHeaviest };

constexpr int kHeaviestPasses = 6;

uint16_t colour_mode_of(PixelForm form) {
    return form == PixelForm::k2bpp ? 1 : 2;
}

std::size_t buffer_bytes(PixelForm form) {
    return form == PixelForm::k2bpp ? FrameBuffer::kBytes2bpp : FrameBuffer::kBytes4bpp;
}

// Tiles with a quarter of their pixels colour 0 in 2bpp (a sixteenth in 4bpp), maps that mix
// palettes with and without a transparent colour 0 and all four flip settings.
void fill_layers(DisplayState& display, PixelForm form) {
    const int colours = form == PixelForm::k2bpp ? 4 : 16;
    for (int tile = 0; tile < biosrt::kTileCount; ++tile) {
        for (int pixel = 0; pixel < biosrt::kTilePixels; ++pixel) {
            const int px = pixel & 7;
            const int py = pixel >> 3;
            display.tiles[tile * biosrt::kTilePixels + pixel] =
                static_cast<uint8_t>((px * 3 + py * 5 + tile) % colours);
        }
    }
    for (int layer = 0; layer < 2; ++layer) {
        for (int cell = 0; cell < biosrt::kMapCells; ++cell) {
            const int tile = (cell * 7 + layer * 100) % biosrt::kTileCount;
            const int palette = (cell + layer * 3) % 16;
            const int flips = (cell / 3) % 4;
            display.maps[layer][cell] = static_cast<uint16_t>(tile | palette << 9 | flips << 14);
        }
    }
    display.scroll[0] = {37, 201};
    display.scroll[1] = {250, 13};
    for (int line = 0; line < biosrt::kScreenHeight; ++line) {
        display.line_overrides[line] = {
            1, static_cast<uint16_t>(line * 3), static_cast<uint16_t>(line * 2 + 5),
            static_cast<uint16_t>(255 - line), static_cast<uint16_t>(line + 100)};
    }
}

// 128 sprites of 8 x 8 in a 16 x 8 grid over the picture and its edges, every combination of
// flips, priority and window side.
void fill_sprites(DisplayState& display) {
    for (int n = 0; n < biosrt::kSpriteCount; ++n) {
        const int x = ((n % 16) * 15 + 250) & 0xFF;
        const int y = ((n / 16) * 19 + 252) & 0xFF;
        const int tile = (n * 5) % biosrt::kTileCount;
        display.sprites[n] = {static_cast<uint16_t>(x | y << 8),
                              static_cast<uint16_t>(tile | (n % 8) << 9 | (n % 16) << 12)};
    }
    display.sprite_first = 0;
    display.sprite_count = biosrt::kSpriteCount;
}

std::unique_ptr<DisplayState> make_scene(PixelForm form, Scene scene) {
    auto display = std::make_unique<DisplayState>();
    display->colour_mode = colour_mode_of(form);
    display->control = 0x5A00;
    if (scene == Scene::kBackground) {
        return display;
    }
    fill_layers(*display, form);
    display->control |= biosrt::kControlLayer1 | biosrt::kControlLayer2;
    if (scene == Scene::kHeaviest) {
        fill_sprites(*display);
        display->layer2_window = {16, 8, 200, 130};
        display->sprite_window = {40, 20, 180, 120};
        display->control |= biosrt::kControlSprites | biosrt::kControlSpriteWindow | 0x0020;
    }
    return display;
}

void bm_compose(benchmark::State& state, PixelForm form, Scene scene) {
    const auto display = make_scene(form, scene);
    auto frame_buffer = std::make_unique<FrameBuffer>();
    // The planes a runtime keeps: after the first frame the unchanged layers stay decoded.
    auto planes = std::make_unique<biosrt::LayerPlanes>();
    for (auto _ : state) {
        biosrt::compose_frame(*display, *planes, *frame_buffer);
        benchmark::DoNotOptimize(frame_buffer->bytes.data());
        benchmark::ClobberMemory();
    }
}

void bm_memset_baseline(benchmark::State& state, PixelForm form) {
    auto frame_buffer = std::make_unique<FrameBuffer>();
    const std::size_t bytes = buffer_bytes(form);
    for (auto _ : state) {
        for (int pass = 0; pass < kHeaviestPasses; ++pass) {
            std::memset(frame_buffer->bytes.data(), pass, bytes);
            benchmark::DoNotOptimize(frame_buffer->bytes.data());
            benchmark::ClobberMemory();
        }
    }
}

BENCHMARK_CAPTURE(bm_compose, 2bpp_background, PixelForm::k2bpp, Scene::kBackground)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_compose, 2bpp_scrolled_layers, PixelForm::k2bpp, Scene::kScrolledLayers)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_compose, 2bpp_heaviest, PixelForm::k2bpp, Scene::kHeaviest)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_memset_baseline, 2bpp, PixelForm::k2bpp)->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_compose, 4bpp_background, PixelForm::k4bpp, Scene::kBackground)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_compose, 4bpp_scrolled_layers, PixelForm::k4bpp, Scene::kScrolledLayers)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_compose, 4bpp_heaviest, PixelForm::k4bpp, Scene::kHeaviest)
    ->Unit(benchmark::kNanosecond);
BENCHMARK_CAPTURE(bm_memset_baseline, 4bpp, PixelForm::k4bpp)->Unit(benchmark::kNanosecond);

}  // namespace
