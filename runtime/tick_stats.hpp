// Where the time of each frame tick goes: the program's own code since the previous tick, the
// wait for the retrace, the screen output (copy, colour table, present) and the composition.
// The Runtime owns one only for --stats; the frame tick then marks the phases as it passes.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace biosrt {

class TickStats {
  public:
    enum Phase { kProgram, kWaiting, kOutput, kCompose, kPhaseCount };

    // `frame_seconds`: the frame the busy time is measured against in the histogram.
    explicit TickStats(double frame_seconds);

    // The tick begins, the retrace came, the picture went out, the next one is composed.
    void tick_started();
    void waited();
    void shown();
    void composed();

    std::size_t ticks() const { return samples_[kProgram].size(); }
    // Nanoseconds of each tick in that phase (at most about 4.3 s), in tick order.
    const std::vector<uint32_t>& samples(Phase phase) const { return samples_[phase]; }

    // min / median / 99th percentile / max of each phase and a histogram of the busy time
    // (all but the waiting) in parts of a frame.
    std::string summary() const;
    // The median of each phase over the last `ticks` ticks, in one line.
    std::string recent(std::size_t ticks) const;

  private:
    using Clock = std::chrono::steady_clock;
    void close(Phase phase);

    double frame_seconds_;
    Clock::time_point mark_;
    bool started_ = false;
    std::array<std::vector<uint32_t>, kPhaseCount> samples_;
};

}  // namespace biosrt
