// What the open state viewer adds to a frame tick before the window copies its picture: bringing
// the state views up to date when nothing changed, when the sprites moved, when a sprite took
// another tile, when layer 1 scrolled, and when the tiles changed, which draws every view again.
#include <benchmark/benchmark.h>

#include <memory>

#include "display/display_state.hpp"
#include "extras/state_views.hpp"

namespace {

using biosrt::DisplayState;

enum class Change { kNothing, kSprites, kSpriteTile, kScroll, kTiles };

std::unique_ptr<DisplayState> make_state() {
    auto display = std::make_unique<DisplayState>();
    display->colour_mode = 2;
    for (int pixel = 0; pixel < biosrt::kTileCount * biosrt::kTilePixels; ++pixel) {
        display->tiles[pixel] = static_cast<uint8_t>((pixel * 7 + pixel / 64) % 16);
    }
    for (int layer = 0; layer < 2; ++layer) {
        for (int cell = 0; cell < biosrt::kMapCells; ++cell) {
            display->maps[layer][cell] =
                static_cast<uint16_t>((cell * 7 + layer * 100) % 512 | (cell % 16) << 9);
        }
    }
    for (int n = 0; n < biosrt::kSpriteCount; ++n) {
        display->sprites[n] = {static_cast<uint16_t>(n * 3), static_cast<uint16_t>(n * 5)};
    }
    display->sprite_count = biosrt::kSpriteCount;
    return display;
}

void bm_update_views(benchmark::State& state, Change change) {
    const auto display = make_state();
    const biosrt::HostColourTable host_colours{};
    biosrt::StateViewSet views;
    const biosrt::StateViewInput input{*display, host_colours, 0};
    views.update(input);
    for (auto _ : state) {
        if (change == Change::kSprites) {
            display->sprites[0].position++;
        } else if (change == Change::kSpriteTile) {
            display->sprites[0].tile ^= 1;
        } else if (change == Change::kScroll) {
            display->scroll[0].x++;
        } else if (change == Change::kTiles) {
            display->tiles[0] ^= 1;
        }
        benchmark::DoNotOptimize(views.update(input));
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(bm_update_views, nothing_changed, Change::kNothing)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bm_update_views, sprites_moved, Change::kSprites)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bm_update_views, sprite_tile_changed, Change::kSpriteTile)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bm_update_views, layer1_scrolled, Change::kScroll)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bm_update_views, tiles_changed, Change::kTiles)->Unit(benchmark::kMicrosecond);

}  // namespace
