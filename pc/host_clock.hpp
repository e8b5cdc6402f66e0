// The host's date and time of day: the local time, or a set start that stands still or
// advances with real time.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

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

class HostClock {
  public:
    // The local time of the machine.
    HostClock() = default;
    // Starts at `start`; with `advancing` it moves on with real time, else it stands still.
    HostClock(const HostDateTime& start, bool advancing);

    HostDateTime now() const;

  private:
    std::optional<HostDateTime> start_;
    bool advancing_ = true;
    std::chrono::steady_clock::time_point started_at_ = std::chrono::steady_clock::now();
};

// The weekday of a calendar date, 0 = Sunday.
uint8_t weekday_of(uint16_t year, uint8_t month, uint8_t day);

}  // namespace biosrt
