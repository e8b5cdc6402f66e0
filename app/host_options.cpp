// Command-line parsing of the host options; a bad option or value is one line of error.
#include "app/host_options.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>

namespace biosrt {
namespace {

template <typename Number>
std::optional<Number> parse_number(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

bool days_in_month_allow(unsigned year, unsigned month, unsigned day) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const unsigned days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day >= 1 && day <= days;
}

}  // namespace

std::optional<HostDateTime> parse_clock(const std::string& text) {
    // Fixed positions, digits only: no signs or blanks slip in as they would through scanf.
    static constexpr std::string_view kPattern = "dddd-dd-dd dd:dd:dd.dd";
    if (text.size() != kPattern.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kPattern.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) {
            return std::nullopt;
        }
    }
    const auto field = [&text](std::size_t at, std::size_t length) {
        unsigned value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
        }
        return value;
    };
    const unsigned year = field(0, 4), month = field(5, 2), day = field(8, 2);
    const unsigned hour = field(11, 2), minute = field(14, 2), second = field(17, 2);
    // The years the DOS date services can report.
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
    t.hundredths = static_cast<uint8_t>(field(20, 2));
    return t;
}

HostOptionsResult parse_host_options(int argc, char** argv) {
    HostOptionsResult result;
    HostOptions& o = result.options;

    using Flag = std::function<void()>;
    const std::map<std::string, Flag, std::less<>> flags = {
        {"--headless", [&] { o.headless = true; }},
        {"--realtime", [&] { o.realtime = true; }},
        {"--help", [&] { o.help = true; }},
        {"--version", [&] { o.version = true; }},
        {"--square-pixels", [&] { o.window.square_pixels = true; }},
        {"--integer-scale", [&] { o.window.integer_scale = true; }},
        {"--fullscreen", [&] { o.window.fullscreen = true; }},
        {"--vsync", [&] { o.window.vsync = true; }},
        {"--pause-on-focus-loss", [&] { o.window.pause_on_focus_loss = true; }},
    };

    struct Valued {
        std::function<bool(const std::string&)> take;  // false: the value is bad
        std::string_view expected;
    };
    const auto path = [](std::string& target) {
        return [&target](const std::string& value) {
            target = value;
            return !value.empty();
        };
    };
    const std::map<std::string, Valued, std::less<>> valued = {
        {"--frames",
         {[&](const std::string& v) {
              o.frames = parse_number<uint64_t>(v);
              return o.frames.has_value() && *o.frames > 0;
          },
          "a whole number of 1 or more"}},
        {"--keys", {path(o.keys_path), "a file name"}},
        {"--screen-raw", {path(o.screen_raw_path), "a file name"}},
        {"--screen-png", {path(o.screen_png_path), "a file name"}},
        {"--record", {path(o.window.record_path), "a file name"}},
        {"--dump-state", {path(o.dump_state_path), "a folder name"}},
        {"--dump-palette",
         {[&](const std::string& v) {
              const auto n = parse_number<int>(v);
              o.dump_palette = n.value_or(0);
              return n.has_value() && *n >= 0 && *n <= 15;
          },
          "a palette number from 0 to 15"}},
        {"--title", {path(o.title), "a text"}},
        {"--key-file",
         {[&](const std::string& v) {
              o.key_file = v;
              return !v.empty();
          },
          "a file name or none"}},
        {"--pad-map", {path(o.pad_map_path), "a file name"}},
        {"--map-key",
         {[&](const std::string& v) {
              const std::optional<Assignment> assignment = parse_assignment(v);
              if (!assignment || !KeyRemap().assign(*assignment).empty()) {
                  return false;
              }
              o.map_keys.push_back(*assignment);
              return true;
          },
          "FROM=TO, two key names as in key scripts"}},
        {"--display",
         {[&](const std::string& v) {
              const auto n = parse_number<int>(v);
              o.window.display = n.value_or(0);
              return n.has_value() && *n >= 0;
          },
          "a monitor number, 0 for the first"}},
        {"--fast-forward",
         {[&](const std::string& v) {
              const auto n = parse_number<int>(v);
              o.window.fast_forward = n.value_or(0);
              return n.has_value() && *n >= 1 && *n <= 1000;
          },
          "a whole number from 1 to 1000"}},
        {"--clock",
         {[&](const std::string& v) {
              o.clock = parse_clock(v);
              return o.clock.has_value();
          },
          "a date and time \"YYYY-MM-DD HH:MM:SS.CC\" from 1980 to 2099"}},
        {"--scale",
         {[&](const std::string& v) {
              const auto n = parse_number<int>(v);
              o.window.scale = n.value_or(0);
              return n.has_value() && *n >= 1 && *n <= 16;
          },
          "a whole number from 1 to 16"}},
        {"--refresh",
         {[&](const std::string& v) {
              char* end = nullptr;
              const double hz = std::strtod(v.c_str(), &end);
              o.window.refresh_hz = hz;
              return !v.empty() && *end == '\0' && std::isfinite(hz) && hz >= 1.0 && hz <= 1000.0;
          },
          "a rate in Hz from 1 to 1000"}},
    };

    const auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i] != nullptr ? argv[i] : "";
        if (options_done || arg.rfind("--", 0) != 0) {
            o.program_arguments.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_done = true;
            continue;
        }
        std::optional<std::string> value;
        if (const auto equals = arg.find('='); equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
        }
        if (const auto flag = flags.find(arg); flag != flags.end()) {
            if (value) {
                return fail("option " + arg + " takes no value");
            }
            flag->second();
            continue;
        }
        const auto option = valued.find(arg);
        if (option == valued.end()) {
            return fail("unknown option " + arg + " (see --help)");
        }
        if (!value) {
            // An option word in the value's place means the value was left out.
            if (i + 1 >= argc || argv[i + 1] == nullptr ||
                std::string_view(argv[i + 1]).substr(0, 2) == "--") {
                return fail("option " + arg + " needs " + std::string(option->second.expected));
            }
            value = argv[++i];
        }
        if (!option->second.take(*value)) {
            return fail("bad value \"" + *value + "\" for " + arg + ": expected " +
                        std::string(option->second.expected));
        }
    }
    return result;
}

std::string host_options_help(const std::string& program) {
    return "Usage: " + program + R"( [OPTION]... [--] [ARGUMENT]...
Runs the program on biosrt: in a window when a display is available, else headless (paced
like the window). Arguments that are not options, and all after "--", form the program's
command tail. Options take their value as the next argument or after "=".

  --headless             no window: the frame ticks run as fast as they can
  --frames N             end through the exit path once the N-th frame tick has completed
                         (exit code 0, whatever the runtime flags say about the quit key)
  --keys FILE            replay a key script (implies --headless): one event a line,
                         "TICK press|release KEY", '#' comments, blank lines; TICK counts
                         frame ticks from 1, and the key reaches the keyboard just before that
                         tick reads it; KEY is esc, space, enter, rshift, lshift, up, down,
                         left, right (sent behind E0h), a-z, 0-9, or 0xNN for a raw make code
                         (a release sends it with 80h set); events of one tick go in file order
  --realtime             headless: pace the frame ticks at the refresh rate
  --screen-raw FILE      at the end, write the screen as the last graphics frame left it:
                         64,000 bytes row by row, then 256 x red, green, blue (6-bit values)
  --screen-png FILE      at the end, write that screen as a 320 x 200 RGB PNG
  --dump-state DIR       at the end, write the display state into DIR (made
                         if missing): tiles.png, layer1.png, layer2.png,
                         sprites.png, palettes.png and state.json; F8 in the
                         window writes them at once into DIR/001, DIR/002...
                         (without this option into biosrt-state/001...)
  --dump-palette N       the palette, 0 to 15, that tiles.png and the
                         inspector draw the tile sheet with (default 0)
  --clock "YYYY-MM-DD HH:MM:SS.CC"
                         start the host clock at this time; it advances in real time
                         (default: the local time)
  --scale N              window size in multiples of 320 x 200, 1 to 16 (default 3)
  --square-pixels        show 320 x 200 with square pixels instead of the 4:3 monitor shape
  --integer-scale        scale by whole multiples only
  --fullscreen           start in fullscreen (F11 toggles)
  --refresh HZ           refresh rate of the emulated display (default 70.086)
  --vsync                lock presenting to the monitor's refresh
  --record FILE          record the window session's key events as a key script
                         (what reached the program, not the window's keys)
  --title TEXT           window title (default: the program's name)
  --display N            open the window on monitor N (default 0, the first)
  --map-key FROM=TO      key FROM acts as key TO, named as in key scripts
                         (repeatable; goes over the key file)
  --key-file FILE        "FROM = TO" lines and '#' comments, as --map-key;
                         "none" for no key file (default: keys.conf in
                         $XDG_CONFIG_HOME/biosrt or ~/.config/biosrt)
  --pad-map FILE         "INPUT = BUTTON" lines: the console button each
                         gamepad input presses (see below)
  --pause-on-focus-loss  pause while the window has no keyboard focus
  --fast-forward N       fast-forward at most N times the refresh
                         (default: as fast as it goes)
  --help                 show this help and exit
  --version              show the version and exit

The window's own keys never reach the program: F7 opens and closes the
inspector, a second window that shows the tiles, both maps, the sprites and
the palettes as they change (the mouse over them names what it points at in
its title); F8 writes a state dump at once; F11 or Alt+Enter toggles
fullscreen; F9 pauses and resumes; F10 runs one tick while paused; F12 writes
the screen as --screen-png does, to biosrt-YYYYMMDD-HHMMSS-NNN.png in the
current folder; Tab held fast-forwards (Backquote does while the program's
key map uses Tab).

A gamepad presses the keys the program's key map puts on the console buttons:
d-pad and left stick the directions of group A, right stick those of group B,
A and B buttons 1 and 2, Start button 3, Back the quit button. A --pad-map
INPUT is named as SDL names it (a, b, x, y, back, start, dpup, leftshoulder,
..., leftx-, lefty+, righttrigger), a BUTTON as 1, 2, 3, a_up, a_right,
a_down, a_left, b_up, b_right, b_down, b_left, quit or none.

A bad option or value, or an unreadable or malformed key script, key file or
pad map, is reported in one line and ends with exit status 2 before the
program starts. Every way out of the program ends with status 0; a screen or
state dump that cannot be written makes it 1.
)";
}

}  // namespace biosrt
