// What a GIF recording adds to a frame tick: a picture that changed nowhere, one where a 16 x
// 16 character moved, and one that changed all over, as the map scrolling under it does. Each
// tick's picture goes in; the frames are written as they are timed.
#include <benchmark/benchmark.h>

#include "extras/gif_recorder.hpp"

namespace {

enum class Change { kNothing, kCharacter, kEverything };

void bm_gif_tick(benchmark::State& state, Change change) {
    biosrt::HostScreen screen{};
    biosrt::HostColourTable colours{};
    for (int i = 0; i < 256; ++i) {
        colours[i] = {static_cast<uint8_t>(i / 4), static_cast<uint8_t>(i % 64),
                      static_cast<uint8_t>(63 - i / 4)};
    }
    biosrt::GifRecorder recorder({});
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        if (change == Change::kCharacter) {
            for (int y = 90; y < 106; ++y) {
                for (int x = 0; x < 16; ++x) {
                    screen[y * biosrt::kHostWidth + 48 + (tick + x) % 224] =
                        static_cast<uint8_t>(tick + x);
                }
            }
        } else if (change == Change::kEverything) {
            for (std::size_t i = 0; i < screen.size(); ++i) {
                screen[i] = static_cast<uint8_t>((i + static_cast<std::size_t>(tick)) % 61);
            }
        }
        recorder.add(screen, colours, 0);
    }
    benchmark::DoNotOptimize(recorder.finish());
}

BENCHMARK_CAPTURE(bm_gif_tick, nothing_changed, Change::kNothing)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bm_gif_tick, character_moved, Change::kCharacter)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bm_gif_tick, everything_changed, Change::kEverything)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
