// Key scripts: every key name and the bytes it sends, comments and blank lines, the order of
// events, and the errors with their line numbers.
#include <gtest/gtest.h>

#include "app/key_script.hpp"

namespace biosrt {
namespace {

using Codes = std::vector<uint8_t>;

struct NamedKeyCase {
    const char* key;
    Codes press;
    Codes release;
};

TEST(KeyScriptTest, EveryKeyNameSendsItsSet1Bytes) {
    const NamedKeyCase cases[] = {
        {"esc", {0x01}, {0x81}},
        {"space", {0x39}, {0xB9}},
        {"enter", {0x1C}, {0x9C}},
        {"rshift", {0x36}, {0xB6}},
        {"lshift", {0x2A}, {0xAA}},
        {"up", {0xE0, 0x48}, {0xE0, 0xC8}},
        {"down", {0xE0, 0x50}, {0xE0, 0xD0}},
        {"left", {0xE0, 0x4B}, {0xE0, 0xCB}},
        {"right", {0xE0, 0x4D}, {0xE0, 0xCD}},
        {"a", {0x1E}, {0x9E}},
        {"d", {0x20}, {0xA0}},
        {"e", {0x12}, {0x92}},
        {"s", {0x1F}, {0x9F}},
        {"x", {0x2D}, {0xAD}},
        {"z", {0x2C}, {0xAC}},
        {"0", {0x0B}, {0x8B}},
        {"1", {0x02}, {0x82}},
        {"9", {0x0A}, {0x8A}},
        {"0x1f", {0x1F}, {0x9F}},
        {"0XE0", {0xE0}, {0xE0}},
        {"0x9C", {0x9C}, {0x9C}},
        {"0x00", {0x00}, {0x80}},
    };
    for (const NamedKeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(key_event_codes(c.key, true), c.press);
        EXPECT_EQ(key_event_codes(c.key, false), c.release);
    }
    for (const char* unknown : {"", "f1", "0x", "0x1", "0x123", "0xG0", "ab"}) {
        EXPECT_FALSE(key_event_codes(unknown, true).has_value()) << '"' << unknown << '"';
    }
}

TEST(KeyScriptTest, CommentsAndBlankLinesAreSkippedAndTicksSortedInFileOrder) {
    const KeyScriptResult parsed = parse_key_script(
        "# walk right, then jump\n"
        "\n"
        "5 press d   # from tick 5\r\n"
        "   \t\n"
        "3 press space\n"
        "5 release space\n"
        "5 press up\n"
        "12 release d");
    ASSERT_EQ(parsed.error, "");
    const KeyScript expected = {
        {3, {0x39}}, {5, {0x20}}, {5, {0xB9}}, {5, {0xE0, 0x48}}, {12, {0xA0}},
    };
    ASSERT_EQ(parsed.script.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(parsed.script[i].tick, expected[i].tick) << "event " << i;
        EXPECT_EQ(parsed.script[i].codes, expected[i].codes) << "event " << i;
    }
    EXPECT_EQ(parse_key_script("").error, "");
    EXPECT_TRUE(parse_key_script("# nothing\n\n").script.empty());
}

struct BadScript {
    const char* text;
    const char* error;
};

TEST(KeyScriptTest, ErrorsNameTheLineAndTheProblem) {
    const BadScript cases[] = {
        {"1 press d\n\n# c\n0 press d\n", "4: tick \"0\" is not a whole number of 1 or more"},
        {"-1 press d", "1: tick \"-1\" is not a whole number of 1 or more"},
        {"+2 press d", "1: tick \"+2\" is not a whole number of 1 or more"},
        {"2x press d", "1: tick \"2x\" is not a whole number of 1 or more"},
        {"99999999999999999999 press d",
         "1: tick \"99999999999999999999\" is not a whole number of 1 or more"},
        {"1 press d\n2 hold d", "2: \"hold\" is neither press nor release"},
        {"1 press", "1: expected \"TICK press|release KEY\""},
        {"1", "1: expected \"TICK press|release KEY\""},
        {"1 press d e", "1: expected \"TICK press|release KEY\""},
        {"\n\n1 press f1",
         "3: unknown key \"f1\" (esc, space, enter, rshift, lshift, up, down, left, right, "
         "a-z, 0-9 or 0xNN)"},
    };
    for (const BadScript& c : cases) {
        const KeyScriptResult parsed = parse_key_script(c.text);
        EXPECT_EQ(parsed.error, c.error) << c.text;
        EXPECT_TRUE(parsed.script.empty()) << c.text;
    }
}

}  // namespace
}  // namespace biosrt
