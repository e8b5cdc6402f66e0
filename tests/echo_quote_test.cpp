// Echoed input in error lines: quoted, control characters escaped, cut at 60 characters.
#include <gtest/gtest.h>

#include <string>

#include "os/echo_quote.hpp"

namespace biosrt {
namespace {

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

struct EchoCase {
    std::string input;
    std::string shown;
};

TEST(EchoQuoteTest, ControlCharactersAreEscapedAndLongInputCut) {
    const std::string sixty(60, 'x');
    const EchoCase cases[] = {
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"two\nlines\r\tand\x1b[2J", "\"two\\nlines\\r\\tand\\x1B[2J\""},
        {std::string("nul\0here\x7f", 9), "\"nul\\x00here\\x7F\""},
        {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
        {sixty, '"' + sixty + '"'},
        {sixty + "y", '"' + sixty + "\"..."},
        {std::string(10'000'000, 'k'), '"' + std::string(60, 'k') + "\"..."},
        // An escape or a UTF-8 character is kept whole or left out whole.
        {std::string(58, 'x') + "\n", '"' + std::string(58, 'x') + "\\n\""},
        {std::string(59, 'x') + "\n", '"' + std::string(59, 'x') + "\"..."},
        {std::string(60, 'x') + "\xC3\xA9", '"' + std::string(60, 'x') + "\"..."},
        // A UTF-8 character counts as one; bytes of no printable character are escaped.
        {std::string(59, 'x') + "\xC3\xA9", '"' + std::string(59, 'x') + "\xC3\xA9\""},
        {repeated("\xE2\x82\xAC", 61), '"' + repeated("\xE2\x82\xAC", 60) + "\"..."},
        {"\xFF\xC3(\xE2\x82", "\"\\xFF\\xC3(\\xE2\\x82\""},
        {"\xC2\x9B"
         "2J\xC2\xA0",
         "\"\\xC2\\x9B"
         "2J\xC2\xA0\""},
        {"\x9B"
         "2J",
         "\"\\x9B"
         "2J\""},
    };
    for (const EchoCase& c : cases) {
        EXPECT_EQ(echo_quote(c.input), c.shown) << c.input.substr(0, 70);
    }
}

TEST(EchoQuoteTest, AReportedPathIsEscapedButKeptWhole) {
    // A folder name that would forge a second line of the report.
    const std::string folder = std::string(70, 'd') + "/x\n\x1b[31mbiosrt-demo: fake";
    EXPECT_EQ(path_quote(folder),
              "\"" + std::string(70, 'd') + "/x\\n\\x1B[31mbiosrt-demo: fake\"");
}

}  // namespace
}  // namespace biosrt
