// Remapped keys: key names, "FROM = TO" lines and their errors, and the one-step translation
// that lets two keys swap.
#include <gtest/gtest.h>

#include "input/key_remap.hpp"

namespace biosrt {
namespace {

constexpr Set1Key kW{0x11, false};
constexpr Set1Key kE{0x12, false};

// Names give a code and an extended flag: "up" sets the flag, while a hex name such as "0x1e"
// leaves it false. The refused names include "0x00" and two values with bit 7 set, 0x9E and 0xE0.
TEST(KeyRemapTest, KeysAreNamedAsInKeyScripts) {
    EXPECT_EQ(named_set1_key("e"), kE);
    EXPECT_EQ(named_set1_key("space"), (Set1Key{0x39, false}));
    EXPECT_EQ(named_set1_key("up"), (Set1Key{0x48, true}));
    EXPECT_EQ(named_set1_key("0x1e"), (Set1Key{0x1E, false}));
    for (const char* bad : {"", "ee", "0x00", "0x9E", "0xE0", "shift"}) {
        EXPECT_FALSE(named_set1_key(bad).has_value()) << bad;
    }
}

TEST(KeyRemapTest, AKeyFileSwapsKeysInOneStep) {
    const KeyFileResult parsed = parse_key_file(
        "# swap W and E, and put the up arrow on I\n"
        "\n"
        "w = e\n"
        "  e=w   # no blanks needed\n"
        "i = up\r\n");
    ASSERT_EQ(parsed.error, "");
    // Both directions hold at once because a key is looked up a single time. If the result were
    // looked up again, W would become E and then W, and the swap would vanish.
    EXPECT_EQ(parsed.remap.translate(kW), kE);
    EXPECT_EQ(parsed.remap.translate(kE), kW);
    EXPECT_EQ(parsed.remap.translate({0x17, false}), (Set1Key{0x48, true}));
    EXPECT_EQ(parsed.remap.translate({0x48, true}), (Set1Key{0x48, true}));
    EXPECT_EQ(parsed.remap.translate({0x48, false}), (Set1Key{0x48, false}));  // keypad 8
}

TEST(KeyRemapTest, ErrorsNameTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"w e\n", "1: expected \"FROM = TO\""},
        {"w = e = r\n", "1: expected \"FROM = TO\""},
        {"= e\n", "1: expected \"FROM = TO\""},
        {"# fine\nw = q2\n", "2: unknown key \"q2\""},
        {"jump = e\n", "1: unknown key \"jump\""},
        {"w = e\nr = t\nw = r\n", "3: key \"w\" is mapped a second time"},
    };
    for (const auto& c : cases) {
        const KeyFileResult parsed = parse_key_file(c.text);
        EXPECT_EQ(parsed.error, c.error) << c.text;
        EXPECT_EQ(parsed.remap.translate(kW), kW) << "a bad file maps nothing";
    }
}

TEST(KeyRemapTest, ALaterAssignmentReplacesAnEarlierOne) {
    KeyRemap remap;
    // An empty string means success. Unlike a key file, where a second line for W is an error,
    // repeated calls to assign overwrite.
    EXPECT_EQ(remap.assign(*parse_assignment("w=e")), "");
    EXPECT_EQ(remap.assign(*parse_assignment(" w = space ")), "");
    EXPECT_EQ(remap.translate(kW), (Set1Key{0x39, false}));
    EXPECT_EQ(remap.assign({0, "w", "nope"}), "unknown key \"nope\"");
    EXPECT_FALSE(parse_assignment("w").has_value());
    EXPECT_FALSE(parse_assignment("w=").has_value());
}

}  // namespace
}  // namespace biosrt
