// The host's date and time of day: the local time, or a set start that stands still or
// advances with real time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace biosrt {

struct HostDateTime {
    uint16_t year = 2000;
    uint8_t month = 1;
    uint8_t day = 1;
    uint8_t weekday = 0;  // 0 = Sunday
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t hundredths = 0;
    bool operator==(const HostDateTime&) const = default;
};

// The years the clock holds; past the last it starts again at the first.
inline constexpr uint16_t kFirstClockYear = 1980;
inline constexpr uint16_t kLastClockYear = 2099;

// Hundredths of a second that have passed since a set clock was started.
using ElapsedTime = std::function<int64_t()>;
// A whole reading, from somewhere else than the machine's clock (a session's journal).
using ClockReadings = std::function<HostDateTime()>;

class HostClock {
  public:
    // The local time of the machine.
    HostClock() = default;
    // Starts at `start`; with `advancing` it moves on with real time from its first reading
    // (so the runtime start reads `start` itself, however long a window took to open), else
    // it stands still.
    HostClock(const HostDateTime& start, bool advancing);
    // Starts at `start` and moves on as `elapsed` tells, at every reading.
    HostClock(const HostDateTime& start, ElapsedTime elapsed);
    // Reads what `readings` gives, as it is.
    explicit HostClock(ClockReadings readings);

    // One reading: date and time of the same moment. The local time and a clock that
    // advances stay within kFirstClockYear to kLastClockYear: a moment after the last
    // hundredth of 2099 reads 1980-01-01 00:00:00.00.
    HostDateTime now() const;

  private:
    std::optional<HostDateTime> start_;
    ElapsedTime elapsed_;     // empty: the clock stands still
    ClockReadings readings_;  // when set, every reading comes from it
};

// A date and time as key scripts and --clock write it: "YYYY-MM-DD HH:MM:SS.CC".
std::string clock_text(const HostDateTime& time);

// The weekday of a calendar date, 0 = Sunday.
uint8_t weekday_of(uint16_t year, uint8_t month, uint8_t day);

}  // namespace biosrt
