// The public header's constants against what the runtime does with them: the key-map order
// of set_key_map, the fixed colours the host colour names stand for, and the version, which
// is the project's.
#include <gtest/gtest.h>

#include <biosrt/biosrt.h>

#include <array>
#include <string>

#include "display/display_state.hpp"
#include "input/keyboard.hpp"

namespace biosrt {
namespace {

// Feeds a Keyboard a key map of distinct codes and checks which button bit the code at a named
// index presses and releases, then compares entries of the default key maps and of the fixed
// colour table with literal values. The parameterized test builds a fresh Keyboard for each slot,
// so no press carries over between cases. The order of calls matters inside it: the map is set
// first, then the code goes in as a press and, with its high bit set, as a release.
struct KeyMapSlot {
    const char* name;
    int index;
    uint16_t button;
};

class KeyMapOrderTest : public ::testing::TestWithParam<KeyMapSlot> {};

TEST_P(KeyMapOrderTest, CodeAtTheNamedIndexPressesTheNamedButton) {
    // Every button on a key of its own (F1 to F11), so only the index decides.
    std::array<uint8_t, KEY_MAP_CODES> codes{};
    for (int i = 0; i < KEY_MAP_CODES; ++i) {
        // Index 4, for example, gets 0x3F. Distinct codes keep one key from standing for two
        // buttons.
        codes[i] = static_cast<uint8_t>(0x3B + i);
    }
    Keyboard keyboard;
    keyboard.set_key_map(codes.data());
    keyboard.intercept(codes[GetParam().index]);
    // Comparing the whole word, not one bit, also catches a code that presses a second button.
    EXPECT_EQ(keyboard.live_key_word(), GetParam().button);
    // A release is the press code with bit 7 set: 0x3B comes back as 0xBB.
    keyboard.intercept(static_cast<uint8_t>(codes[GetParam().index] | 0x80));
    EXPECT_EQ(keyboard.live_key_word(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryButton, KeyMapOrderTest,
                         ::testing::Values(KeyMapSlot{"AUp", KEY_MAP_A_UP, BUTTON_A_UP},
                                           KeyMapSlot{"ADown", KEY_MAP_A_DOWN, BUTTON_A_DOWN},
                                           KeyMapSlot{"ARight", KEY_MAP_A_RIGHT, BUTTON_A_RIGHT},
                                           KeyMapSlot{"ALeft", KEY_MAP_A_LEFT, BUTTON_A_LEFT},
                                           KeyMapSlot{"BUp", KEY_MAP_B_UP, BUTTON_B_UP},
                                           KeyMapSlot{"BDown", KEY_MAP_B_DOWN, BUTTON_B_DOWN},
                                           KeyMapSlot{"BRight", KEY_MAP_B_RIGHT, BUTTON_B_RIGHT},
                                           KeyMapSlot{"BLeft", KEY_MAP_B_LEFT, BUTTON_B_LEFT},
                                           KeyMapSlot{"Button2", KEY_MAP_BUTTON_2, BUTTON_2},
                                           KeyMapSlot{"Button1", KEY_MAP_BUTTON_1, BUTTON_1},
                                           KeyMapSlot{"Button3", KEY_MAP_BUTTON_3, BUTTON_3}),
                         [](const ::testing::TestParamInfo<KeyMapSlot>& info) {
                             // Googletest puts this in the test name, so slot names must be unique
                             // and without spaces.
                             return std::string(info.param.name);
                         });

TEST(PublicHeaderTest, DefaultKeysAreThoseTheCommentsName) {
    // The default horizontal map in KEY_MAP_* order: E X D S, the cursor keys, Enter, Space,
    // Right Shift.
    EXPECT_EQ(kHorizontalKeyMap[KEY_MAP_A_UP], 0x12);
    EXPECT_EQ(kHorizontalKeyMap[KEY_MAP_A_RIGHT], 0x20);
    // Space is button 1 and Enter button 2, though Enter comes first in the table.
    EXPECT_EQ(kHorizontalKeyMap[KEY_MAP_BUTTON_1], 0x39);
    EXPECT_EQ(kHorizontalKeyMap[KEY_MAP_BUTTON_2], 0x1C);
    EXPECT_EQ(kHorizontalKeyMap[KEY_MAP_BUTTON_3], 0x36);
    // The vertical map is turned: A's up is the Left cursor key and B's up is S.
    EXPECT_EQ(kVerticalKeyMap[KEY_MAP_A_UP], 0x4B);
    EXPECT_EQ(kVerticalKeyMap[KEY_MAP_B_UP], 0x1F);
}

// The number is the index into kFixedColours; the colour is the entry expected there.
struct NamedColour {
    int number;
    RgbEntry colour;
};

TEST(PublicHeaderTest, HostColourNamesMatchTheFixedColours) {
    const NamedColour colours[] = {
        {HOST_INDEX_MODE01_BLACK, {0, 0, 0, 0}},
        {HOST_INDEX_MODE01_RED, {56, 0, 0, 0}},
        {HOST_INDEX_MODE01_ORANGE, {56, 24, 0, 0}},
        {HOST_INDEX_MODE01_YELLOW, {56, 56, 0, 0}},
        {HOST_INDEX_MODE01_LIME, {24, 56, 0, 0}},
        {HOST_INDEX_MODE01_GREEN, {0, 56, 0, 0}},
        {HOST_INDEX_MODE01_SPRING_GREEN, {0, 56, 24, 0}},
        {HOST_INDEX_MODE01_CYAN, {0, 56, 56, 0}},
        {HOST_INDEX_MODE01_AZURE, {0, 24, 56, 0}},
        {HOST_INDEX_MODE01_BLUE, {0, 0, 56, 0}},
        {HOST_INDEX_MODE01_VIOLET, {24, 0, 56, 0}},
        {HOST_INDEX_MODE01_MAGENTA, {56, 0, 56, 0}},
        {HOST_INDEX_MODE01_ROSE, {56, 0, 24, 0}},
        {HOST_INDEX_MODE01_DARK_GREY, {16, 16, 16, 0}},
        {HOST_INDEX_MODE01_GREY, {32, 32, 32, 0}},
        {HOST_INDEX_MODE01_WHITE, {56, 56, 56, 0}},
    };
    for (const NamedColour& named : colours) {
        // EXPECT lets the loop go on after a mismatch, so one run lists all the wrong colours.
        EXPECT_EQ(kFixedColours[named.number], named.colour) << "host colour " << named.number;
    }
}

// The project's version is what the package files give; the header must say the same, as
// text and as its number.
TEST(PublicHeaderTest, VersionIsTheProjectsAsTextAndNumber) {
    EXPECT_STREQ(BIOSRT_VERSION, BIOSRT_PROJECT_VERSION);
    EXPECT_EQ(BIOSRT_VERSION_NUMBER, BIOSRT_PROJECT_VERSION_MAJOR * 10000 +
                                         BIOSRT_PROJECT_VERSION_MINOR * 100 +
                                         BIOSRT_PROJECT_VERSION_PATCH);
}

}  // namespace
}  // namespace biosrt
