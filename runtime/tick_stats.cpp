// The tick phases' times and their summary.
#include "runtime/tick_stats.hpp"

#include <algorithm>
#include <cstdio>

namespace biosrt {
namespace {

// Splits the running time into four consecutive phases per tick and turns the samples into text.
// Each marker call ends one phase through close(), which charges it the time since the previous
// marker, so the phases leave no gap. The markers have to come in the order tick_started, waited,
// shown, composed; then the same index in each sample vector means the same tick. Composition
// comes last, so its sample count is the number of finished ticks, and both reports read no
// further than that. The names stand in the order of Phase, which indexes them.
constexpr const char* kPhaseNames[] = {"program", "waiting", "output", "compose"};

// The value at `part` (0 to 1) of the sorted samples, nearest rank.
uint32_t rank(const std::vector<uint32_t>& sorted, double part) {
    // Needs at least one sample, since size() - 1 would wrap at zero; both callers test first.
    // With 100 samples, part 0.99 gives 98.01 + 0.5, so index 98.
    const auto at = static_cast<std::size_t>(part * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(at, sorted.size() - 1)];
}

std::string milliseconds(uint32_t ns) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", ns / 1e6);
    return text;
}

}  // namespace

TickStats::TickStats(double frame_seconds) : frame_seconds_(frame_seconds), mark_(Clock::now()) {}

void TickStats::close(Phase phase) {
    // One reading serves as the end of this phase and the start of the next; a second reading
    // would lose the time between them.
    const Clock::time_point now = Clock::now();
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now - mark_).count();
    // The clamp comes before the narrowing: 5 s would otherwise wrap to about 0.7 s instead of
    // staying at the maximum.
    samples_[phase].push_back(static_cast<uint32_t>(std::clamp<int64_t>(ns, 0, UINT32_MAX)));
    mark_ = now;
}

// The program's time before the first tick is its start-up, not a frame's work: it counts
// from there all the same, so a slow start shows as the maximum.
void TickStats::tick_started() {
    close(kProgram);
}

void TickStats::waited() {
    close(kWaiting);
}

void TickStats::shown() {
    close(kOutput);
}

void TickStats::composed() {
    close(kCompose);
}

std::string TickStats::recent(std::size_t ticks) const {
    const std::size_t count = samples_[kCompose].size();
    // 100 finished ticks and a request for 60 start at index 40; with only 10 finished, all 10 are
    // used.
    const std::size_t first = count - std::min(count, ticks);
    std::string text = "median of the last " + std::to_string(count - first) + " ticks, in ms:";
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        std::vector<uint32_t> last(samples_[phase].begin() + static_cast<std::ptrdiff_t>(first),
                                   samples_[phase].begin() + static_cast<std::ptrdiff_t>(count));
        std::sort(last.begin(), last.end());
        text += std::string(phase == 0 ? " " : ", ") + kPhaseNames[phase] + " " +
                (last.empty() ? std::string("-") : milliseconds(rank(last, 0.5)));
    }
    return text;
}

std::string TickStats::summary() const {
    const std::size_t count = samples_[kCompose].size();
    std::string text = "tick times over " + std::to_string(count) +
                       " ticks, in ms: min / median / 99th percentile / max\n";
    // Without a finished tick, front() and rank() have no sample and the bars would divide by
    // zero.
    if (count == 0) {
        return text;
    }
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        // Sorts a copy, because the histogram below still needs the samples in tick order.
        std::vector<uint32_t> sorted(samples_[phase].begin(), samples_[phase].begin() + count);
        std::sort(sorted.begin(), sorted.end());
        char line[128];
        std::snprintf(line, sizeof line, "  %-8s %8s %8s %8s %8s\n", kPhaseNames[phase],
                      milliseconds(sorted.front()).c_str(), milliseconds(rank(sorted, 0.5)).c_str(),
                      milliseconds(rank(sorted, 0.99)).c_str(),
                      milliseconds(sorted.back()).c_str());
        text += line;
    }
    // Busy time: what the tick would take with no wait, against the frame it has.
    constexpr int kBuckets = 5;
    static constexpr const char* kBucketNames[kBuckets] = {"< 25%", "25-50%", "50-75%", "75-100%",
                                                           "> 100%"};
    std::array<std::size_t, kBuckets> buckets{};
    for (std::size_t i = 0; i < count; ++i) {
        const double busy = samples_[kProgram][i] + samples_[kOutput][i] + samples_[kCompose][i];
        const double part = busy / (frame_seconds_ * 1e9);
        // Each bucket is a quarter of a frame: a busy part of 0.6 gives 2.4 and so bucket 2, while
        // 1.3 gives 5 and is held at the last bucket.
        ++buckets[std::min(static_cast<int>(part * 4), kBuckets - 1)];
    }
    char head[96];
    std::snprintf(head, sizeof head, "  busy time (all but waiting) in parts of a %.2f ms frame:\n",
                  frame_seconds_ * 1000);
    text += head;
    for (int b = 0; b < kBuckets; ++b) {
        // A full bar is 40 marks, rounded to the nearest: 10 of 80 ticks give 5, and a share under
        // 1/80 gives none.
        const auto bar = static_cast<std::size_t>(
            40.0 * static_cast<double>(buckets[b]) / static_cast<double>(count) + 0.5);
        char line[64];
        std::snprintf(line, sizeof line, "  %8s %7zu", kBucketNames[b], buckets[b]);
        text += line + (bar > 0 ? ' ' + std::string(bar, '#') : std::string()) + '\n';
    }
    return text;
}

}  // namespace biosrt
