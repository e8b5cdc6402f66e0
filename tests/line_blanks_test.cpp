// The blanks of a line: C's isspace in the "C" locale, taken alike by key scripts, key files
// and --map-key.
#include "input/line_blanks.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/key_script.hpp"
#include "input/assignment_lines.hpp"
#include "input/key_remap.hpp"

namespace biosrt {
namespace {

TEST(LineBlanksTest, AreWhatIsspaceTakesInTheCLocale) {
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(is_blank(static_cast<char>(c)), std::isspace(c) != 0) << "byte " << c;
    }
    EXPECT_EQ(trim_blanks(" \t\v\fw e\r\n"), "w e");
    EXPECT_EQ(trim_blanks("\v\f"), "");
}

TEST(LineBlanksTest, KeyScriptsAndKeyFilesTakeEachBlankAlike) {
    const struct {
        const char* name;
        char blank;
    } cases[] = {
        {"space", ' '},         {"tab", '\t'},       {"line feed", '\n'},
        {"vertical tab", '\v'}, {"form feed", '\f'}, {"carriage return", '\r'},
    };
    constexpr Set1Key kW{0x11, false};
    constexpr Set1Key kE{0x12, false};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string around(2, c.blank);
        // A line feed ends a line before its blanks are trimmed: it parts lines, not words.
        const std::string between = c.blank == '\n' ? " " : around;

        const KeyScriptResult script =
            parse_key_script(around + "1" + between + "press" + between + "e" + around);
        EXPECT_EQ(script.error, "");
        ASSERT_EQ(script.script.size(), 1u);
        EXPECT_EQ(script.script[0].tick, 1u);
        EXPECT_EQ(script.script[0].codes, KeyBytes{0x12});

        const KeyFileResult key_file =
            parse_key_file(around + "w" + between + "=" + between + "e" + around);
        EXPECT_EQ(key_file.error, "");
        EXPECT_EQ(key_file.remap.translate(kW), kE);

        // --map-key's one assignment has no lines to end.
        const auto assignment = parse_assignment(around + "w" + around + "=" + around + "e");
        ASSERT_TRUE(assignment.has_value());
        EXPECT_EQ(assignment->from, "w");
        EXPECT_EQ(assignment->to, "e");
    }
}

}  // namespace
}  // namespace biosrt
