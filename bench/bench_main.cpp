// Runs the benchmarks, then prints the figures the performance goals are stated in: the
// heaviest composition against its memset bound in each pixel form, and the whole tick of the
// demo's walking scene against the 70.086 Hz refresh.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "recording_reporter.hpp"

namespace {

using biosrt::bench::RecordingReporter;

constexpr double kRefreshHz = 70.086;

void print_ratio(const RecordingReporter& reporter, const char* form) {
    const auto scene = reporter.nanoseconds(std::string("bm_compose/") + form + "_heaviest");
    const auto baseline = reporter.nanoseconds(std::string("bm_memset_baseline/") + form);
    if (scene && baseline) {
        std::printf("ratio %s: %.2f\n", form, *scene / *baseline);
    }
}

void print_tick(const RecordingReporter& reporter) {
    const auto tick = reporter.nanoseconds("bm_tick/demo_walking_layout0");
    if (tick) {
        std::printf("tick us: %.2f\n", *tick / 1000);
        std::printf("ratio realtime: %.0f\n", 1e9 / *tick / kRefreshHz);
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
