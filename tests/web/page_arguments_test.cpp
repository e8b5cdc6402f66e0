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
        {"?expect-output=out",
         "?expect-output: a page has no files to read or write (keys= takes a key script "
         "itself)"},
        {"?expect-report=r.html",
         "?expect-report: a page has no files to read or write (keys= takes a key script "
         "itself)"},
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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(page_arguments(c.query).error, c.error) << c.query;
    }
}

// The refusals hold for the option as the program parses it: "%3D" decodes to the '=' that
// parts a name from its value, so NAME%3DVALUE is NAME=VALUE, in a name or after one.
TEST(PageArguments, EveryRefusedOptionIsRefusedWhateverWayItsEqualsSignIsWritten) {
    const std::string no_files =
        "a page has no files to read or write (keys= takes a key script itself)";
    const std::string fills = "the page fills the browser's window";
    const struct {
        const char* name;
        std::string reason;
    } refused[] = {
        {"headless", "a page always shows its picture"},
        {"trace", "a page has no files to write (trace=- writes the trace on the page)"},
        {"realtime", "a page always runs at the refresh rate"},
        {"expect-output", no_files},
        {"expect-report", no_files},
        {"screen-raw", no_files},
        {"screen-png", no_files},
        {"dump-state", no_files},
        {"dump-palette", no_files},
        {"record", no_files},
        {"gif", no_files},
        {"key-file", no_files},
        {"pad-map", no_files},
        {"scale", fills},
        {"display", fills},
        {"vsync", "a page always draws once an animation frame"},
        {"fullscreen", "a browser goes fullscreen only when asked from the page itself"},
        {"title", "a page has the title it was built with (biosrt_page)"},
        {"pause-on-focus-loss", "a page pauses while its tab is hidden"},
    };
    // The name with its first letter escaped too.
    const auto escaped = [](const std::string& name) {
        constexpr const char* kHex = "0123456789ABCDEF";
        return std::string{'%', kHex[name[0] >> 4], kHex[name[0] & 15]} + name.substr(1);
    };
    for (const auto& option : refused) {
        const std::string name = option.name;
        for (const std::string& spelling :
             {name + "=hello.bmp", name + "%3Dhello.bmp", name + "%3dhello.bmp", name + "%3D%3Dx",
              name + "%3D", escaped(name) + "%3Dx"}) {
            const std::string query = "?frames=10&" + spelling;
            EXPECT_EQ(page_arguments(query).error, "?" + name + ": " + option.reason) << query;
        }
    }
    // The one value a page takes goes on in either spelling; any other is refused.
    EXPECT_EQ(page_arguments("?trace%3D-").arguments, Arguments{"--trace=-"});
    EXPECT_EQ(page_arguments("?trace%3D-%3Dt.txt").error.substr(0, 8), "?trace: ");
    // An escaped '=' after keys carries the key script, as keys= does.
    const PageArguments keys = page_arguments("?keys%3D1+press+d");
    EXPECT_EQ(keys.error, "");
    EXPECT_TRUE(keys.has_key_script);
    EXPECT_EQ(keys.key_script, "1 press d");
    EXPECT_EQ(keys.arguments, Arguments{});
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
        // The script's end, earlier than frames=, ends the run as a headless run's would.
        {"?keys=1+press+d;2+end&frames=9", "--frames=9\n--frames=2\n", "1 press d\n2 end"},
        {"?keys=1+press+d;5+gif+a.gif;9+end", "!?keys: 5 gif a.gif: a page records no GIFs",
         nullptr},
        {"?keys=", "", ""},
        {"?title=x", "!?title: a page has the title it was built with (biosrt_page)", nullptr},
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
