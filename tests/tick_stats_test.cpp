// The tick times: one sample of each phase a tick; the summary line by line, each phase's
// ranks of its samples in columns and a histogram of every tick; the recent line's medians.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "headless_fixture.hpp"
#include "runtime/tick_stats.hpp"

namespace biosrt {
namespace {

TEST(TickStats, EveryTickGivesOneSampleOfEachPhase) {
    testing::HeadlessRun run;
    run.runtime.tick_stats = std::make_unique<TickStats>(1.0 / 70);
    for (int i = 0; i < 12; ++i) {
        run.tick();
    }
    const TickStats& stats = *run.runtime.tick_stats;
    EXPECT_EQ(stats.ticks(), 12u);
    for (const auto phase :
         {TickStats::kProgram, TickStats::kWaiting, TickStats::kOutput, TickStats::kCompose}) {
        EXPECT_EQ(stats.samples(phase).size(), 12u);
    }
}

// A time in milliseconds as the summary and the recent line write it.
std::string ms(uint32_t ns) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", ns / 1e6);
    return text;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

constexpr TickStats::Phase kPhases[] = {TickStats::kProgram, TickStats::kWaiting,
                                        TickStats::kOutput, TickStats::kCompose};
constexpr const char* kPhaseNames[] = {"program", "waiting", "output", "compose"};

TEST(TickStats, TheSummaryGivesEachPhasesRanksAndAHistogramOfEveryTick) {
    testing::HeadlessRun run;
    run.runtime.tick_stats = std::make_unique<TickStats>(1.0 / 70);
    for (int i = 0; i < 5; ++i) {
        run.tick();
    }
    const TickStats& stats = *run.runtime.tick_stats;
    const std::string text = stats.summary();
    ASSERT_TRUE(text.ends_with("\n")) << text;
    const std::vector<std::string> lines = lines_of(text);
    ASSERT_EQ(lines.size(), 11u) << text;
    EXPECT_EQ(lines[0], "tick times over 5 ticks, in ms: min / median / 99th percentile / max");

    // A line a phase: its name in 8 columns, then four times a blank and a time right-aligned
    // in 8: of five ticks the least, the middle one, and the largest twice (the 99th
    // percentile of five is the fifth).
    for (std::size_t p = 0; p < 4; ++p) {
        std::vector<uint32_t> sorted = stats.samples(kPhases[p]);
        std::sort(sorted.begin(), sorted.end());
        std::string expected = "  " + std::string(kPhaseNames[p]);
        expected.resize(10, ' ');
        for (const uint32_t ns : {sorted[0], sorted[2], sorted[4], sorted[4]}) {
            expected += std::string(9 - ms(ns).size(), ' ') + ms(ns);
        }
        EXPECT_EQ(lines[1 + p], expected);
    }

    // The histogram: each tick's busy time, all but the waiting, in quarters of the frame, the
    // last bucket all above it; a bar of 40 marks stands for every tick.
    EXPECT_EQ(lines[5], "  busy time (all but waiting) in parts of a 14.29 ms frame:");
    std::size_t expected[5] = {};
    for (std::size_t i = 0; i < 5; ++i) {
        const double busy = stats.samples(TickStats::kProgram)[i] +
                            stats.samples(TickStats::kOutput)[i] +
                            stats.samples(TickStats::kCompose)[i];
        const double part = busy / (1.0 / 70 * 1e9);
        ++expected[std::min(static_cast<std::size_t>(part * 4), std::size_t{4})];
    }
    const char* const buckets[] = {"   < 25%", "  25-50%", "  50-75%", " 75-100%", "  > 100%"};
    for (std::size_t b = 0; b < 5; ++b) {
        // Built piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of " " + a string.
        std::string bar;
        if (expected[b] != 0) {
            bar = ' ';
            bar.append(8 * expected[b], '#');
        }
        char count[16];
        std::snprintf(count, sizeof count, "%7zu", expected[b]);
        EXPECT_EQ(lines[6 + b], "  " + std::string(buckets[b]) + " " + count + bar);
    }
}

TEST(TickStats, TheRecentLineTakesTheLastTicksOnly) {
    testing::HeadlessRun run;
    run.runtime.tick_stats = std::make_unique<TickStats>(1.0 / 70);
    EXPECT_EQ(run.runtime.tick_stats->recent(70),
              "median of the last 0 ticks, in ms: program -, waiting -, output -, compose -");
    for (int i = 0; i < 3; ++i) {
        run.tick();
    }
    const TickStats& stats = *run.runtime.tick_stats;
    const std::regex recent_line(
        R"(median of the last (\d) ticks, in ms: program (\S+), waiting (\S+), output (\S+), )"
        R"(compose (\S+))");

    // Of the last two ticks, the median is one of the two: never the first tick's time.
    const std::string last_two = stats.recent(2);
    std::smatch columns;
    ASSERT_TRUE(std::regex_match(last_two, columns, recent_line)) << last_two;
    EXPECT_EQ(columns[1], "2");
    for (std::size_t p = 0; p < 4; ++p) {
        const std::vector<uint32_t>& samples = stats.samples(kPhases[p]);
        EXPECT_TRUE(columns[2 + p] == ms(samples[1]) || columns[2 + p] == ms(samples[2]))
            << kPhaseNames[p] << " " << columns[2 + p] << " of " << ms(samples[0]) << ", "
            << ms(samples[1]) << ", " << ms(samples[2]);
    }

    // More ticks asked for than ran: all of them, the middle one of three.
    const std::string all = stats.recent(70);
    ASSERT_TRUE(std::regex_match(all, columns, recent_line)) << all;
    EXPECT_EQ(columns[1], "3");
    for (std::size_t p = 0; p < 4; ++p) {
        std::vector<uint32_t> sorted = stats.samples(kPhases[p]);
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(columns[2 + p], ms(sorted[1])) << kPhaseNames[p];
    }
}

TEST(TickStats, ARunWithNoTickHasOnlyTheHeading) {
    EXPECT_EQ(TickStats(1.0 / 70).summary(),
              "tick times over 0 ticks, in ms: min / median / 99th percentile / max\n");
}

}  // namespace
}  // namespace biosrt
