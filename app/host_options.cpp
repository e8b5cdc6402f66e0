// Command-line parsing of the host options; a bad option or value is one line of error.
#include "app/host_options.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <vector>

#include "extras/state_views.hpp"
#include "input/host_keys.hpp"
#include "os/echo_quote.hpp"
#include "service/call_trace.hpp"

namespace biosrt {
namespace {

// `month` indexes the table, so it must be 1 to 12 already; parse_clock tests that earlier in the
// same condition. February gets its 29th day in 2024 and in 2000, which 400 divides, but not in
// 2100.
bool days_in_month_allow(unsigned year, unsigned month, unsigned day) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const unsigned days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day >= 1 && day <= days;
}

// Empty text counts as no digits, which is what makes the number parsers refuse a missing part.
// The comparison takes plain ASCII digits, so signs, blanks and points fail too.
bool all_digits(std::string_view text) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return !text.empty();
}

// Digits, or digits, a point and digits: a rate as a person writes it.
std::optional<double> parse_plain_rate(std::string_view text) {
    // With no point, find gives npos and the first substr covers the whole text. Both sides of a
    // point need a digit, so "70." and ".5" are refused, and "1.2.3" fails because its second
    // part, "2.3", holds a point.
    const std::size_t point = text.find('.');
    if (!all_digits(text.substr(0, point)) ||
        (point != std::string_view::npos && !all_digits(text.substr(point + 1)))) {
        return std::nullopt;
    }
    // The text is checked above, so strtod (in the C locale the program never leaves) reads
    // all of it; not every C++ library has from_chars for doubles.
    const std::string digits(text);
    return std::strtod(digits.c_str(), nullptr);
}

// Shared by the options that take any text but an empty one, --title among them. A repeated option
// overwrites the earlier value. The target is set even when false is returned, but then the parse
// ends with an error.
bool take_path(std::string& target, std::string_view value) {
    target = value;
    return !value.empty();
}

// "disp,KEY_READ,..." as words --trace-filter knows; false on an empty or unknown word.
bool take_trace_filter(HostOptions& o, std::string_view value) {
    // A second --trace-filter replaces the first list and does not add to it.
    o.trace_filter.clear();
    // The bound includes value.size() so that the empty word after a trailing comma is still
    // tested: "disp," has 5 characters, start becomes 5 and the word there is "". After a last
    // word without a comma, start is size + 1 and the loop ends.
    for (std::size_t start = 0; start <= value.size();) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const std::string_view word = value.substr(start, comma - start);
        if (!is_trace_filter_word(word)) {
            return false;
        }
        o.trace_filter.emplace_back(word);
        start = comma + 1;
    }
    return true;
}

// "X,Y" with X 0-223 and Y 0-143.
bool take_picture_point(HostOptions& o, std::string_view value) {
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) {
        return false;
    }
    // parse_decimal takes digits alone, so "-1,5" and "1, 5" fail, and so does "1,2,3", whose
    // second part is "2,3". The range test comes before the casts to int. Accepted points are
    // appended, which makes the option repeatable.
    const auto x = parse_decimal(value.substr(0, comma));
    const auto y = parse_decimal(value.substr(comma + 1));
    if (!x || !y || *x >= 224 || *y >= 144) {
        return false;
    }
    o.explain.push_back({static_cast<int>(*x), static_cast<int>(*y)});
    return true;
}

// The one table behind both the parser and the help text, listed there in this order. `take`
// stores a value and tells whether it was acceptable; `expected` completes the error line when it
// was not. An option without value_name takes no value, and its `take` result is not looked at.
// `file` puts the value on the list of named files, unless it equals `no_file`. `window` moves the
// option to the second part of the help.
constexpr HostOption kOptions[] = {
    {.name = "--headless",
     .help = "no window: the frame ticks run as fast as they can",
     .take = [](HostOptions& o, std::string_view) { return o.headless = true; }},
    {.name = "--frames",
     .value_name = "N",
     .help = "end through the exit path once the N-th frame tick has\n"
             "completed (status 0, whatever the runtime flags say)",
     .expected = "a whole number of 1 or more",
     .take =
         [](HostOptions& o, std::string_view v) {
             // Zero is refused because ticks are counted from 1; a number too large for 64 bits
             // comes back empty and is refused as well.
             o.frames = parse_decimal(v);
             return o.frames.has_value() && *o.frames > 0;
         }},
    {.name = "--keys",
     .value_name = "FILE",
     .help = "replay a key script (runs headless; see below)",
     .expected = "a file name",
     .file = FileUse::read,
     .take = [](HostOptions& o, std::string_view v) { return take_path(o.keys_path, v); }},
    {.name = "--update-expected",
     .help = "the key script's expect events write the pictures they\n"
             "would compare with (and say so), instead of comparing",
     .take = [](HostOptions& o, std::string_view) { return o.update_expected = true; }},
    {.name = "--expect-output",
     .value_name = "DIR",
     .help = "write the .actual.png and .diff.png of expects that\n"
             "fail into DIR (made if missing), by the script's names\n"
             "for their pictures, instead of beside those pictures",
     .expected = "a folder name",
     .file = FileUse::write_folder,
     .take = [](HostOptions& o, std::string_view v) { return take_path(o.expect_output_path, v); }},
    {.name = "--expect-report",
     .value_name = "FILE",
     .help = "at the end, write an HTML page of the key script's\n"
             "expects: each one's tick and result, and a failure's\n"
             "expected, actual and difference pictures side by side",
     .expected = "a file name",
     .file = FileUse::write,
     .take = [](HostOptions& o, std::string_view v) { return take_path(o.expect_report_path, v); }},
    {.name = "--gif",
     .value_name = "FILE",
     .help = "record the run as a GIF from its first tick to its end",
     .expected = "a file name",
     .file = FileUse::write,
     .take = [](HostOptions& o, std::string_view v) { return take_path(o.gif_path, v); }},
    {.name = "--gif-area",
     .value_name = "AREA",
     .help = "what GIFs show: picture, the console picture of the\n"
             "layout alone (default), or screen, all 320 x 200",
     .expected = "picture or screen",
     .take =
         [](HostOptions& o, std::string_view v) {
             // Any other word stores the default area but returns false, so a misspelt one is an
             // error and not a silent default.
             o.gif.area = v == "screen" ? GifArea::screen : GifArea::picture;
             return v == "screen" || v == "picture";
         }},
    {.name = "--gif-scale",
     .value_name = "N",
     .help = "GIF pixels as N x N blocks, 1 to 8 (default 1)",
     .expected = "a whole number from 1 to 8",
     .take =
         [](HostOptions& o, std::string_view v) {
             // The range is tested on the 64-bit number before it is narrowed to int, so a huge
             // value cannot wrap round into 1 to 8.
             const auto n = parse_decimal(v);
             o.gif.scale = n && *n >= 1 && *n <= 8 ? static_cast<int>(*n) : 1;
             return n && *n >= 1 && *n <= 8;
         }},
    {.name = "--realtime",
     .help = "headless: pace the frame ticks at the refresh rate",
     .take = [](HostOptions& o, std::string_view) { return o.realtime = true; }},
    {.name = "--screen-raw",
     .value_name = "FILE",
     .help = "at the end, write the screen the last graphics frame\n"
             "left: 64,000 bytes row by row, then 256 x red, green,\n"
             "blue (6-bit values)",
     .expected = "a file name, or - for the standard output",
     .file = FileUse::write_or_stdout,
     .take = [](HostOptions& o, std::string_view v) { return take_path(o.screen_raw_path, v); }},
    {.name = "--screen-png",
     .value_name = "FILE",
     .help = "at the end, write that screen as a 320 x 200 RGB PNG\n"
             "(for either dump, FILE - is the standard output)",
     .expected = "a file name, or - for the standard output",
     .file = FileUse::write_or_stdout,
     .take = [](HostOptions& o, std::string_view v) { return take_path(o.screen_png_path, v); }},
    {.name = "--dump-state",
     .value_name = "DIR",
     .help = "at the end, write the display state into DIR (made if\n"
             "missing): tiles.png, layer1.png, layer2.png,\n"
             "sprites.png, palettes.png and state.json; F8 in the\n"
             "window writes them at once into DIR/001, DIR/002...\n"
             "(without this option into biosrt-state/001...)",
     .expected = "a folder name",
     .file = FileUse::write_folder,
     .take = [](HostOptions& o, std::string_view v) { return take_path(o.dump_state_path, v); }},
    {.name = "--dump-palette",
     .value_name = "N",
     .help = "the palette, 0 to 15, that tiles.png and the state\n"
             "viewer draw the tile sheet with (default 0); auto\n"
             "draws each tile in the palette its first map cell or\n"
             "sprite uses",
     .expected = "a palette number from 0 to 15, or auto",
     .take =
         [](HostOptions& o, std::string_view v) {
             // The word has to be caught before the number is parsed, as parse_decimal refuses
             // letters. It is stored as a marker value in the same field that otherwise holds 0 to
             // 15.
             if (v == "auto") {
                 o.dump_palette = kAutoSheetPalette;
                 return true;
             }
             const auto n = parse_decimal(v);
             o.dump_palette = n && *n <= 15 ? static_cast<int>(*n) : 0;
             return n && *n <= 15;
         }},
    {.name = "--clock",
     .value_name = "\"YYYY-MM-DD HH:MM[:SS[.CC]]\"",
     .help = "start the host clock at this time (1980 to 2099); it\n"
             "runs on in real time, or with the frame ticks in a\n"
             "headless run without --realtime (default: the local\n"
             "time)",
     .expected = "a date and time \"YYYY-MM-DD HH:MM[:SS[.CC]]\" from 1980 to 2099",
     .take =
         [](HostOptions& o, std::string_view v) {
             // The text must have the exact shape parse_clock knows; an impossible date such as
             // 2023-02-29 is refused here as a bad value.
             o.clock = parse_clock(v);
             return o.clock.has_value();
         }},
    {.name = "--trace",
     .value_name = "FILE",
     .help = "write a line for each service call and direct routine:\n"
             "tick, name, inputs and results in hex, as 20h, 0FFFFh\n"
             "(FILE - is the standard error)",
     .expected = "a file name, or - for the standard error",
     .file = FileUse::write,
     .no_file = "-",
     .take = [](HostOptions& o, std::string_view v) { return take_path(o.trace_path, v); }},
    {.name = "--trace-filter",
     .value_name = "LIST",
     .help = "trace only these, comma-separated: groups (disp, key,\n"
             "sys, clock, routine) and call names (KEY_READ, ...)",
     .expected = "group words (disp, key, sys, clock, routine) or call names, comma-separated",
     .take = take_trace_filter},
    {.name = "--warn",
     .value_name = "[=error]",
     .value_after_equals = true,
     .help = "one line on stderr the first time a call relies on\n"
             "what the console leaves undefined; =error ends the run\n"
             "there with status 1",
     .expected = "nothing, or =error",
     .take =
         [](HostOptions& o, std::string_view v) {
             // Plain --warn arrives here as an empty value, and so does "--warn=" with nothing
             // after it; both mean a warning without ending the run.
             o.warn = v == "error" ? WarnLevel::error : WarnLevel::warn;
             return v.empty() || v == "error";
         }},
    {.name = "--explain",
     .value_name = "X,Y",
     .help = "at the end, tell what made picture pixel X,Y (0-223,\n"
             "0-143) of the last composition (repeatable)",
     .expected = "X,Y, a picture pixel from 0,0 to 223,143",
     .take = take_picture_point},
    {.name = "--stats",
     .help = "at the end, the times of the ticks on stderr: the\n"
             "program's own code, the retrace wait, the screen\n"
             "output and the composition, with a histogram of the\n"
             "busy time",
     .take = [](HostOptions& o, std::string_view) { return o.stats = true; }},
    {.name = "--help",
     .short_name = 'h',
     .help = "show this help and exit",
     .take = [](HostOptions& o, std::string_view) { return o.help = true; }},
    {.name = "--version",
     .short_name = 'V',
     .help = "show the program's and biosrt's version and exit",
     .take = [](HostOptions& o, std::string_view) { return o.version = true; }},

    {.name = "--scale",
     .value_name = "N",
     .help = "window size in multiples of 320 x 200, 1 to 16\n"
             "(default 3)",
     .expected = "a whole number from 1 to 16",
     .window = true,
     .take =
         [](HostOptions& o, std::string_view v) {
             // 0 stands for a bad value: what is absent or above 16 becomes 0 and then fails the
             // same test as a typed 0.
             const auto n = parse_decimal(v);
             o.window.scale = n && *n <= 16 ? static_cast<int>(*n) : 0;
             return o.window.scale >= 1;
         }},
    {.name = "--square-pixels",
     .help = "square pixels, not the old monitor's 4:3 shape",
     .window = true,
     .take = [](HostOptions& o, std::string_view) { return o.window.square_pixels = true; }},
    {.name = "--integer-scale",
     .help = "scale by whole multiples only",
     .window = true,
     .take = [](HostOptions& o, std::string_view) { return o.window.integer_scale = true; }},
    {.name = "--fullscreen",
     .help = "start in fullscreen",
     .window = true,
     .take = [](HostOptions& o, std::string_view) { return o.window.fullscreen = true; }},
    {.name = "--refresh",
     .value_name = "HZ",
     .help = "refresh rate of the emulated display, 1 to 1000 Hz\n"
             "(default 70.086)",
     .expected = "a rate in Hz from 1 to 1000, such as 60 or 70.086",
     .window = true,
     .take =
         [](HostOptions& o, std::string_view v) {
             // The comparisons also stop a rate with too many digits for a double, which strtod
             // turns into infinity. Letters were refused before, so "inf" and "nan" cannot get
             // this far.
             const auto hz = parse_plain_rate(v);
             o.window.refresh_hz = hz.value_or(0);
             return hz && *hz >= 1.0 && *hz <= 1000.0;
         }},
    {.name = "--vsync",
     .help = "lock presenting to the monitor's refresh",
     .window = true,
     .take = [](HostOptions& o, std::string_view) { return o.window.vsync = true; }},
    {.name = "--record",
     .value_name = "FILE",
     .help = "record the session's key events as a key script (what\n"
             "reached the program, not the window's keys), with its\n"
             "clock and end: --keys FILE replays it alone",
     .expected = "a file name",
     .file = FileUse::write,
     .window = true,
     .take = [](HostOptions& o, std::string_view v) { return take_path(o.window.record_path, v); }},
    {.name = "--title",
     .value_name = "TEXT",
     .help = "window title (default: the program's name)",
     .expected = "a text",
     .window = true,
     .take = [](HostOptions& o, std::string_view v) { return take_path(o.title, v); }},
    {.name = "--display",
     .value_name = "N",
     .help = "open the window on monitor N (default 0, the first)",
     .expected = "a monitor number, 0 for the first",
     .window = true,
     .take =
         [](HostOptions& o, std::string_view v) {
             // Monitor 0 is valid, so the return value, and not the stored 0, tells a bad number.
             // The limit is the largest 32-bit signed int, tested before the cast.
             const auto n = parse_decimal(v);
             o.window.display = n && *n <= 0x7FFFFFFF ? static_cast<int>(*n) : 0;
             return n && *n <= 0x7FFFFFFF;
         }},
    {.name = "--map-key",
     .value_name = "FROM=TO",
     .help = "key FROM acts as key TO, named as in key scripts\n"
             "(repeatable; goes over the key file)",
     .expected = "FROM=TO, two key names as in key scripts",
     .window = true,
     .take =
         [](HostOptions& o, std::string_view v) {
             // The assignment is tried on a KeyRemap made just for the test, and any answer but an
             // empty one refuses it. This way a wrong key name is reported as a bad option value.
             // Good ones are kept in command-line order.
             const std::optional<Assignment> assignment = parse_assignment(v);
             if (!assignment || !KeyRemap().assign(*assignment).empty()) {
                 return false;
             }
             o.map_keys.push_back(*assignment);
             return true;
         }},
    {.name = "--key-file",
     .value_name = "FILE",
     .help = "\"FROM = TO\" lines and '#' comments, as --map-key;\n"
             "\"none\" for no key file (default: keys.conf in\n"
             "$XDG_CONFIG_HOME/biosrt or ~/.config/biosrt)",
     .expected = "a file name or none",
     .file = FileUse::read,
     .no_file = "none",
     .window = true,
     .take =
         [](HostOptions& o, std::string_view v) {
             // The word "none" is stored like a file name; because it equals no_file, the parser
             // keeps it off the list of named files.
             o.key_file = std::string(v);
             return !v.empty();
         }},
    {.name = "--pad-map",
     .value_name = "FILE",
     .help = "\"INPUT = BUTTON\" lines: the console button each\n"
             "gamepad input presses (see below)",
     .expected = "a file name",
     .file = FileUse::read,
     .window = true,
     .take = [](HostOptions& o, std::string_view v) { return take_path(o.pad_map_path, v); }},
    {.name = "--pause-on-focus-loss",
     .help = "pause while neither the window nor the state viewer\n"
             "has the keyboard focus",
     .window = true,
     .take = [](HostOptions& o, std::string_view) { return o.window.pause_on_focus_loss = true; }},
    {.name = "--play",
     .value_name = "FILE",
     .help = "play a key script in the window at the refresh rate,\n"
             "as --keys plays it; the keyboard and pads take over at\n"
             "the first program key typed or after its last event",
     .expected = "a file name",
     .file = FileUse::read,
     .window = true,
     .take = [](HostOptions& o, std::string_view v) { return take_path(o.play_path, v); }},
    {.name = "--pause-at",
     .value_name = "N",
     .help = "run ticks 1 to N-1 unseen and as fast as they go, then\n"
             "show tick N paused",
     .expected = "a whole number of 1 or more",
     .window = true,
     .take =
         [](HostOptions& o, std::string_view v) {
             // As with --frames, 0 names no tick. The conflict with a run that has no window is
             // checked after all arguments are read, as a later option may cause it.
             o.pause_at = parse_decimal(v);
             return o.pause_at.has_value() && *o.pause_at > 0;
         }},
    {.name = "--reload",
     .help = "start the program again, as F5 does, once its file is\n"
             "replaced (rebuilt)",
     .window = true,
     .take = [](HostOptions& o, std::string_view) { return o.reload = true; }},
    {.name = "--fast-forward",
     .value_name = "N",
     .help = "fast-forward at most N times the refresh (default: as\n"
             "fast as it goes)",
     .expected = "a whole number from 1 to 1000",
     .window = true,
     .take =
         [](HostOptions& o, std::string_view v) {
             // Handled like --scale: a missing or too large number becomes 0, which the lower
             // bound then refuses.
             const auto n = parse_decimal(v);
             o.window.fast_forward = n && *n <= 1000 ? static_cast<int>(*n) : 0;
             return o.window.fast_forward >= 1;
         }},
};

}  // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it
// and pointers into it.
std::span<const HostOption> host_option_table() {
    return kOptions;
}

// Reads an unsigned 64-bit number from the whole text, or gives nothing. Leading zeros are
// accepted, so "007" is 7. The callers' range checks rely on overflow giving no value:
// 18446744073709551615 is read, and one more is refused.
std::optional<uint64_t> parse_decimal(std::string_view text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    if (!all_digits(text)) {
        return std::nullopt;
    }
    // All characters are digits by now, so the error left to catch is a number past 64 bits.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<HostDateTime> parse_clock(std::string_view text) {
    // Fixed positions, digits only: no signs or blanks slip in as they would through scanf.
    static constexpr std::string_view kPattern = "dddd-dd-dd dd:dd:dd.dd";
    // The two shorter lengths at which a text may end; the full pattern with hundredths has 22
    // characters. Other lengths are refused, so a half-typed field cannot pass.
    static constexpr std::size_t kMinutes = 16;  // "YYYY-MM-DD HH:MM"
    static constexpr std::size_t kSeconds = 19;  // "YYYY-MM-DD HH:MM:SS"
    if (text.size() != kMinutes && text.size() != kSeconds && text.size() != kPattern.size()) {
        return std::nullopt;
    }
    // A shorter text is compared with the beginning of the pattern. Where the pattern has 'd' a
    // digit is required, and elsewhere the very same character, so "2024/01/05 10:00" fails at its
    // first slash.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) {
            return std::nullopt;
        }
    }
    // Reads the two digits at a fixed position. A position past the end gives 0, which is how
    // left-out seconds and hundredths become zero. Reading at + 1 stays inside the text because
    // each accepted length ends on a whole pair of digits.
    const auto field = [&text](std::size_t at) {
        if (at >= text.size()) {
            return 0u;
        }
        return static_cast<unsigned>((text[at] - '0') * 10 + (text[at + 1] - '0'));
    };
    // The year is read as two pairs: "1999" gives 19 * 100 + 99.
    const unsigned year = field(0) * 100 + field(2), month = field(5), day = field(8);
    const unsigned hour = field(11), minute = field(14), second = field(17);
    // The years the DOS date services can report.
    if (year < kFirstClockYear || year > kLastClockYear || month < 1 || month > 12 ||
        !days_in_month_allow(year, month, day) || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    HostDateTime t;
    // The casts lose nothing, as the ranges were checked above. The weekday is worked out from the
    // date, so the text cannot contradict it.
    t.year = static_cast<uint16_t>(year);
    t.month = static_cast<uint8_t>(month);
    t.day = static_cast<uint8_t>(day);
    t.weekday = weekday_of(t.year, t.month, t.day);
    t.hour = static_cast<uint8_t>(hour);
    t.minute = static_cast<uint8_t>(minute);
    t.second = static_cast<uint8_t>(second);
    // Needs no range check: two digits give at most 99, and a text without hundredths gives 0.
    t.hundredths = static_cast<uint8_t>(field(20));
    return t;
}

namespace {

// Finds the table entry for a word without its "=value" part, or null. Names must match in full,
// so an abbreviation such as "--head" is unknown.
const HostOption* find_option(std::string_view word) {
    for (const HostOption& option : kOptions) {
        // A short form is exactly one dash and one letter. The test against 0 passes over options
        // that have no short name.
        const bool short_form = word.size() == 2 && word[0] == '-' && option.short_name != 0 &&
                                word[1] == option.short_name;
        if (option.name == word || short_form) {
            return &option;
        }
    }
    return nullptr;
}

// An option word: "--name", or one of the short forms. Other words with one dash, and "-"
// itself, belong to the command tail, as a DOS program's switches would.
bool is_option_word(std::string_view word) {
    // "--" by itself counts as an option word too, and the parser handles it before any lookup.
    // "-h" is an option, while "-x" and "-hV" go to the program.
    return word.substr(0, 2) == "--" || (word.size() == 2 && find_option(word) != nullptr);
}

}  // namespace

// Walks the arguments once, left to right, and returns at the first error with its line of text in
// `error`. Options and program arguments may be mixed: "a --headless b" gives the program a and b.
// Checks that involve several options wait until the end.
HostOptionsResult parse_host_options(int argc, char** argv) {
    HostOptionsResult result;
    HostOptions& o = result.options;
    const auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };
    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        // A null entry is read as an empty word, which is no option and so becomes an empty
        // program argument.
        std::string_view word = argv[i] != nullptr ? argv[i] : "";
        // Once "--" has been seen, even "--frames" belongs to the program, and so does a second
        // "--".
        if (options_done || !is_option_word(word)) {
            o.program_arguments.emplace_back(word);
            continue;
        }
        if (word == "--") {
            options_done = true;
            continue;
        }
        std::optional<std::string_view> value;
        // Split at the first '=', so that the value may hold more of them: "--map-key=a=b" gives
        // the name "--map-key" and the value "a=b". The name has to be cut off before the lookup,
        // which compares whole words.
        if (const auto equals = word.find('='); equals != std::string_view::npos) {
            value = word.substr(equals + 1);
            word = word.substr(0, equals);
        }
        const HostOption* option = find_option(word);
        if (option == nullptr) {
            return fail("unknown option " + echo_quote(word) + " (see --help)");
        }
        const std::string name(option->name);
        // Such an option does not take the next argument: in "--warn error" the word "error" goes
        // to the program. Its `take` must accept an empty value, because the error message reads
        // *value, which is there only when an '=' was given.
        if (option->value_after_equals) {
            if (!option->take(o, value.value_or(""))) {
                return fail("bad value " + echo_quote(*value) + " for " + name + ": expected " +
                            std::string(option->expected));
            }
            continue;
        }
        // The test is whether an '=' was given, not whether text follows it, so "--headless=" is
        // an error as well.
        if (option->value_name.empty()) {
            if (value) {
                return fail("option " + name + " takes no value");
            }
            option->take(o, {});
            continue;
        }
        // Just a leading "--" counts as an option word here, so "-" remains usable as a value, as
        // in "--trace -". A value that itself begins with two dashes has to be joined on, as in
        // "--title=--x".
        if (!value) {
            // An option word in the value's place means the value was left out.
            if (i + 1 >= argc || argv[i + 1] == nullptr ||
                std::string_view(argv[i + 1]).substr(0, 2) == "--") {
                return fail("option " + name + " needs " + std::string(option->expected));
            }
            // Moving i on uses the argument up; otherwise the next round would read it again as a
            // program argument.
            value = argv[++i];
        }
        if (!option->take(o, *value)) {
            return fail("bad value " + echo_quote(*value) + " for " + name + ": expected " +
                        std::string(option->expected));
        }
        if (option->file != FileUse::none) {
            // A repeated option replaces its earlier value, and so the file it named.
            std::erase_if(o.files,
                          [option](const NamedFile& f) { return f.option == option->name; });
            // A value such as "-" for --trace or "none" for --key-file names no file. The earlier
            // entry is already erased at this point, so "--trace a --trace -" leaves nothing
            // listed for --trace.
            if (option->no_file.empty() || *value != option->no_file) {
                o.files.push_back(NamedFile{option->name, std::string(*value), option->file});
            }
        }
    }
    // Worked out after the loop, so that "--record f --headless" and "--headless --record f" give
    // the same error.
    const bool windowless = o.headless || !o.keys_path.empty();
    // std::pair turns the literals of different lengths into const char*, which gives the list a
    // single element type. When several of these options conflict, the first in this order is the
    // one reported.
    for (const auto& [name, given] : {std::pair{"--record", !o.window.record_path.empty()},
                                      std::pair{"--play", !o.play_path.empty()},
                                      std::pair{"--pause-at", o.pause_at.has_value()}}) {
        if (given && windowless) {
            return fail(std::string("option ") + name +
                        " needs the window, which --headless and --keys leave out");
        }
    }
    return result;
}

namespace {

constexpr std::size_t kHelpColumn = 25;  // where the text of each option begins

// Writes one entry: the names on the left and the help from column 25 on. An option without a
// short name gets six blanks, the width of "  -h, ", so that the long names line up.
void append_option_help(std::string& out, const HostOption& option) {
    std::string left = option.short_name != 0 ? std::string("  -") + option.short_name + ", "
                                              : std::string(6, ' ');
    left += option.name;
    if (!option.value_name.empty()) {
        // No blank before a value that must be joined on, which gives "--warn[=error]" as it has
        // to be typed.
        left += option.value_after_equals ? "" : " ";
        left += option.value_name;
    }
    out += left;
    // At least two blanks must separate the names from the text, so 23 characters still fit. "
    // --expect-output DIR" has 25 and gets a line to itself; clearing `left` then makes the help
    // start with a full indent. This also keeps the subtraction below from going under zero.
    if (left.size() + 2 > kHelpColumn) {
        out += '\n';
        left.clear();
    }
    std::string_view help = option.help;
    // Splits the help at its line breaks. The test of `first` makes the loop run once even for
    // empty help, so that the line with the names is still ended.
    for (bool first = true; !help.empty() || first; first = false) {
        const std::size_t end = help.find('\n');
        // The first line is padded from the end of the names, 25 - 16 = 9 blanks after "
        // --headless"; the following lines get all 25.
        out += std::string(kHelpColumn - (first ? left.size() : 0), ' ');
        out += help.substr(0, end);
        out += '\n';
        help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
}

}  // namespace

// Builds the whole help text. The option lists come from kOptions, so a new table entry appears by
// itself, but the prose at the end is fixed and has to be kept in step by hand with the key
// script, pad map and exit status rules it describes.
std::string host_options_help(const std::string& program) {
    std::string out = "Usage: " + program + R"( [OPTION]... [--] [ARGUMENT]...
Runs the program on biosrt in a window, or with none for --headless or --keys.
Arguments that are not options, and all after "--", form the program's command
tail. An option's value comes as the next argument or after "=".

)";
    // Two passes over the same table split it by `window` while keeping the table's order within
    // each part.
    for (const HostOption& option : kOptions) {
        if (!option.window) {
            append_option_help(out, option);
        }
    }
    out += "\nWindow options:\n";
    for (const HostOption& option : kOptions) {
        if (option.window) {
            append_option_help(out, option);
        }
    }
    out += "\nKeys the window takes for itself:\n";
    for (const WindowKey& key : window_keys()) {
        // The window's keys borrow the layout of the options through a temporary HostOption that
        // has a name and help alone, so their texts start in the same column.
        const std::string label = window_key_label(key);
        append_option_help(out, HostOption{.name = label, .help = key.help});
    }
    // A raw string: its line breaks and blanks are printed as they stand, so the lines must be
    // wrapped by hand.
    out += R"(
A gamepad presses the keys the program's key map puts on the console buttons:
d-pad and left stick the directions of group A, right stick those of group B,
A and B buttons 1 and 2, Start button 3, Back the quit button. A --pad-map
INPUT is named as SDL names it (a, b, x, y, back, start, dpup, leftshoulder,
..., leftx-, lefty+, righttrigger), a BUTTON as 1, 2, 3, a_up, a_right,
a_down, a_left, b_up, b_right, b_down, b_left, quit or none.

A key script has one event a line, "TICK EVENT"; '#' starts a comment. TICK
counts frame ticks from 1; events of one tick act in file order. With "TICK
press KEY" and "TICK release KEY" the key reaches the keyboard just before that
tick reads it. After the tick: "TICK snap FILE" writes the screen as
--screen-png does; "TICK expect FILE" compares the screen with that PNG ("TICK
expect FILE picture": the console picture of the layout alone; each "ignore
X,Y,W,H" after them leaves that rectangle out) and on a difference writes
NAME.actual.png and NAME.diff.png beside it (or into --expect-output's DIR);
"TICK end" ends as --frames does (without either, the run ends only when the
program does); "TICK gif FILE" records a GIF as --gif does, until "TICK
gif-stop", the next gif or the end. 1 clock "YYYY-MM-DD HH:MM[:SS[.CC]]" starts
the clock (--clock goes over it). FILEs are names inside the script's folder
(the current one for a script from a pipe): no absolute name, no "..".
KEY, in any case:
  a-z 0-9 f1-f12 esc space enter tab backspace lshift rshift lctrl rctrl lalt
  ralt up down left right minus equals comma period slash semicolon quote
  lbracket rbracket backslash backquote, or 0xNN for a raw make code

Exit status: 0 for every way out of the program; 2 for a bad option or value,
an unreadable or malformed key script, key file or pad map, an output that
cannot be written or is on a stream closed at the start, or two uses of one
file, found before the program starts; 1 when no window can be
opened, when an output could not be written at the end or by a snap, or at
--warn=error's first warning; 3 when the program called a service before
starting the runtime; else 4 when a key script's expect did not pass; in a
window, 128 + N when the program crashed with signal N (the window keeps its
picture until it is closed). A headless run with a set clock reads the clock as
the ticks run, so the same script and clock give the same screens and state.

In a window the program runs in a process of its own, and the window keeps a
journal of what it read through the runtime: keys, clock readings and files.
A crash leaves the window and the session's key script (the --record file, or
a new biosrt-YYYYMMDD-HHMMSS-NNN.keys in the current folder). F5 and --reload
start the program again and replay the journal unseen to the tick shown: the
clock and the loads answer from it, and no file is written. A program replays
as it ran when it reads time, keys and files only through the runtime; one
that reads time(), /dev/urandom or files behind its back may go elsewhere.
)";
    return out;
}

}  // namespace biosrt
