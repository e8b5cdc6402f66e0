// Key scripts: every key name and the bytes it sends, comments and blank lines, the order of
// events, an expect's rectangles left out, the bounds on lines and events, and the errors with
// their line numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/key_script.hpp"

namespace biosrt {
namespace {

using Codes = KeyBytes;

// A key name with the bytes expected for its press and for its release; an extended key has two
// bytes in each.
struct NamedKeyCase {
    const char* key;
    Codes press;
    Codes release;
};

// A release sets bit 7 of the key's code and leaves the prefix alone: "up" goes from E0 48 to E0
// C8. A raw byte follows the same rule, so 0x1f releases as 9F and 0x00 as 80. One that already
// has bit 7 set, such as 0x9C or 0xE0, sends the same byte for press and release.
TEST(KeyScriptTest, EveryKeyNameSendsItsSet1Bytes) {
    const NamedKeyCase cases[] = {
        {"esc", {0x01}, {0x81}},
        {"space", {0x39}, {0xB9}},
        {"enter", {0x1C}, {0x9C}},
        {"tab", {0x0F}, {0x8F}},
        {"backspace", {0x0E}, {0x8E}},
        {"rshift", {0x36}, {0xB6}},
        {"lshift", {0x2A}, {0xAA}},
        {"lctrl", {0x1D}, {0x9D}},
        {"rctrl", {0xE0, 0x1D}, {0xE0, 0x9D}},
        {"lalt", {0x38}, {0xB8}},
        {"ralt", {0xE0, 0x38}, {0xE0, 0xB8}},
        {"up", {0xE0, 0x48}, {0xE0, 0xC8}},
        {"down", {0xE0, 0x50}, {0xE0, 0xD0}},
        {"left", {0xE0, 0x4B}, {0xE0, 0xCB}},
        {"right", {0xE0, 0x4D}, {0xE0, 0xCD}},
        {"f1", {0x3B}, {0xBB}},
        {"f10", {0x44}, {0xC4}},
        {"f11", {0x57}, {0xD7}},
        {"f12", {0x58}, {0xD8}},
        {"minus", {0x0C}, {0x8C}},
        {"equals", {0x0D}, {0x8D}},
        {"comma", {0x33}, {0xB3}},
        {"period", {0x34}, {0xB4}},
        {"slash", {0x35}, {0xB5}},
        {"semicolon", {0x27}, {0xA7}},
        {"quote", {0x28}, {0xA8}},
        {"lbracket", {0x1A}, {0x9A}},
        {"rbracket", {0x1B}, {0x9B}},
        {"backslash", {0x2B}, {0xAB}},
        {"backquote", {0x29}, {0xA9}},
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
        // Names are matched without regard to case.
        {"Esc", {0x01}, {0x81}},
        {"RALT", {0xE0, 0x38}, {0xE0, 0xB8}},
        {"F12", {0x58}, {0xD8}},
        {"D", {0x20}, {0xA0}},
    };
    for (const NamedKeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(key_event_codes(c.key, true), c.press);
        EXPECT_EQ(key_event_codes(c.key, false), c.release);
    }
    // These are near misses: function keys outside f1 to f12, modifiers without a side, and raw
    // bytes with no digit, one, three or a wrong one. A raw byte takes exactly two hex digits. The
    // answer is an empty optional, not an empty list of bytes.
    for (const char* unknown : {"", "f0", "f13", "alt", "ctrl", "0x", "0x1", "0x123", "0xG0", "ab",
                                "escape", "\xC3\xA9"}) {
        EXPECT_FALSE(key_event_codes(unknown, true).has_value()) << '"' << unknown << '"';
    }
}

TEST(KeyScriptTest, EveryNameReadsBackAsTheNameOfItsBytes) {
    // What the recorder writes for a code is a name that sends that code again.
    for (int extended = 0; extended < 2; ++extended) {
        // Codes stop below 80h because bit 7 marks a release and is not part of the key.
        for (unsigned make = 0; make < 0x80; ++make) {
            const char* name = key_name(static_cast<uint8_t>(make), extended != 0);
            // A code without a name is not an error; the recorder writes such a code as a raw
            // byte.
            if (name == nullptr) {
                continue;
            }
            SCOPED_TRACE(name);
            // An extended key's name has to bring its prefix along, or the replay would press the
            // unprefixed key with the same code.
            const KeyBytes expected = extended != 0 ? KeyBytes{0xE0, static_cast<uint8_t>(make)}
                                                    : KeyBytes{static_cast<uint8_t>(make)};
            EXPECT_EQ(key_event_codes(name, true), expected);
        }
    }
    // The loop skips codes without names, so it would pass even if key_name() knew none. These
    // fixed pairs rule that out.
    EXPECT_STREQ(key_name(0x3B, false), "f1");
    EXPECT_STREQ(key_name(0x38, true), "ralt");
    EXPECT_EQ(key_name(0x35, true), nullptr) << "the keypad's slash has no name";
}

// Sorting by tick must keep file order within a tick. The press at tick 3 moves ahead of the first
// line, while the three events of tick 5 stay as d, space, up; swapping them could change what the
// program sees. The text also covers a CR before the line end, a line of blanks and a last line
// without a line end.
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
    // The loop below indexes both lists, so a different size has to stop the test here.
    ASSERT_EQ(parsed.script.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(parsed.script[i].tick, expected[i].tick) << "event " << i;
        EXPECT_EQ(parsed.script[i].codes, expected[i].codes) << "event " << i;
    }
    // A script without events is valid: neither empty text nor comments alone are an error.
    EXPECT_EQ(parse_key_script("").error, "");
    EXPECT_TRUE(parse_key_script("# nothing\n\n").script.empty());
    // The largest tick is 2^32 - 1, and it has to come through the parser and the event's storage
    // unchanged.
    EXPECT_EQ(parse_key_script("4294967295 press d").script.at(0).tick, 4294967295u);
}

// Where the pieces are cut must not matter. Sizes 1 to 7 split words, numbers and the CR LF pair,
// so the parser has to carry an unfinished line from one add() to the next. The text has no final
// line end, which leaves its last line for finish() to read.
TEST(KeyScriptTest, PiecesOfAnySizeReadAsTheWholeText) {
    const std::string text = "1 press d\n\n2 release d # c\n3 press up\r\n4 release up";
    const KeyScriptResult whole = parse_key_script(text);
    ASSERT_EQ(whole.script.size(), 4u);
    for (std::size_t piece = 1; piece <= 7; ++piece) {
        KeyScriptParser parser;
        for (std::size_t at = 0; at < text.size(); at += piece) {
            // add() returns true as long as no fault has been found. The last piece may be shorter
            // than the others, since substr() stops at the end of the text.
            ASSERT_TRUE(parser.add(std::string_view(text).substr(at, piece)));
        }
        const KeyScriptResult parsed = parser.finish();
        ASSERT_EQ(parsed.error, "") << piece;
        ASSERT_EQ(parsed.script.size(), whole.script.size());
        for (std::size_t i = 0; i < whole.script.size(); ++i) {
            EXPECT_EQ(parsed.script[i].tick, whole.script[i].tick);
            EXPECT_EQ(parsed.script[i].codes, whole.script[i].codes);
        }
    }
}

TEST(KeyScriptTest, LinesAndEventsAreBounded) {
    // "1 press d" is 9 characters, so the padding brings the line to exactly kMaxScriptLine, the
    // longest one accepted. The line end does not count; one more blank, as in the next check, is
    // too many.
    const std::string longest = "1 press d" + std::string(kMaxScriptLine - 9, ' ');
    EXPECT_EQ(parse_key_script(longest + "\n2 press e").error, "");
    EXPECT_EQ(parse_key_script("1 press d\n" + longest + " \n").error,
              "2: line longer than 1024 bytes");

    // A stream with no line end at all stops at its first 1,025 bytes, however long it is.
    KeyScriptParser blanks;
    // The first 1000 blanks fit. The second call brings the line to 2000 and fails, and further
    // calls keep failing, so a caller can stop reading at the first false.
    EXPECT_TRUE(blanks.add(std::string(1000, ' ')));
    EXPECT_FALSE(blanks.add(std::string(1000, ' ')));
    EXPECT_FALSE(blanks.add(std::string(1000, ' ')));
    EXPECT_EQ(blanks.finish().error, "1: line longer than 1024 bytes");

    // A long line's first fault decides, whether it comes whole or in a pipe's short reads.
    const std::string nul_then_long =
        "1 snap " + std::string(837, 'n') + '\0' + "n\n" + std::string(300, 'n');
    // The first line is 7 + 837 + 1 + 1 = 846 bytes, within the limit, and its fault is the NUL.
    // The text as a whole is longer than 1024 bytes, so a parser that measured the piece before
    // looking for line ends would report the length when given it all at once.
    for (const std::size_t piece : {nul_then_long.size(), std::size_t{1}, std::size_t{7}}) {
        KeyScriptParser parser;
        for (std::size_t at = 0; at < nul_then_long.size(); at += piece) {
            // The result is left unused on purpose: pieces keep coming after the fault, and
            // finish() must still report the first one.
            parser.add(std::string_view(nul_then_long).substr(at, piece));
        }
        EXPECT_EQ(parser.finish().error, "1: a NUL byte in the line") << piece;
    }
    // Here the NUL is itself the byte that takes the line past its limit, and the length is the
    // fault reported.
    const std::string long_then_nul = std::string(kMaxScriptLine, ' ') + '\0';
    EXPECT_EQ(parse_key_script(long_then_nul).error, "1: line longer than 1024 bytes");

    // The second argument is the largest number of events, and a script that reaches it exactly is
    // accepted.
    EXPECT_EQ(parse_key_script("1 press d\n1 release d\n", 2).error, "");
    const KeyScriptResult over = parse_key_script("1 press d\n# c\n1 release d\n2 press d\n", 2);
    EXPECT_EQ(over.error, "4: more than 2 events, the most a key script may hold");
    // Going over the limit gives no events at all, not the first two.
    EXPECT_TRUE(over.script.empty());
    // This pins the size of an event, which long scripts hold many of; a field that makes it
    // larger fails here.
    EXPECT_EQ(sizeof(ScriptEvent), 8u);
}

// The clock and the key press are kept apart, so seven of the nine lines become tick events. They
// are sorted by tick and keep file order within one: at tick 20 start.png is written by the snap
// before the expect of the same name, and at tick 40 the end comes after the snap.
TEST(KeyScriptTest, TickEventsKeepTheirFileAndTheOrderOfTheirTick) {
    const KeyScriptResult parsed = parse_key_script(
        "1 clock \"2024-02-29 23:59:58.50\"  # a leap day\n"
        "1 press d\n"
        "40 expect shots/walk.png picture\n"
        "20 snap start.png\n"
        "40 snap after.png # then the end\n"
        "40 end\n"
        "20 expect start.png\n"
        "10 gif walk.gif\n"
        "30 gif-stop\n");
    ASSERT_EQ(parsed.error, "");
    ASSERT_TRUE(parsed.clock.has_value());
    EXPECT_EQ(clock_text(*parsed.clock), "2024-02-29 23:59:58.50");
    // The script gives no weekday; the parser derives it from the date.
    EXPECT_EQ(parsed.clock->weekday, 4) << "a Thursday";
    ASSERT_EQ(parsed.script.size(), 1u);
    const struct {
        uint32_t tick;
        TickAction action;
        const char* file;
    } expected[] = {
        {10, TickAction::gif, "walk.gif"},
        {20, TickAction::snap, "start.png"},
        {20, TickAction::expect, "start.png"},
        {30, TickAction::gif_stop, ""},
        {40, TickAction::expect_picture, "shots/walk.png"},
        {40, TickAction::snap, "after.png"},
        {40, TickAction::end, ""},
    };
    ASSERT_EQ(parsed.tick_events.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parsed.tick_events[i].tick, expected[i].tick);
        EXPECT_EQ(parsed.tick_events[i].action, expected[i].action);
        EXPECT_EQ(parsed.tick_events[i].file, expected[i].file);
    }
    // A script without a clock line leaves the clock empty and does not fill in a time.
    EXPECT_FALSE(parse_key_script("5 end").clock.has_value());
}

// Rectangles are X, Y, width and height, and one may touch the screen's far edges: 319,199,1,1 is
// the last pixel. The large ones leave something to compare, which is why they pass: 320 x 199
// leaves the bottom row of the screen, and 143 rows leave the last row of a picture 144 high.
TEST(KeyScriptTest, ExpectsTakeRectanglesToLeaveOutOfTheComparison) {
    using Rects = std::vector<PictureRect>;
    // The last row shows that tabs separate words as blanks do, and that leading zeros are read as
    // decimal, so 007 is 7.
    const struct {
        const char* line;
        TickAction action;
        Rects ignore;
    } cases[] = {
        {"5 expect a.png", TickAction::expect, {}},
        {"5 expect a.png ignore 0,0,40,8", TickAction::expect, {{0, 0, 40, 8}}},
        {"5 expect a.png picture ignore 200,0,24,8 ignore 0,136,224,8 # clock and score",
         TickAction::expect_picture,
         {{200, 0, 24, 8}, {0, 136, 224, 8}}},
        // The screen bounds a rectangle; a picture compares the part of it inside.
        {"5 expect a.png ignore 319,199,1,1", TickAction::expect, {{319, 199, 1, 1}}},
        {"5 expect a.png ignore 0,0,320,199", TickAction::expect, {{0, 0, 320, 199}}},
        {"5 expect a.png picture ignore 0,0,320,143",
         TickAction::expect_picture,
         {{0, 0, 320, 143}}},
        {"5 expect a.png\tignore\t007,0,1,1", TickAction::expect, {{7, 0, 1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const KeyScriptResult parsed = parse_key_script(c.line);
        ASSERT_EQ(parsed.error, "");
        ASSERT_EQ(parsed.tick_events.size(), 1u);
        EXPECT_EQ(parsed.tick_events[0].file, "a.png");
        EXPECT_EQ(parsed.tick_events[0].action, c.action);
        // The rectangles are kept as written and in their order, not clipped to the picture.
        EXPECT_EQ(parsed.tick_events[0].ignore, c.ignore);
    }
}

// The last tick is the largest among the keys, the tick events and the clock, which counts as tick
// 1; a script without events gives 0. An end does not cut the search short: with an end at 70 and
// a gif-stop at 90, the last tick is 90.
TEST(KeyScriptTest, TheLastEventAndTheEndAreFoundAmongEveryKind) {
    const struct {
        const char* text;
        uint64_t last;
        bool end;
    } cases[] = {
        {"", 0, false},
        {"# nothing\n", 0, false},
        {"1 clock \"2024-06-01 12:00\"\n", 1, false},
        {"30 press d\n5 snap a.png\n", 30, false},
        {"3 press d\n50 expect a.png\n9 release d\n", 50, false},
        {"70 end\n1 press d\n90 gif-stop\n", 90, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const KeyScriptResult parsed = parse_key_script(c.text);
        ASSERT_EQ(parsed.error, "");
        EXPECT_EQ(last_event_tick(parsed), c.last);
        EXPECT_EQ(has_end_event(parsed), c.end);
    }
}

TEST(KeyScriptTest, EventsThatAreNotKeysAreBoundedToo) {
    EXPECT_EQ(parse_key_script("1 press d\n2 end\n3 snap a.png\n", 2).error,
              "3: more than 2 events, the most a key script may hold");
    std::string many;
    // The <= makes one line more than the limit. Each event has its own line, so the number of the
    // line at fault is kMaxTickEvents + 1 as well.
    for (std::size_t i = 0; i <= kMaxTickEvents; ++i) {
        many += "1 end\n";
    }
    EXPECT_EQ(parse_key_script(many).error,
              std::to_string(kMaxTickEvents + 1) + ": more than " + std::to_string(kMaxTickEvents) +
                  " events that are not keys, the most a key script may hold");
}

// A script that must fail and its error. The text is a std::string, not a C string, because some
// rows hold NUL bytes and give their length explicitly.
struct BadScript {
    std::string text;
    std::string error;
};

TEST(KeyScriptTest, ErrorsNameTheLineAndTheProblem) {
    // Rows about a bad tick leave this ending out; the loop below adds it.
    const char* const kTickRange = " is not a whole number from 1 to 4294967295";
    const char* const kExpectForm =
        "1: expected \"TICK expect FILE [picture] [ignore X,Y,W,H]...\"";
    // This form and the rectangle's are strings and not pointers, so that a row can join its
    // literal to one with +.
    const std::string kRectForm =
        ": expected X,Y,W,H, a rectangle of 1 x 1 or more within the 320 x 200 screen";
    const char* const kClockForm =
        "1: expected 1 clock \"YYYY-MM-DD HH:MM[:SS[.CC]]\", a time from 1980 to 2099";
    // Rows sit on either side of a bound. Tick 4294967296 is one too large, and the twenty nines
    // overflow 64 bits as well. X 300 with width 21 ends at 321, past 320. Event words are matched
    // by case, unlike key names. A picture is 224 x 144 or 144 x 196, and covering either one
    // entirely is an error: two rectangles 144 wide reach 288 across, past 224, though they leave
    // rows of the taller picture.
    const BadScript cases[] = {
        {"1 press d\n\n# c\n0 press d\n", "4: tick \"0\""},
        {"-1 press d", "1: tick \"-1\""},
        {"+2 press d", "1: tick \"+2\""},
        {"2x press d", "1: tick \"2x\""},
        {"4294967296 press d", "1: tick \"4294967296\""},
        {"99999999999999999999 press d", "1: tick \"99999999999999999999\""},
        {"1 press d\n2 hold d",
         "2: \"hold\" is not an event (press, release, snap, expect, end, clock, gif or gif-stop)"},
        {"1 Press d",
         "1: \"Press\" is not an event (press, release, snap, expect, end, clock, gif or "
         "gif-stop)"},
        {"1 press", "1: expected \"TICK press|release KEY\""},
        {"1", "1: no event (press, release, snap, expect, end, clock, gif or gif-stop)"},
        {"1 # press d", "1: no event (press, release, snap, expect, end, clock, gif or gif-stop)"},
        {"1 press d e", "1: expected \"TICK press|release KEY\""},
        {"\n\n1 press f13", "3: unknown key \"f13\" (--help lists the key names)"},
        // Echoed words come quoted, with control characters escaped and cut short.
        {std::string("1 press a\x1b[31m\x7f", 15),
         "1: unknown key \"a\\x1B[31m\\x7F\" (--help lists the key names)"},
        // A file name would end at a NUL, short of what the line says: no line holds one.
        {std::string("1 press \0", 9), "1: a NUL byte in the line"},
        {std::string("1 snap a.png\0../../b.png", 25), "1: a NUL byte in the line"},
        {std::string("1 press d\n# \0", 14), "2: a NUL byte in the line"},
        {"1 press " + std::string(500, 'k'),
         "1: unknown key \"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk\"... "
         "(--help lists the key names)"},
        {"5 snap", "1: expected \"TICK snap FILE\""},
        {"5 snap a.png b.png", "1: expected \"TICK snap FILE\""},
        {"5 expect", kExpectForm},
        {"5 expect a.png screen", kExpectForm},
        {"5 expect a.png picture x", kExpectForm},
        {"5 expect a.png ignore", kExpectForm},
        {"5 expect a.png ignore 0,0,5,5 picture", kExpectForm},
        {"5 expect a.png ignore 0,0,5,5 0,0,6,6", kExpectForm},
        {"5 expect a.png picture picture", kExpectForm},
        {"5 expect a.png ignore 1,2,3", "1: ignore \"1,2,3\"" + kRectForm},
        {"5 expect a.png ignore 1,2,3,4,5", "1: ignore \"1,2,3,4,5\"" + kRectForm},
        {"5 expect a.png ignore 1,,3,4", "1: ignore \"1,,3,4\"" + kRectForm},
        {"5 expect a.png ignore -1,0,3,4", "1: ignore \"-1,0,3,4\"" + kRectForm},
        {"5 expect a.png ignore 1,2,0,4", "1: ignore \"1,2,0,4\"" + kRectForm},
        {"5 expect a.png ignore 1,2,4,0", "1: ignore \"1,2,4,0\"" + kRectForm},
        {"5 expect a.png ignore 300,0,21,1", "1: ignore \"300,0,21,1\"" + kRectForm},
        {"5 expect a.png picture ignore 0,190,1,11", "1: ignore \"0,190,1,11\"" + kRectForm},
        {"5 expect a.png ignore 99999999999999999999,0,1,1",
         "1: ignore \"99999999999999999999,0,1,1\"" + kRectForm},
        // An expect that compares nothing would pass whatever the program draws.
        {"5 expect a.png ignore 0,0,320,200",
         "1: the ignore rectangles cover the whole 320 x 200 screen: the expect would compare "
         "nothing"},
        {"5 expect a.png ignore 0,0,200,200 ignore 150,0,170,100 ignore 190,90,130,110",
         "1: the ignore rectangles cover the whole 320 x 200 screen: the expect would compare "
         "nothing"},
        {"5 expect a.png picture ignore 0,0,224,144",
         "1: the ignore rectangles cover the whole 224 x 144 picture: the expect would compare "
         "nothing"},
        {"5 expect a.png picture ignore 0,0,144,196",
         "1: the ignore rectangles cover the whole 144 x 196 picture: the expect would compare "
         "nothing"},
        {"5 expect a.png picture ignore 0,0,144,144 ignore 144,0,144,144",
         "1: the ignore rectangles cover the whole 224 x 144 picture: the expect would compare "
         "nothing"},
        {"5 end now", "1: expected \"TICK end\""},
        {"5 gif", "1: expected \"TICK gif FILE\""},
        {"5 gif a.gif b.gif", "1: expected \"TICK gif FILE\""},
        {"5 gif-stop a.gif", "1: expected \"TICK gif-stop\""},
        {"0 end", "1: tick \"0\""},
        // The clock is read once, before the first tick.
        {"2 clock \"2024-06-01 12:00\"",
         "1: a clock event belongs to tick 1, where the run starts"},
        {"1 clock \"2024-06-01 12:00\"\n1 clock \"2024-06-01 12:00\"", "2: a second clock event"},
        {"1 clock 2024-06-01 12:00", kClockForm},
        {"1 clock \"2024-06-01\"", kClockForm},
        {"1 clock \"1979-12-31 23:59\"", kClockForm},
        {"1 clock \"2024-06-01 12:00", kClockForm},
        {"1 clock", kClockForm},
    };
    for (const BadScript& c : cases) {
        // The trace is cut to 40 characters because one row is over 500 long.
        SCOPED_TRACE(c.text.substr(0, 40));
        const KeyScriptResult parsed = parse_key_script(c.text);
        const std::string error = c.error;
        // The quote in the searched text matters: the clock's error mentions tick 1 without quotes
        // and must not get the range added.
        const std::string expected =
            error.find("tick \"") != std::string::npos ? error + kTickRange : error;
        EXPECT_EQ(parsed.error, expected);
        // A failed parse hands back nothing, even when earlier lines were good. The press before
        // "2 hold d" is dropped, and so is the first of two clocks, so a caller that misses the
        // error has no partial script to run.
        EXPECT_TRUE(parsed.script.empty());
        EXPECT_TRUE(parsed.tick_events.empty());
        EXPECT_FALSE(parsed.clock.has_value());
    }
}

}  // namespace
}  // namespace biosrt
