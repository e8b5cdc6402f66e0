// The page's address as the program's options: what passes on as an option, what a page
// refuses with its reason, and the key script that rides in the address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/web/page_arguments.hpp"

namespace biosrt {
namespace {

using Arguments = std::vector<std::string>;

TEST(PageArguments, OptionsPassOnInTheAddressOrder) {
    struct Case {
        const char* query;
        Arguments arguments;
    };
    const Case cases[] = {
        {"", {}},
        {"?", {}},
        {"?frames=600", {"--frames=600"}},
        {"frames=600", {"--frames=600"}},
        {"?square-pixels&frames=10", {"--square-pixels", "--frames=10"}},
        {"?clock=2024-05-01+12%3A30%3A00.00", {"--clock=2024-05-01 12:30:00.00"}},
        {"?map-key=w%3De&&refresh=60", {"--map-key=w=e", "--refresh=60"}},
        {"?frames=", {"--frames="}},
        // Unknown names go on, so the options' own parser says what is wrong with them.
        {"?no-such", {"--no-such"}},
        // What writes on the standard error shows on the page.
        {"?trace=-&stats&warn", {"--trace=-", "--stats", "--warn"}},
    };
    for (const Case& c : cases) {
        const PageArguments parsed = page_arguments(c.query);
        EXPECT_EQ(parsed.error, "") << c.query;
        EXPECT_EQ(parsed.arguments, c.arguments) << c.query;
        EXPECT_FALSE(parsed.has_key_script) << c.query;
    }
}

TEST(PageArguments, WhatAPageCannotDoIsRefusedWithItsReason) {
    struct Case {
        const char* query;
        const char* error;
    };
    const Case cases[] = {
        {"?screen-raw=x",
         "?screen-raw: a page has no files to read or write (keys= takes a "
         "key script itself)"},
        {"?frames=5&dump-state=d",
         "?dump-state: a page has no files to read or write (keys= "
         "takes a key script itself)"},
        {"?headless", "?headless: a page always shows its picture"},
        {"?realtime", "?realtime: a page always runs at the refresh rate"},
        {"?scale=2", "?scale: the page fills the browser's window"},
        {"?record=k.txt",
         "?record: a page has no files to read or write (keys= takes a key "
         "script itself)"},
        {"?keys", "?keys: the key script goes after keys="},
        {"?trace=calls.txt",
         "?trace: a page has no files to write (trace=- writes the trace on "
         "the page)"},
        {"?trace",
         "?trace: a page has no files to write (trace=- writes the trace on the "
         "page)"},
        {"?frames=%4", "a bad %-escape in the page's address: frames=%4"},
        {"?frames=%zz", "a bad %-escape in the page's address: frames=%zz"},
        // An escaped '=' in a name would reach the options' parser as an option's value.
        {"?keys%3Deintege+F", "a bad %-escape in the page's address: keys%3Deintege+F"},
        {"?screen-png%3Dx.png", "a bad %-escape in the page's address: screen-png%3Dx.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(page_arguments(c.query).error, c.error) << c.query;
    }
}

TEST(PageArguments, TheKeyScriptRidesInTheAddress) {
    const PageArguments parsed =
        page_arguments("?keys=1+press+d%3B101+release+d%0A5+press+x&frames=9");
    EXPECT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.has_key_script);
    EXPECT_EQ(parsed.key_script, "1 press d\n101 release d\n5 press x");
    EXPECT_EQ(parsed.arguments, Arguments{"--frames=9"});
}

TEST(PageArguments, ThePageStartsTheProgramWithCheckedLines) {
    struct Case {
        const char* query;
        const char* reply;
        const char* key_script;  // nullptr: none written
    };
    const Case cases[] = {
        {"?frames=9&warn", "--frames=9\n--warn\n", nullptr},
        {"?keys=1+press+d;2+end&frames=9", "--frames=9\n", "1 press d\n2 end"},
        {"?keys=", "", ""},
        {"?title=x", "!?title: the page's title is the program's name", nullptr},
        {"?clock=1%0A2", "!a line break in the option --clock", nullptr},
        {"?keys=1+press+nokey",
         "!?keys: line 1: unknown key \"nokey\" (--help lists the key names)", nullptr},
    };
    for (const Case& c : cases) {
        const PageStart start = page_start(c.query);
        EXPECT_EQ(start.reply, c.reply) << c.query;
        EXPECT_EQ(start.key_script.has_value(), c.key_script != nullptr) << c.query;
        if (start.key_script && c.key_script != nullptr) {
            EXPECT_EQ(*start.key_script, c.key_script) << c.query;
        }
    }
}

}  // namespace
}  // namespace biosrt
