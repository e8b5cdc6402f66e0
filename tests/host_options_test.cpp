// The host options: every option and its value, the command tail, the clock's format, and
// the one-line errors for bad options and values.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/host_options.hpp"

namespace biosrt {
namespace {

HostOptionsResult parse(std::initializer_list<const char*> words) {
    std::vector<std::string> storage = {"biosrt-demo"};
    storage.insert(storage.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : storage) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return parse_host_options(static_cast<int>(storage.size()), argv.data());
}

TEST(HostOptionsTest, TakesEveryOptionAndLeavesTheRestToTheCommandTail) {
    const HostOptionsResult parsed =
        parse({"--headless", "--frames", "200", "--keys=right.txt", "--screen-raw", "out.raw",
               "--screen-png", "out.png", "--clock", "2024-02-29 13:45:30.25", "tail", "-x",
               "--realtime", "--", "--frames", "7"});
    ASSERT_EQ(parsed.error, "");
    const HostOptions& o = parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.realtime);
    EXPECT_EQ(o.frames, 200u);
    EXPECT_EQ(o.keys_path, "right.txt");
    EXPECT_EQ(o.screen_raw_path, "out.raw");
    EXPECT_EQ(o.screen_png_path, "out.png");
    ASSERT_TRUE(o.clock.has_value());
    // 29 February 2024 was a Thursday.
    EXPECT_EQ(*o.clock, (HostDateTime{2024, 2, 29, 4, 13, 45, 30, 25}));
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.version);
    EXPECT_EQ(o.program_arguments, (std::vector<std::string>{"tail", "-x", "--frames", "7"}));

    const HostOptions none = parse({}).options;
    EXPECT_FALSE(none.headless);
    EXPECT_FALSE(none.frames.has_value());
    EXPECT_FALSE(none.clock.has_value());
    EXPECT_TRUE(none.keys_path.empty() && none.program_arguments.empty());
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"--version"}).options.version);
}

TEST(HostOptionsTest, ClockIsAFullDateAndTimeInTheDosYears) {
    for (const char* good :
         {"1980-01-01 00:00:00.00", "2099-12-31 23:59:59.99", "2000-02-29 12:00:00.00"}) {
        EXPECT_TRUE(parse_clock(good).has_value()) << good;
    }
    for (const char* bad : {"",
                            "2024-06-01",
                            "2024-06-01 12:00:00",
                            "2024-06-01T12:00:00.00",
                            "2024-6-01 12:00:00.00",
                            "2024-+6-01 12:00:00.00",
                            "2024-06-01  2:00:00.00",
                            "2024-06-01 12:00:00.000",
                            " 2024-06-01 12:00:00.0",
                            "1979-12-31 23:59:59.99",
                            "2100-01-01 00:00:00.00",
                            "2024-13-01 12:00:00.00",
                            "2024-00-10 12:00:00.00",
                            "2023-02-29 12:00:00.00",
                            "1900-02-29 12:00:00.00",
                            "2024-04-31 12:00:00.00",
                            "2024-06-00 12:00:00.00",
                            "2024-06-01 24:00:00.00",
                            "2024-06-01 12:60:00.00",
                            "2024-06-01 12:00:60.00"}) {
        EXPECT_FALSE(parse_clock(bad).has_value()) << '"' << bad << '"';
    }
}

struct BadOptions {
    std::initializer_list<const char*> words;
    const char* error;
};

TEST(HostOptionsTest, ABadOptionOrValueIsOneLineNamingIt) {
    const BadOptions cases[] = {
        {{"--bogus"}, "unknown option --bogus (see --help)"},
        {{"--headless=yes"}, "option --headless takes no value"},
        {{"--frames"}, "option --frames needs a whole number of 1 or more"},
        {{"--frames", "--headless"}, "option --frames needs a whole number of 1 or more"},
        {{"--frames", "0"}, "bad value \"0\" for --frames: expected a whole number of 1 or more"},
        {{"--frames", "-5"}, "bad value \"-5\" for --frames: expected a whole number of 1 or more"},
        {{"--frames=12x"}, "bad value \"12x\" for --frames: expected a whole number of 1 or more"},
        {{"--frames="}, "bad value \"\" for --frames: expected a whole number of 1 or more"},
        {{"--keys"}, "option --keys needs a file name"},
        {{"--keys="}, "bad value \"\" for --keys: expected a file name"},
        {{"--screen-raw"}, "option --screen-raw needs a file name"},
        {{"--screen-png", ""}, "bad value \"\" for --screen-png: expected a file name"},
        {{"--clock", "noon"},
         "bad value \"noon\" for --clock: expected a date and time \"YYYY-MM-DD HH:MM:SS.CC\" "
         "from 1980 to 2099"},
        {{"--scale", "17"}, "bad value \"17\" for --scale: expected a whole number from 1 to 16"},
        {{"--refresh", "fast"},
         "bad value \"fast\" for --refresh: expected a rate in Hz from 1 to 1000"},
        // The first problem is the one reported.
        {{"--frames", "0", "--bogus"},
         "bad value \"0\" for --frames: expected a whole number of 1 or more"},
    };
    for (const BadOptions& c : cases) {
        const std::string error = parse(c.words).error;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(HostOptionsTest, HelpNamesEveryOption) {
    const std::string help = host_options_help("biosrt-demo");
    EXPECT_EQ(help.rfind("Usage: biosrt-demo ", 0), 0u);
    for (const char* option :
         {"--headless", "--frames N", "--keys FILE", "--screen-raw FILE", "--screen-png FILE",
          "--clock \"YYYY-MM-DD HH:MM:SS.CC\"", "--help", "--version", "--realtime", "--scale N",
          "--square-pixels", "--integer-scale", "--fullscreen", "--refresh HZ", "--vsync",
          "--record FILE"}) {
        EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option;
    }
}

TEST(HostOptionsTest, TakesTheWindowsOptions) {
    const HostOptionsResult parsed =
        parse({"--title", "My game", "--display=1", "--map-key", "w=e", "--map-key", "q = up",
               "--key-file", "none", "--pad-map", "pads.txt", "--pause-on-focus-loss",
               "--fast-forward", "8"});
    ASSERT_EQ(parsed.error, "");
    const HostOptions& o = parsed.options;
    EXPECT_EQ(o.title, "My game");
    EXPECT_EQ(o.window.display, 1);
    ASSERT_EQ(o.map_keys.size(), 2u);
    EXPECT_EQ(o.map_keys[1].from, "q");
    EXPECT_EQ(o.map_keys[1].to, "up");
    EXPECT_EQ(o.key_file, "none");
    EXPECT_EQ(o.pad_map_path, "pads.txt");
    EXPECT_TRUE(o.window.pause_on_focus_loss);
    EXPECT_EQ(o.window.fast_forward, 8);

    const HostOptions none = parse({}).options;
    EXPECT_EQ(none.title, "");
    EXPECT_FALSE(none.key_file.has_value());
    EXPECT_EQ(none.window.fast_forward, 0);
    EXPECT_FALSE(none.window.pause_on_focus_loss);

    const BadOptions cases[] = {
        {{"--map-key", "w"},
         "bad value \"w\" for --map-key: expected FROM=TO, two key names as in key scripts"},
        {{"--map-key=w=jump"},
         "bad value \"w=jump\" for --map-key: expected FROM=TO, two key names as in key "
         "scripts"},
        {{"--fast-forward", "0"},
         "bad value \"0\" for --fast-forward: expected a whole number from 1 to 1000"},
        {{"--display", "-1"},
         "bad value \"-1\" for --display: expected a monitor number, 0 for the first"},
        {{"--title="}, "bad value \"\" for --title: expected a text"},
        {{"--key-file"}, "option --key-file needs a file name or none"},
    };
    for (const BadOptions& c : cases) {
        EXPECT_EQ(parse(c.words).error, c.error);
    }
    const std::string help = host_options_help("biosrt-demo");
    for (const char* option :
         {"--title TEXT", "--display N", "--map-key FROM=TO", "--key-file FILE", "--pad-map FILE",
          "--pause-on-focus-loss", "--fast-forward N"}) {
        EXPECT_NE(help.find(std::string("  ") + option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace biosrt
