// The host options: one table of command lines and what the parser makes of each (the values,
// the command tail, the files named, or the one-line error), the clock's formats, and --help.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/host_options.hpp"
#include "extras/state_views.hpp"
#include "input/key_names.hpp"

namespace biosrt {
namespace {

// Builds an argv like the one main receives. The strings die on return, so the tests need a result
// that does not point into the words.
HostOptionsResult parse(const std::vector<std::string>& words) {
    std::vector<std::string> storage = {"biosrt-demo"};
    storage.insert(storage.end(), words.begin(), words.end());
    std::vector<char*> argv;
    // The pointers are taken once storage is complete: adding a string later could move the others
    // and leave the earlier pointers dangling.
    for (std::string& word : storage) {
        argv.push_back(word.data());
    }
    // argv ends in a null pointer as in main, and the count passed on leaves it out.
    argv.push_back(nullptr);
    return parse_host_options(static_cast<int>(storage.size()), argv.data());
}

struct OptionCase {
    std::vector<std::string> words;
    std::string error;                              // empty: the words parse
    // May be empty, for a case where it is enough that the words parse. It also stays unused when
    // the parse gives an error.
    std::function<void(const HostOptions&)> check;  // what they parse into
};

// The common end of the --frames messages. It is a plain pointer, so one side of each joining +
// has to be a std::string.
const char* const kFrames = "a whole number of 1 or more";

// Errors are compared whole, so a change of wording in the parser has to be made here too.
TEST(HostOptionsTest, EachCommandLineParsesIntoItsOptionsOrOneLineOfError) {
    // Several numbers sit on an edge. 18446744073709551615 is the largest 64-bit value and parses,
    // while one more is refused. 4294967297 is 2^32 + 1, which would pass as scale 1 if it were
    // cut to 32 bits. The long unknown option shows the limit on echoed text: "--" and 58 letters,
    // 60 characters, then the dots.
    const OptionCase cases[] = {
        {{"--headless", "--frames", "200", "--keys=right.txt", "--screen-raw", "out.raw",
          "--screen-png", "out.png", "--clock", "2024-02-29 13:45:30.25", "tail", "-x",
          "--realtime", "--", "--frames", "7"},
         "",
         [](const HostOptions& o) {
             // This case mixes the two ways to give a value, "--keys=right.txt" and "--frames
             // 200". The word "tail" does not end the options, since --realtime after it still
             // counts.
             EXPECT_TRUE(o.headless);
             EXPECT_TRUE(o.realtime);
             // Still 200, because the second --frames comes after "--" and is left to the program.
             EXPECT_EQ(o.frames, 200u);
             EXPECT_EQ(o.keys_path, "right.txt");
             EXPECT_EQ(o.screen_raw_path, "out.raw");
             EXPECT_EQ(o.screen_png_path, "out.png");
             // 29 February 2024 was a Thursday.
             EXPECT_EQ(o.clock, (HostDateTime{2024, 2, 29, 4, 13, 45, 30, 25}));
             EXPECT_FALSE(o.help || o.version);
             // The program's words keep their order from both sides of "--", and the "--" itself
             // is dropped.
             EXPECT_EQ(o.program_arguments,
                       (std::vector<std::string>{"tail", "-x", "--frames", "7"}));
             // The files stand in the order of the command line: keys, raw screen, PNG screen.
             // ASSERT stops the check here if one is absent, before the indexes below run past the
             // end.
             ASSERT_EQ(o.files.size(), 3u);
             EXPECT_EQ(o.files[0].option, "--keys");
             EXPECT_EQ(o.files[0].use, FileUse::read);
             EXPECT_EQ(o.files[1].path, "out.raw");
             EXPECT_EQ(o.files[2].use, FileUse::write_or_stdout);
         }},
        {{},
         "",
         [](const HostOptions& o) {
             // Unset frames cannot be mistaken for a given count, since 0 is refused as a value.
             EXPECT_FALSE(o.headless || o.frames || o.clock || o.help || o.version);
             EXPECT_TRUE(o.keys_path.empty() && o.program_arguments.empty() && o.files.empty());
         }},
        {{"--scale", "16", "--square-pixels", "--integer-scale", "--fullscreen", "--refresh=60",
          "--vsync", "--record", "rec.txt"},
         "",
         [](const HostOptions& o) {
             // 16 is the largest scale accepted; the case with 17 further down is refused.
             EXPECT_EQ(o.window.scale, 16);
             EXPECT_TRUE(o.window.square_pixels && o.window.integer_scale && o.window.fullscreen &&
                         o.window.vsync);
             EXPECT_EQ(o.window.refresh_hz, 60.0);
             EXPECT_EQ(o.window.record_path, "rec.txt");
             // Of these options only --record names a file. Its use is plain write, unlike the
             // screen options, which also take - for the standard output.
             ASSERT_EQ(o.files.size(), 1u);
             EXPECT_EQ(o.files[0].use, FileUse::write);
         }},
        {{"--refresh", "70.086"},
         "",
         [](const HostOptions& o) { EXPECT_EQ(o.window.refresh_hz, 70.086); }},
        {{"--refresh", "1000"}, "", nullptr},
        {{"--frames", "007"}, "", [](const HostOptions& o) { EXPECT_EQ(o.frames, 7u); }},
        {{"--frames", "18446744073709551615"}, "", nullptr},
        {{"-h"}, "", [](const HostOptions& o) { EXPECT_TRUE(o.help); }},
        {{"--help"}, "", [](const HostOptions& o) { EXPECT_TRUE(o.help); }},
        {{"-V"}, "", [](const HostOptions& o) { EXPECT_TRUE(o.version); }},
        {{"--version"}, "", [](const HostOptions& o) { EXPECT_TRUE(o.version); }},
        // Other one-dash words, "-" itself and short forms after "--" are the program's.
        {{"-q", "-", "--", "-h"},
         "",
         [](const HostOptions& o) {
             // The "-h" stands after "--", so it is an argument of the program and does not ask
             // for help.
             EXPECT_FALSE(o.help);
             EXPECT_EQ(o.program_arguments, (std::vector<std::string>{"-q", "-", "-h"}));
         }},
        {{"--screen-png", "-", "--clock", "2024-06-01 12:30"},
         "",
         [](const HostOptions& o) {
             // The "-" is kept as the path, just as it was given. The clock leaves out its
             // seconds, and they and the hundredths become 0.
             EXPECT_EQ(o.screen_png_path, "-");
             EXPECT_EQ(o.clock, (HostDateTime{2024, 6, 1, 6, 12, 30, 0, 0}));
         }},

        {{"--bogus"}, "unknown option \"--bogus\" (see --help)", nullptr},
        {{"--bogus=1"}, "unknown option \"--bogus\" (see --help)", nullptr},
        {{"-hV"},
         "",
         [](const HostOptions& o) {
             // Short options are not bundled: "-hV" is neither -h nor -V, so the whole word goes
             // to the program.
             EXPECT_EQ(o.program_arguments, (std::vector<std::string>{"-hV"}));
         }},
        {{"--headless=yes"}, "option --headless takes no value", nullptr},
        {{"-h=1"},
         "",
         [](const HostOptions& o) {
             // A short form counts only as the exact word. With "=1" attached it is the program's,
             // where "--headless=yes" is an error.
             EXPECT_EQ(o.program_arguments, (std::vector<std::string>{"-h=1"}));
         }},
        {{"--frames"}, std::string("option --frames needs ") + kFrames, nullptr},
        {{"--frames", "--headless"}, std::string("option --frames needs ") + kFrames, nullptr},
        {{"--frames", "0"},
         "bad value \"0\" for --frames: expected " + std::string(kFrames),
         nullptr},
        {{"--frames", "-5"},
         "bad value \"-5\" for --frames: expected " + std::string(kFrames),
         nullptr},
        {{"--frames=12x"},
         "bad value \"12x\" for --frames: expected " + std::string(kFrames),
         nullptr},
        {{"--frames="}, "bad value \"\" for --frames: expected " + std::string(kFrames), nullptr},
        // Numbers are plain decimal digits for every option.
        {{"--frames", " 5"},
         "bad value \" 5\" for --frames: expected " + std::string(kFrames),
         nullptr},
        {{"--frames", "+5"},
         "bad value \"+5\" for --frames: expected " + std::string(kFrames),
         nullptr},
        {{"--frames", "18446744073709551616"},
         "bad value \"18446744073709551616\" for --frames: expected " + std::string(kFrames),
         nullptr},
        {{"--scale", "0x3"},
         "bad value \"0x3\" for --scale: expected a whole number from 1 to 16",
         nullptr},
        {{"--scale", "17"},
         "bad value \"17\" for --scale: expected a whole number from 1 to 16",
         nullptr},
        {{"--scale", "4294967297"},
         "bad value \"4294967297\" for --scale: expected a whole number from 1 to 16",
         nullptr},
        {{"--refresh", " 60"},
         "bad value \" 60\" for --refresh: expected a rate in Hz from 1 to 1000, such as 60 or "
         "70.086",
         nullptr},
        {{"--refresh", "0x3C"},
         "bad value \"0x3C\" for --refresh: expected a rate in Hz from 1 "
         "to 1000, such as 60 or 70.086",
         nullptr},
        {{"--refresh", "6e1"},
         "bad value \"6e1\" for --refresh: expected a rate in Hz from 1 to "
         "1000, such as 60 or 70.086",
         nullptr},
        {{"--refresh", "60."},
         "bad value \"60.\" for --refresh: expected a rate in Hz from 1 to "
         "1000, such as 60 or 70.086",
         nullptr},
        {{"--refresh", "1000.5"},
         "bad value \"1000.5\" for --refresh: expected a rate in Hz "
         "from 1 to 1000, such as 60 or 70.086",
         nullptr},
        {{"--refresh", "inf"},
         "bad value \"inf\" for --refresh: expected a rate in Hz from 1 to "
         "1000, such as 60 or 70.086",
         nullptr},
        {{"--keys"}, "option --keys needs a file name", nullptr},
        {{"--keys="}, "bad value \"\" for --keys: expected a file name", nullptr},
        {{"--screen-raw"},
         "option --screen-raw needs a file name, or - for the standard output",
         nullptr},
        {{"--screen-png", ""},
         "bad value \"\" for --screen-png: expected a file name, or - for the standard output",
         nullptr},
        {{"--clock", "noon"},
         "bad value \"noon\" for --clock: expected a date and time \"YYYY-MM-DD HH:MM[:SS[.CC]]\" "
         "from 1980 to 2099",
         nullptr},
        // Echoed input is quoted with its control characters escaped and cut short.
        {{"--frames", "1\n2"},
         "bad value \"1\\n2\" for --frames: expected " + std::string(kFrames),
         nullptr},
        {{"--\x1b[2J"}, "unknown option \"--\\x1B[2J\" (see --help)", nullptr},
        {{"--" + std::string(100'000, 'x')},
         "unknown option \"--" + std::string(58, 'x') + "\"... (see --help)",
         nullptr},
        // --record writes what the window delivers, so there must be a window.
        {{"--record", "r.txt", "--headless"},
         "option --record needs the window, which --headless and --keys leave out",
         nullptr},
        {{"--keys", "k.txt", "--record", "r.txt"},
         "option --record needs the window, which --headless and --keys leave out",
         nullptr},
        {{"--title", "My game", "--display=1", "--map-key", "w=e", "--map-key", "q = up",
          "--key-file", "none", "--pad-map", "pads.txt", "--pause-on-focus-loss", "--fast-forward",
          "8"},
         "",
         [](const HostOptions& o) {
             // A value with a space in it stays whole, as it is a single word of argv.
             EXPECT_EQ(o.title, "My game");
             EXPECT_EQ(o.window.display, 1);
             // --map-key may be repeated, and the mappings are kept in order. The second was given
             // as "q = up", so the blanks around the equals sign are dropped.
             ASSERT_EQ(o.map_keys.size(), 2u);
             EXPECT_EQ(o.map_keys[1].from, "q");
             EXPECT_EQ(o.map_keys[1].to, "up");
             EXPECT_EQ(o.key_file, "none");
             EXPECT_EQ(o.pad_map_path, "pads.txt");
             EXPECT_TRUE(o.window.pause_on_focus_loss);
             EXPECT_EQ(o.window.fast_forward, 8);
         }},
        // "none" names no key file: it shares a name with no other option's file, and it
        // drops a key file named before it.
        {{"--key-file", "k.conf", "--key-file", "none", "--screen-png", "none"},
         "",
         [](const HostOptions& o) {
             EXPECT_EQ(o.key_file, "none");
             // Only the screen file is left. For --screen-png the word "none" is an ordinary file
             // name, so it is listed like one.
             ASSERT_EQ(o.files.size(), 1u);
             EXPECT_EQ(o.files[0].option, "--screen-png");
         }},
        {{},
         "",
         [](const HostOptions& o) {
             // The values when nothing is given. A fast-forward of 0 lies outside the accepted 1
             // to 1000, so it can only mean that the option was absent.
             EXPECT_EQ(o.title, "");
             // An absent option has to be told apart from "none", which is stored as a value.
             EXPECT_FALSE(o.key_file.has_value());
             EXPECT_EQ(o.window.fast_forward, 0);
             EXPECT_FALSE(o.window.pause_on_focus_loss);
             EXPECT_EQ(o.dump_palette, 0);
         }},
        {{"--map-key", "w"},
         "bad value \"w\" for --map-key: expected FROM=TO, two key names as in key scripts",
         nullptr},
        {{"--map-key=w=jump"},
         "bad value \"w=jump\" for --map-key: expected FROM=TO, two key names as in key "
         "scripts",
         nullptr},
        {{"--fast-forward", "0"},
         "bad value \"0\" for --fast-forward: expected a whole number from 1 to 1000",
         nullptr},
        {{"--display", "-1"},
         "bad value \"-1\" for --display: expected a monitor number, 0 for the first",
         nullptr},
        {{"--title="}, "bad value \"\" for --title: expected a text", nullptr},
        {{"--key-file"}, "option --key-file needs a file name or none", nullptr},
        {{"--dump-state", "views", "--dump-palette", "15"},
         "",
         [](const HostOptions& o) {
             EXPECT_EQ(o.dump_state_path, "views");
             // The highest palette number; 16 is refused in the next case.
             EXPECT_EQ(o.dump_palette, 15);
             ASSERT_EQ(o.files.size(), 1u);
             // The folder counts as one entry in the files, with a use of its own. --dump-palette
             // adds none.
             EXPECT_EQ(o.files[0].use, FileUse::write_folder);
         }},
        {{"--dump-palette", "16"},
         "bad value \"16\" for --dump-palette: expected a palette number from 0 to 15, or auto",
         nullptr},
        {{"--dump-palette", "auto"},
         "",
         [](const HostOptions& o) { EXPECT_EQ(o.dump_palette, kAutoSheetPalette); }},
        {{"--dump-palette", "Auto"},
         "bad value \"Auto\" for --dump-palette: expected a palette number from 0 to 15, or auto",
         nullptr},
        {{"--dump-state="}, "bad value \"\" for --dump-state: expected a folder name", nullptr},
        // The first problem is the one reported.
        {{"--frames", "0", "--bogus"},
         "bad value \"0\" for --frames: expected " + std::string(kFrames),
         nullptr},
    };
    for (const OptionCase& c : cases) {
        std::ostringstream trace;
        for (const std::string& word : c.words) {
            // The brackets make empty words and blanks visible in the trace. The cut at 40
            // characters keeps the word of 100,000 letters from flooding it.
            trace << '[' << word.substr(0, 40) << "] ";
        }
        SCOPED_TRACE(trace.str());
        const HostOptionsResult parsed = parse(c.words);
        EXPECT_EQ(parsed.error, c.error);
        // An error must stay on one line even when the input holds a line break, as in "1\n2",
        // which is echoed with the break escaped.
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
        // After an error the options are not looked at, so a case that fails to parse reports the
        // message and not a string of wrong values as well.
        if (c.check && parsed.error.empty()) {
            c.check(parsed.options);
        }
    }
}

// The text carries no weekday, so the parser has to work it out from the date, with Sunday as 0. 1
// January 1980 was a Tuesday, hence the 2 after the day.
TEST(HostOptionsTest, ClockIsADateAndTimeInTheDosYears) {
    const struct {
        const char* text;
        // The fields run year, month, day, weekday, hour, minute, second, hundredths.
        HostDateTime time;
    } good[] = {
        {"1980-01-01 00:00:00.00", {1980, 1, 1, 2, 0, 0, 0, 0}},
        {"2099-12-31 23:59:59.99", {2099, 12, 31, 4, 23, 59, 59, 99}},
        {"2000-02-29 12:00:00.00", {2000, 2, 29, 2, 12, 0, 0, 0}},
        {"2024-06-01 12:34:56", {2024, 6, 1, 6, 12, 34, 56, 0}},
        {"2024-06-01 12:34", {2024, 6, 1, 6, 12, 34, 0, 0}},
    };
    for (const auto& c : good) {
        // An empty result compares unequal to the expected time, so a refused text fails here
        // without being dereferenced.
        EXPECT_EQ(parse_clock(c.text), c.time) << c.text;
    }
    // The fields have fixed widths and take digits only. " 2024-06-01 12:00:00.0" is as long as a
    // full clock text, 22 characters, so checking the length would not be enough to refuse it. The
    // list also has days that do not exist, such as 29 February 2023, and the years just outside
    // the range, 1979 and 2100.
    for (const char* bad : {"",
                            "2024-06-01",
                            "2024-06-01 12",
                            "2024-06-01 12:0",
                            "2024-06-01 12:00:0",
                            "2024-06-01 12:00:00.",
                            "2024-06-01 12:00:00.0",
                            "2024-06-01 12:00:00.000",
                            "2024-06-01 12:00.00",
                            "2024-06-01T12:00:00.00",
                            "2024-6-01 12:00:00.00",
                            "2024-+6-01 12:00:00.00",
                            "2024-06-01  2:00:00.00",
                            " 2024-06-01 12:00:00.0",
                            "1979-12-31 23:59:59.99",
                            "2100-01-01 00:00",
                            "2024-13-01 12:00:00.00",
                            "2024-00-10 12:00:00.00",
                            "2023-02-29 12:00:00.00",
                            "1900-02-29 12:00:00.00",
                            "2024-04-31 12:00:00.00",
                            "2024-06-00 12:00:00.00",
                            "2024-06-01 24:00",
                            "2024-06-01 12:60",
                            "2024-06-01 12:00:60.00"}) {
        // The quotes show the empty text and the one with a leading blank.
        EXPECT_FALSE(parse_clock(bad).has_value()) << '"' << bad << '"';
    }
}

TEST(HostOptionsTest, HelpNamesEveryOptionWindowKeyAndKeyNameWithin79Columns) {
    const std::string help = host_options_help("biosrt-demo");
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // help begins with the usage line.
    EXPECT_EQ(help.rfind("Usage: biosrt-demo ", 0), 0u);
    // Holds the separate words of the help, for the key names looked up at the end of the test.
    std::set<std::string> words;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 79u) << line;
        std::istringstream in(line);
        for (std::string word; in >> word;) {
            // Names in a list are followed by commas, so one trailing comma is taken off: "up," is
            // stored as "up". Reading with >> does not give an empty word, so back() has a
            // character to read.
            words.insert(word.back() == ',' ? word.substr(0, word.size() - 1) : word);
        }
    }
    // Going through the parser's own table means that an option added there without a place in the
    // help fails this test.
    for (const HostOption& option : host_option_table()) {
        std::string shown(option.name);
        if (!option.value_name.empty()) {
            // The value name follows the option directly when value_after_equals is set and after
            // a blank otherwise, and the help must print it the same way.
            shown += option.value_after_equals ? "" : " ";
            shown += option.value_name;
        }
        // A long name stands alone on its line, its text beginning on the next.
        const bool listed = help.find(" " + shown + " ") != std::string::npos ||
                            help.find(" " + shown + "\n") != std::string::npos;
        // The blank before the text and the blank or line end after it keep a name from being
        // found inside a longer one.
        EXPECT_TRUE(listed) << shown;
        EXPECT_FALSE(option.help.empty()) << shown;
    }
    EXPECT_NE(help.find("  -h, --help "), std::string::npos);
    EXPECT_NE(help.find("  -V, --version "), std::string::npos);
    // Window keys start in the column of the long names: two blanks and "-h, " make six, the same
    // as the six blanks here.
    EXPECT_NE(help.find("      F11, Alt+Enter "), std::string::npos);

    // Every key name a script takes is listed, the function keys as "f1-f12".
    for (int extended = 0; extended < 2; ++extended) {
        // Make codes end below 0x80, since in this set of scan codes the top bit marks a release.
        for (unsigned make = 0; make < 0x80; ++make) {
            const char* name = key_name(static_cast<uint8_t>(make), extended != 0);
            // The null test comes first because a string_view cannot be built from a null pointer.
            // Names of one character are skipped, as the help gives letters and digits as ranges,
            // which are checked last.
            if (name == nullptr || std::string_view(name).size() == 1) {
                continue;
            }
            // An f followed by a digit from 1 to 9 covers f1 to f12, as f10 to f12 begin with a 1.
            // Reading name[1] is within bounds because one-character names have already been
            // skipped.
            const bool function_key = name[0] == 'f' && name[1] >= '1' && name[1] <= '9';
            EXPECT_TRUE(words.count(function_key ? "f1-f12" : name)) << name;
        }
    }
    // The ranges stand for the letters and digits skipped above, and 0xNN for a key given by its
    // number.
    EXPECT_TRUE(words.count("a-z") && words.count("0-9") && words.count("0xNN"));
}

}  // namespace
}  // namespace biosrt
