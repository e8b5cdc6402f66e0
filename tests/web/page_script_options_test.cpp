// A page's key script beyond its keys: its clock and end become the options a headless run
// would take them by, in the order that lets the address's own clock= and frames= act as
// --clock and --frames do beside a script; the events a page cannot play are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/key_script.hpp"
#include "app/web/page_script_options.hpp"

namespace biosrt {
namespace {

using Arguments = std::vector<std::string>;

TEST(PageScriptOptions, TheClockGoesFirstAndTheEndWhereItEndsTheRunFirst) {
    struct Case {
        const char* script;
        Arguments address;
        Arguments arguments;
    };
    const Case cases[] = {
        {"1 press d\n", {"--stats"}, {"--stats"}},
        {"20 end\n", {}, {"--frames=20"}},
        // A headless run ends at the first of --frames and the script's first end.
        {"20 end\n", {"--frames=600"}, {"--frames=600", "--frames=20"}},
        {"600 end\n", {"--frames=20"}, {"--frames=20"}},
        {"30 end\n10 end\n", {}, {"--frames=10"}},
        // A frames= the options' parser refuses stays the last word on it.
        {"20 end\n", {"--frames=x"}, {"--frames=x"}},
        {"20 end\n", {"--frames=0"}, {"--frames=0"}},
        // clock= goes over the script's clock, as --clock does.
        {"1 clock \"2024-06-01 12:00\"\n5 end\n",
         {"--clock=2030-01-01 00:00"},
         {"--clock=2024-06-01 12:00:00.00", "--clock=2030-01-01 00:00", "--frames=5"}},
    };
    for (const Case& c : cases) {
        const PageScriptOptions options =
            page_script_options(parse_key_script(c.script), c.address);
        EXPECT_EQ(options.error, "") << c.script;
        EXPECT_EQ(options.arguments, c.arguments) << c.script;
    }
}

TEST(PageScriptOptions, WhatAPageCannotPlayIsRefusedWithItsReason) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"1 press d\n5 snap shot.png\n",
         "?keys: 5 snap shot.png: a page writes no files (F12 downloads the canvas as a PNG)"},
        {"101 expect walked.png picture\n",
         "?keys: 101 expect walked.png: a page has no pictures to compare with (--keys plays "
         "the script natively)"},
        {"10 gif jump.gif\n20 gif-stop\n", "?keys: 10 gif jump.gif: a page records no GIFs"},
        {"20 gif-stop\n30 end\n", "?keys: 20 gif-stop: a page records no GIFs"},
        // The first of them, by tick.
        {"9 snap b.png\n3 expect a.png\n",
         "?keys: 3 expect a.png: a page has no pictures to compare with (--keys plays the "
         "script natively)"},
    };
    for (const Case& c : cases) {
        const KeyScriptResult script = parse_key_script(c.script);
        ASSERT_EQ(script.error, "") << c.script;
        EXPECT_EQ(page_script_options(script, {}).error, c.error) << c.script;
    }
}

}  // namespace
}  // namespace biosrt
