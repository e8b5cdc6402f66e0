// The console report without colours (scripts read its lines too), keeping each benchmark's
// real time per iteration so that main can print the figures derived from them.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace biosrt::bench {

class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    RecordingReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                nanoseconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Nanoseconds per iteration of the named benchmark, if it ran.
    std::optional<double> nanoseconds(const std::string& name) const {
        const auto found = nanoseconds_.find(name);
        if (found == nanoseconds_.end()) {
            return std::nullopt;
        }
        return found->second;
    }

  private:
    std::map<std::string, double> nanoseconds_;
};

}  // namespace biosrt::bench
