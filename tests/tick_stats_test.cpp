// The tick times: one sample of each phase a tick, and a summary whose ranks and histogram
// cover every tick.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "headless_fixture.hpp"
#include "runtime/tick_stats.hpp"

namespace biosrt {
namespace {

// Runs a headless program for a few ticks with a TickStats attached to its runtime, then checks
// the sample counts and the two text reports, summary and recent. The stats object has to be
// attached before the first tick, since only ticks run after that are recorded. Measured times
// differ from run to run, so the tests compare counts, headings and labels and leave the times
// themselves alone.
TEST(TickStats, EveryTickGivesOneSampleOfEachPhase) {
    testing::HeadlessRun run;
    run.runtime.tick_stats = std::make_unique<TickStats>(1.0 / 70);
    for (int i = 0; i < 12; ++i) {
        run.tick();
    }
    const TickStats& stats = *run.runtime.tick_stats;
    EXPECT_EQ(stats.ticks(), 12u);
    for (const auto phase : {TickStats::kProgram, TickStats::kWaiting, TickStats::kOutput,
                             TickStats::kCompose}) {
        EXPECT_EQ(stats.samples(phase).size(), 12u);
    }
}

TEST(TickStats, TheSummaryNamesEachPhaseAndCountsEveryTickInTheHistogram) {
    testing::HeadlessRun run;
    run.runtime.tick_stats = std::make_unique<TickStats>(1.0 / 70);
    for (int i = 0; i < 5; ++i) {
        run.tick();
    }
    const std::string text = run.runtime.tick_stats->summary();
    EXPECT_EQ(text.substr(0, text.find('\n')),
              "tick times over 5 ticks, in ms: min / median / 99th percentile / max");
    for (const char* phase : {"\n  program ", "\n  waiting ", "\n  output ", "\n  compose "}) {
        EXPECT_NE(text.find(phase), std::string::npos) << phase;
    }
    // The frame length was given in seconds: 1.0 / 70 is 0.0142857, printed as 14.29 ms.
    EXPECT_NE(text.find("in parts of a 14.29 ms frame"), std::string::npos) << text;
    // The histogram's five buckets count the five ticks, wherever their times fall.
    std::size_t counted = 0;
    for (const char* bucket : {"< 25%", "25-50%", "50-75%", "75-100%", "> 100%"}) {
        const std::size_t at = text.find(std::string(bucket) + " ");
        // Must stop the test here, because the next line would otherwise compute an offset from
        // npos.
        ASSERT_NE(at, std::string::npos) << bucket << "\n" << text;
        // stoul skips the blanks behind the label and stops at the first character that is not a
        // digit, so it reads just the bucket's count.
        counted += std::stoul(text.substr(at + std::string(bucket).size()));
    }
    EXPECT_EQ(counted, 5u) << text;
}

TEST(TickStats, TheRecentLineTakesTheLastTicksOnly) {
    testing::HeadlessRun run;
    run.runtime.tick_stats = std::make_unique<TickStats>(1.0 / 70);
    // With no tick recorded, each phase shows a dash in place of a median.
    EXPECT_EQ(run.runtime.tick_stats->recent(70),
              "median of the last 0 ticks, in ms: program -, waiting -, output -, compose -");
    for (int i = 0; i < 3; ++i) {
        run.tick();
    }
    const std::string line = run.runtime.tick_stats->recent(2);
    // The first 43 characters end just before the first measured time.
    EXPECT_EQ(line.substr(0, 43), "median of the last 2 ticks, in ms: program ") << line;
    for (const char* phase : {", waiting ", ", output ", ", compose "}) {
        EXPECT_NE(line.find(phase), std::string::npos) << phase << line;
    }
    // Asking for 70 when only three ticks exist reports the three.
    EXPECT_EQ(run.runtime.tick_stats->recent(70).substr(0, 27), "median of the last 3 ticks,");
}

TEST(TickStats, ARunWithNoTickHasOnlyTheHeading) {
    EXPECT_EQ(TickStats(1.0 / 70).summary(),
              "tick times over 0 ticks, in ms: min / median / 99th percentile / max\n");
}

}  // namespace
}  // namespace biosrt
