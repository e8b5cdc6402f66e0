// The set-1 scan codes the windowed backend makes of SDL key events, and the keys it makes of
// characters typed at the terminal.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include <SDL_keyboard.h>

#include "backends/sdl/sdl_scancodes.hpp"
#include "os/terminal_keys.hpp"

namespace biosrt {
namespace {

// One expected translation: the make code without its release bit, and whether the key comes
// behind the E0h prefix. Both halves are compared, as two keys may share a make code and differ
// only in the prefix.
struct KeyCase {
    SDL_Scancode scancode;
    Set1Key key;
};

// Starts from an empty vector, so the result holds just what this one action appended, and a key
// that sends nothing shows as an empty result.
std::vector<uint8_t> codes_of(SDL_Scancode scancode, KeyAction action) {
    std::vector<uint8_t> codes;
    append_set1_codes(scancode, action, codes);
    return codes;
}

TEST(SdlScancodes, DefaultKeyMapKeys) {
    const KeyCase cases[] = {
        {SDL_SCANCODE_SPACE, {0x39, false}},  {SDL_SCANCODE_RETURN, {0x1C, false}},
        {SDL_SCANCODE_RSHIFT, {0x36, false}}, {SDL_SCANCODE_E, {0x12, false}},
        {SDL_SCANCODE_D, {0x20, false}},      {SDL_SCANCODE_X, {0x2D, false}},
        {SDL_SCANCODE_S, {0x1F, false}},      {SDL_SCANCODE_UP, {0x48, true}},
        {SDL_SCANCODE_RIGHT, {0x4D, true}},   {SDL_SCANCODE_DOWN, {0x50, true}},
        {SDL_SCANCODE_LEFT, {0x4B, true}},    {SDL_SCANCODE_ESCAPE, {0x01, false}},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(set1_key(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
    }
}

// Left and right Ctrl both make 0x1D, and both Alts 0x38, so only the prefix flag tells the sides
// apart. The two Shifts have separate make codes instead, 0x2A and 0x36.
TEST(SdlScancodes, ModifiersStayDistinctAndGreyKeysComeBehindE0) {
    const KeyCase cases[] = {
        {SDL_SCANCODE_LSHIFT, {0x2A, false}},
        {SDL_SCANCODE_LCTRL, {0x1D, false}},
        {SDL_SCANCODE_RCTRL, {0x1D, true}},
        {SDL_SCANCODE_LALT, {0x38, false}},
        {SDL_SCANCODE_RALT, {0x38, true}},
        {SDL_SCANCODE_INSERT, {0x52, true}},
        {SDL_SCANCODE_DELETE, {0x53, true}},
        {SDL_SCANCODE_HOME, {0x47, true}},
        {SDL_SCANCODE_END, {0x4F, true}},
        {SDL_SCANCODE_PAGEUP, {0x49, true}},
        {SDL_SCANCODE_PAGEDOWN, {0x51, true}},
        {SDL_SCANCODE_KP_ENTER, {0x1C, true}},
        {SDL_SCANCODE_KP_DIVIDE, {0x35, true}},
        // The keypad's own cursor keys send the same codes without the prefix.
        {SDL_SCANCODE_KP_8, {0x48, false}},
        {SDL_SCANCODE_KP_6, {0x4D, false}},
        {SDL_SCANCODE_KP_2, {0x50, false}},
        {SDL_SCANCODE_KP_4, {0x4B, false}},
        {SDL_SCANCODE_KP_MULTIPLY, {0x37, false}},
        {SDL_SCANCODE_F1, {0x3B, false}},
        {SDL_SCANCODE_F10, {0x44, false}},
        {SDL_SCANCODE_F12, {0x58, false}},
        {SDL_SCANCODE_BACKSPACE, {0x0E, false}},
        {SDL_SCANCODE_TAB, {0x0F, false}},
        {SDL_SCANCODE_GRAVE, {0x29, false}},
        {SDL_SCANCODE_1, {0x02, false}},
        {SDL_SCANCODE_0, {0x0B, false}},
        {SDL_SCANCODE_A, {0x1E, false}},
        {SDL_SCANCODE_Z, {0x2C, false}},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(set1_key(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
    }
}

TEST(SdlScancodes, EveryKeyHasItsOwnMakeCode) {
    // Only the ISO key left of Enter shares its code, with the backslash it replaces.
    std::set<std::pair<uint8_t, bool>> seen;
    // Walks the whole numeric range, including numbers SDL gives no name, so two keys with one
    // code are caught even if no other test lists them.
    for (int i = 0; i < SDL_NUM_SCANCODES; ++i) {
        const auto scancode = static_cast<SDL_Scancode>(i);
        const Set1Key key = set1_key(scancode);
        // A make code of 0 means no key. Without this skip, the second such scancode would count
        // as a duplicate of the first.
        if (key.make == 0 || scancode == SDL_SCANCODE_NONUSHASH) {
            continue;
        }
        // The top bit must stay free, because a release is the make code with 0x80 set: 0x12
        // becomes 0x92.
        EXPECT_LT(key.make, 0x80) << SDL_GetScancodeName(scancode);
        // The prefix is part of the identity: the up arrow {0x48, true} and keypad 8 {0x48, false}
        // may both be inserted, but a second {0x48, true} fails.
        EXPECT_TRUE(seen.insert({key.make, key.extended}).second) << SDL_GetScancodeName(scancode);
    }
    // Keeps the loop from passing emptily: were most keys to map to 0, they would be skipped
    // without a failure.
    EXPECT_GE(seen.size(), 104u);
}

TEST(SdlScancodes, PressRepeatAndRelease) {
    using Codes = std::vector<uint8_t>;
    EXPECT_EQ(codes_of(SDL_SCANCODE_E, KeyAction::press), Codes{0x12});
    EXPECT_EQ(codes_of(SDL_SCANCODE_E, KeyAction::repeat), Codes{0x12});
    EXPECT_EQ(codes_of(SDL_SCANCODE_E, KeyAction::release), Codes{0x92});
    EXPECT_EQ(codes_of(SDL_SCANCODE_ESCAPE, KeyAction::release), Codes{0x81});
    // The prefix goes out unchanged before make and break alike, and only the code behind it gets
    // the top bit: 0x48 | 0x80 = 0xC8. The parentheses keep the macro from splitting the list at
    // its comma.
    EXPECT_EQ(codes_of(SDL_SCANCODE_UP, KeyAction::press), (Codes{0xE0, 0x48}));
    EXPECT_EQ(codes_of(SDL_SCANCODE_UP, KeyAction::repeat), (Codes{0xE0, 0x48}));
    EXPECT_EQ(codes_of(SDL_SCANCODE_UP, KeyAction::release), (Codes{0xE0, 0xC8}));
    EXPECT_EQ(codes_of(SDL_SCANCODE_RCTRL, KeyAction::release), (Codes{0xE0, 0x9D}));
}

TEST(SdlScancodes, PauseSendsItsSequenceOnceAndNothingOnRelease) {
    using Codes = std::vector<uint8_t>;
    // The press already carries its own break codes, 0x9D and 0xC5 for 0x1D and 0x45, which leaves
    // nothing for a release to send.
    EXPECT_EQ(codes_of(SDL_SCANCODE_PAUSE, KeyAction::press),
              (Codes{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}));
    EXPECT_TRUE(codes_of(SDL_SCANCODE_PAUSE, KeyAction::repeat).empty());
    EXPECT_TRUE(codes_of(SDL_SCANCODE_PAUSE, KeyAction::release).empty());
}

TEST(SdlScancodes, KeysAPcLacksSendNothing) {
    EXPECT_TRUE(codes_of(SDL_SCANCODE_UNKNOWN, KeyAction::press).empty());
    EXPECT_TRUE(codes_of(SDL_SCANCODE_F20, KeyAction::press).empty());
    EXPECT_TRUE(codes_of(SDL_SCANCODE_KP_EQUALS, KeyAction::release).empty());
    // One past the last valid scancode: the lookup must answer with the empty key for a number out
    // of range.
    EXPECT_EQ(set1_key(SDL_NUM_SCANCODES), Set1Key{});
}

TEST(SdlScancodes, AKeyPressedAndReleasedWithinOneTickKeepsItsReleaseForTheNext) {
    struct Case {
        const char* name;
        std::vector<uint8_t> codes;
        // How many bytes from the front may go out now; the rest wait, in order. In {0x20, 0x12,
        // 0xA0, 0x92}, 0xA0 releases the 0x20 made in the same batch, so the count stops at 2 and
        // 0x92 waits behind it.
        std::size_t this_tick;
    };
    const Case cases[] = {
        {"nothing", {}, 0},
        {"presses and repeats", {0x12, 0x12, 0x20}, 3},
        {"release of a key pressed before", {0x92, 0x12}, 2},
        {"tap", {0x01, 0x81}, 1},
        {"tap behind another key", {0x20, 0x12, 0xA0, 0x92}, 2},
        {"tap with repeats", {0x12, 0x12, 0x92, 0x20}, 2},
        {"grey tap, its prefix waits too", {0x1F, 0xE0, 0x48, 0xE0, 0xC8}, 3},
        // The same make code behind E0h is another key.
        {"grey key and keypad key", {0xE0, 0x48, 0xC8}, 3},
        {"pause is one sequence", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5, 0x1D}, 7},
        {"pause, then a tap of ctrl", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5, 0x1D, 0x9D}, 7},
        {"lone prefix at the end", {0x12, 0xE0}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bytes_for_one_tick(c.codes), c.this_tick) << c.name;
    }
}

// Shift is dropped, so 'a' and 'A' both give 0x1E. Characters 0 and 3 give Enter, like a newline.
TEST(TerminalKeys, CharactersBecomeTheKeysThatTypeThem) {
    const std::pair<char, uint8_t> cases[] = {
        {'a', 0x1E},  {'A', 0x1E},  {'q', 0x10},  {'m', 0x32}, {'1', 0x02},
        {'!', 0x02},  {'0', 0x0B},  {'=', 0x0D},  {'/', 0x35}, {'?', 0x35},
        {'\\', 0x2B}, {'`', 0x29},  {' ', 0x39},  {27, 0x01},  {'\t', 0x0F},
        {127, 0x0E},  {'\n', 0x1C}, {'\r', 0x1C}, {0, 0x1C},   {3, 0x1C},
    };
    // The character is printed as a number on failure, since control characters such as 27 or 0
    // would be unreadable.
    for (const auto& [character, make] : cases) {
        EXPECT_EQ(make_code_for_character(static_cast<uint8_t>(character)), make)
            << static_cast<int>(character);
    }
}

}  // namespace
}  // namespace biosrt
