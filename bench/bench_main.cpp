// Runs the benchmarks, then prints the figures the performance goals are stated in: the
// heaviest composition against its memset bound in each pixel form, and the whole tick of the
// demo's walking scene against the 70.086 Hz refresh. Run with BIOSRT_PORTABLE=1 (or on a CPU
// without AVX2) the figures are those of the renderer's baseline copies, and say "portable".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "recording_reporter.hpp"
#include "render/vector_clones.hpp"

namespace {

using biosrt::bench::RecordingReporter;

constexpr double kRefreshHz = 70.086;

const char* path_label() {
    return biosrt::vector_copies_enabled() ? "" : " portable";
}

void print_ratio(const RecordingReporter& reporter, const char* form) {
    const auto scene = reporter.nanoseconds(std::string("bm_compose/") + form + "_heaviest");
    const auto baseline = reporter.nanoseconds(std::string("bm_memset_baseline/") + form);
    if (scene && baseline) {
        std::printf("ratio %s%s: %.2f\n", form, path_label(), *scene / *baseline);
    }
}

void print_tick(const RecordingReporter& reporter) {
    const auto tick = reporter.nanoseconds("bm_tick/demo_walking_layout0");
    if (tick) {
        std::printf("tick us%s: %.2f\n", path_label(), *tick / 1000);
        std::printf("ratio realtime%s: %.0f\n", path_label(), 1e9 / *tick / kRefreshHz);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    print_ratio(reporter, "2bpp");
    print_ratio(reporter, "4bpp");
    print_tick(reporter);
    return 0;
}
