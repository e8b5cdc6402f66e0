// Local time through the C library; a set start advanced by a steady clock.
#include "pc/host_clock.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

namespace biosrt {
namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

HostDateTime from_centiseconds_since_epoch(int64_t centis) {
    int64_t days = centis / 8640000;
    int64_t rest = centis % 8640000;
    if (rest < 0) {
        rest += 8640000;
        --days;
    }
    // Civil date from a day count (inverse of days_from_civil).
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);

    HostDateTime t;
    t.year = static_cast<uint16_t>(y);
    t.month = static_cast<uint8_t>(m);
    t.day = static_cast<uint8_t>(d);
    t.weekday = weekday_of(t.year, t.month, t.day);
    t.hour = static_cast<uint8_t>(rest / 360000);
    t.minute = static_cast<uint8_t>(rest / 6000 % 60);
    t.second = static_cast<uint8_t>(rest / 100 % 60);
    t.hundredths = static_cast<uint8_t>(rest % 100);
    return t;
}

// The clock holds the years 1980 to 2099, as the PC's DOS date does: a moment after
// 2099-12-31 23:59:59.99 it reads 1980-01-01 00:00:00.00, as a counter of days since 1980
// that has run out starts again; a time outside those years reads as the one that many
// whole 120-year rounds away.
int64_t within_clock_years(int64_t centis) {
    const int64_t first = days_from_civil(kFirstClockYear, 1, 1) * 8640000;
    const int64_t span = (days_from_civil(kLastClockYear + 1, 1, 1) - first / 8640000) * 8640000;
    return first + ((centis - first) % span + span) % span;
}

int64_t centiseconds_since_epoch(const HostDateTime& t) {
    return days_from_civil(t.year, t.month, t.day) * 8640000 + t.hour * 360000 + t.minute * 6000 +
           t.second * 100 + t.hundredths;
}

}  // namespace

uint8_t weekday_of(uint16_t year, uint8_t month, uint8_t day) {
    const int64_t days = days_from_civil(year, month, day);
    // 1970-01-01 was a Thursday.
    return static_cast<uint8_t>(((days % 7) + 11) % 7);
}

std::string clock_text(const HostDateTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%02u", unsigned{time.year},
                  unsigned{time.month}, unsigned{time.day}, unsigned{time.hour},
                  unsigned{time.minute}, unsigned{time.second}, unsigned{time.hundredths});
    return text;
}

HostClock::HostClock(const HostDateTime& start, bool advancing) : start_(start) {
    if (advancing) {
        elapsed_ = [started_at = std::optional<std::chrono::steady_clock::time_point>()]() mutable {
            const auto now = std::chrono::steady_clock::now();
            if (!started_at) {
                started_at = now;
            }
            return static_cast<int64_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(now - *started_at).count() /
                10);
        };
    }
}

HostClock::HostClock(const HostDateTime& start, ElapsedTime elapsed)
    : start_(start), elapsed_(std::move(elapsed)) {}

HostClock::HostClock(ClockReadings readings) : readings_(std::move(readings)) {}

HostDateTime HostClock::now() const {
    if (readings_) {
        return readings_();
    }
    if (!start_) {
        const auto now = std::chrono::system_clock::now();
        const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&seconds, &local);
        const auto centis =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() /
            10 % 100;
        HostDateTime t;
        t.year = static_cast<uint16_t>(std::clamp(local.tm_year + 1900, 0, 65535));
        t.month = static_cast<uint8_t>(local.tm_mon + 1);
        t.day = static_cast<uint8_t>(local.tm_mday);
        t.weekday = static_cast<uint8_t>(local.tm_wday);
        t.hour = static_cast<uint8_t>(local.tm_hour);
        t.minute = static_cast<uint8_t>(local.tm_min);
        t.second = static_cast<uint8_t>(local.tm_sec);
        t.hundredths = static_cast<uint8_t>(centis);
        return from_centiseconds_since_epoch(within_clock_years(centiseconds_since_epoch(t)));
    }
    // A clock that stands still shows its start as set; --clock takes only the clock's years.
    if (!elapsed_) {
        return *start_;
    }
    return from_centiseconds_since_epoch(
        within_clock_years(centiseconds_since_epoch(*start_) + elapsed_()));
}

}  // namespace biosrt
