// Command-line parsing of the host options; a bad option or value is one line of error.
#include "host/host_options.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace biosrt {
namespace {

// Turns a command line into a HostOptions value or one line of error text, and supplies the help
// text. parse_host_options walks the arguments once and looks each option up in one of two tables:
// flags that stand alone, and options whose handler stores a value and says whether it is
// acceptable. The handlers write straight into the result being built, with the number and clock
// parsers above them doing the strict checking. The first bad argument ends the walk, so the
// options hold whatever was set up to then and the error text has to be looked at first.
template <typename Number>
std::optional<Number> parse_number(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: "12x" stops early, an overflowing value reports an
    // error, and neither yields a partial result. from_chars skips no spaces and takes no plus
    // sign, and for an unsigned type no minus either, so "-1" is refused rather than wrapped.
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// The month must already be known to be 1 to 12, since it indexes the table unchecked.
bool days_in_month_allow(unsigned year, unsigned month, unsigned day) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: 2000 has a 29 February, 1900 does not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const unsigned days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day >= 1 && day <= days;
}

}  // namespace

std::optional<HostDateTime> parse_clock(const std::string& text) {
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, hundredths = 0;
    char tail = 0;
    // The full form "YYYY-MM-DD HH:MM:SS.CC" is 22 characters. The trailing %c would raise the
    // count to 8 if anything followed the hundredths, so exactly 7 conversions means the text
    // ended there.
    if (text.size() != 22 ||
        std::sscanf(text.c_str(), "%4u-%2u-%2u %2u:%2u:%2u.%2u%c", &year, &month, &day, &hour,
                    &minute, &second, &hundredths, &tail) != 7) {
        return std::nullopt;
    }
    // The month's range is tested before the day check, which relies on it. Hundredths need no
    // test, as two digits cannot pass 99.
    if (year < 1980 || year > 2099 || month < 1 || month > 12 ||
        !days_in_month_allow(year, month, day) || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    HostDateTime t;
    t.year = static_cast<uint16_t>(year);
    t.month = static_cast<uint8_t>(month);
    t.day = static_cast<uint8_t>(day);
    t.weekday = weekday_of(t.year, t.month, t.day);
    t.hour = static_cast<uint8_t>(hour);
    t.minute = static_cast<uint8_t>(minute);
    t.second = static_cast<uint8_t>(second);
    t.hundredths = static_cast<uint8_t>(hundredths);
    return t;
}

HostOptionsResult parse_host_options(int argc, char** argv) {
    HostOptionsResult result;
    HostOptions& o = result.options;

    using Flag = std::function<void()>;
    using Valued = std::function<bool(const std::string&)>;
    const std::map<std::string, Flag> flags = {
        {"--headless", [&] { o.headless = true; }},
        {"--realtime", [&] { o.realtime = true; }},
        {"--help", [&] { o.help = true; }},
        {"--version", [&] { o.version = true; }},
        {"--square-pixels", [&] { o.window.square_pixels = true; }},
        {"--integer-scale", [&] { o.window.integer_scale = true; }},
        {"--fullscreen", [&] { o.window.fullscreen = true; }},
        {"--vsync", [&] { o.window.vsync = true; }},
    };
    // Makes a handler that stores into the given string and refuses an empty value, as in
    // "--keys=". The reference stays valid because the strings belong to the result, which
    // outlives the table.
    const auto path = [](std::string& target) {
        return [&target](const std::string& value) {
            target = value;
            return !value.empty();
        };
    };
    const std::map<std::string, Valued> valued = {
        {"--frames",
         [&](const std::string& v) {
             const auto n = parse_number<uint64_t>(v);
             o.frames = n;
             return n.has_value() && *n > 0;
         }},
        {"--keys", path(o.keys_path)},
        {"--screen-raw", path(o.screen_raw_path)},
        {"--screen-png", path(o.screen_png_path)},
        {"--record", path(o.window.record_path)},
        {"--clock",
         [&](const std::string& v) {
             o.clock = parse_clock(v);
             return o.clock.has_value();
         }},
        {"--scale",
         [&](const std::string& v) {
             const auto n = parse_number<int>(v);
             // A failed parse stores 0, but the handler then returns false and the walk ends in an
             // error.
             o.window.scale = n.value_or(0);
             return n.has_value() && *n >= 1 && *n <= 16;
         }},
        {"--refresh",
         [&](const std::string& v) {
             char* end = nullptr;
             const double hz = std::strtod(v.c_str(), &end);
             o.window.refresh_hz = hz;
             // The end check refuses trailing text such as "60Hz". strtod also reads "nan" and
             // "inf", which the finite test turns away.
             return !v.empty() && *end == '\0' && std::isfinite(hz) && hz >= 1.0 && hz <= 1000.0;
         }},
    };

    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Only a leading "--" marks an option, so "-x" or an empty argument goes to the program,
        // as does everything after a bare "--".
        if (options_done || arg.rfind("--", 0) != 0) {
            o.program_arguments.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_done = true;
            continue;
        }
        std::optional<std::string> value;
        // Splits at the first equals sign, so "--screen-raw=a=b" gives the value "a=b". The name
        // is cut down before the lookups, which need it bare.
        if (const auto equals = arg.find('='); equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        if (const auto flag = flags.find(arg); flag != flags.end()) {
            if (value) {
                result.error = "option " + arg + " takes no value";
                return result;
            }
            flag->second();
            continue;
        }
        const auto option = valued.find(arg);
        if (option == valued.end()) {
            result.error = "unknown option " + arg + " (see --help)";
            return result;
        }
        if (!value) {
            if (i + 1 >= argc) {
                result.error = "option " + arg + " needs a value";
                return result;
            }
            // Takes the next argument whatever it looks like, even one starting with "--", and
            // moves the index on so it is not read again as an option.
            value = argv[++i];
        }
        if (!option->second(*value)) {
            result.error = "bad value \"" + *value + "\" for " + arg;
            return result;
        }
    }
    return result;
}

// The list is written by hand, not built from the option tables, so a change to an option or its
// default has to be repeated here.
std::string host_options_help(const std::string& program) {
    return "Usage: " + program + R"( [OPTION]... [--] [ARGUMENT]...
Runs the program on biosrt, in a window when a display is available, else headless.
Arguments that are not options form the program's command tail.

  --headless             no window, even when a display is available
  --frames N             end through the exit path after the N-th frame tick
  --keys FILE            replay a key script (implies --headless): one event a line,
                         "TICK press|release KEY"; TICK counts frame ticks from 1; KEY is
                         esc, space, enter, rshift, lshift, up, down, left, right, a-z, 0-9
                         or 0xNN for a raw scan code byte; '#' starts a comment
  --realtime             headless: pace frame ticks at the refresh rate, not flat out
  --screen-raw FILE      at the end, write the HostScreen (64,000 bytes) and the colour
                         table (256 x red, green, blue, 6-bit values)
  --screen-png FILE      at the end, write the HostScreen as a 320 x 200 RGB PNG
  --clock "YYYY-MM-DD HH:MM:SS.CC"
                         start the host clock at this time (it advances in real time)
  --scale N              window size in multiples of 320 x 200 (default 3)
  --square-pixels        show 320 x 200 with square pixels instead of the 4:3 monitor shape
  --integer-scale        scale by whole multiples only
  --fullscreen           start in fullscreen (F11 toggles)
  --refresh HZ           refresh rate of the emulated display (default 70.086)
  --vsync                lock presenting to the monitor's refresh
  --record FILE          record the session's key events as a key script
  --help                 show this help and exit
  --version              show the version and exit
)";
}

}  // namespace biosrt
