// The keyboard hook and button mapping over whole frame ticks: both default KeyMaps, a
// client's map, E0 prefixes, auto-repeat, the hand-on to the BIOS and its key buffer.
#include <gtest/gtest.h>

#include <vector>

#include "headless_fixture.hpp"
#include "param_names.hpp"

namespace biosrt {
namespace {

using testing::HeadlessRun;

struct KeyButton {
    uint8_t make;
    uint16_t button;
};

// Keys that keep their button in both orientations. This vector has to stay above the two tables
// below, because with_common reads it while they are being initialised, and objects in one source
// file are initialised in order of definition.
const std::vector<KeyButton> kCommonKeys = {
    {0x39, BUTTON_1}, {0x1C, BUTTON_2}, {0x36, BUTTON_3}, {0x01, BUTTON_QUIT}};

std::vector<KeyButton> with_common(std::vector<KeyButton> keys) {
    keys.insert(keys.end(), kCommonKeys.begin(), kCommonKeys.end());
    return keys;
}

// E D X S up, right, down, left; the cursor keys the same way.
const std::vector<KeyButton> kHorizontalKeys = with_common({{0x12, BUTTON_A_UP},
                                                            {0x20, BUTTON_A_RIGHT},
                                                            {0x2D, BUTTON_A_DOWN},
                                                            {0x1F, BUTTON_A_LEFT},
                                                            {0x48, BUTTON_B_UP},
                                                            {0x4D, BUTTON_B_RIGHT},
                                                            {0x50, BUTTON_B_DOWN},
                                                            {0x4B, BUTTON_B_LEFT}});

// Turned by a quarter: up on the key that points left, right on the one that points up.
const std::vector<KeyButton> kVerticalKeys = with_common({{0x4B, BUTTON_A_UP},
                                                          {0x48, BUTTON_A_RIGHT},
                                                          {0x4D, BUTTON_A_DOWN},
                                                          {0x50, BUTTON_A_LEFT},
                                                          {0x1F, BUTTON_B_UP},
                                                          {0x12, BUTTON_B_RIGHT},
                                                          {0x20, BUTTON_B_DOWN},
                                                          {0x2D, BUTTON_B_LEFT}});

// Where the map under test comes from: the one in place at the start, the one that comes with
// output layout 1, or codes handed over as a client would. The last two are held to the same table
// of keys.
enum class MapSource { kStart, kVerticalLayout, kClientCodes };

struct MapCase {
    const char* name;
    MapSource source;
    const std::vector<KeyButton>* keys;
};

class KeyMapTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(KeyMapTest, EachKeyPressesAndReleasesItsButton) {
    const std::vector<KeyButton>& keys = *GetParam().keys;
    KeyScript script;
    // Each key takes two ticks: key 0 is pressed at tick 1 and released at 2, key 1 at 3 and 4. No
    // two keys overlap, so each word shows a single button.
    for (uint32_t k = 0; k < keys.size(); ++k) {
        script.push_back({2 * k + 1, {keys[k].make}});
        script.push_back({2 * k + 2, {static_cast<uint8_t>(keys[k].make | 0x80)}});
    }
    HeadlessRun run(script);
    Runtime& rt = run.runtime;
    // Esc is one of the keys here, and its tick has to return BUTTON_QUIT and let the run go on to
    // the release. ZeroCodeTest leaves the flags alone, and there Esc ends the run.
    rt.keyboard.runtime_flags = 2;
    if (GetParam().source == MapSource::kVerticalLayout) {
        set_output_layout(rt.screen_output, rt.keyboard, run.pc.screen, 1, nullptr);
    } else if (GetParam().source == MapSource::kClientCodes) {
        rt.keyboard.set_key_map(kVerticalKeyMap.data());
    }
    // Follows the order in which the script was built, two ticks for each key; a skipped tick
    // would shift all later checks.
    for (const KeyButton& key : keys) {
        EXPECT_EQ(run.tick(), key.button) << "make " << int{key.make};
        EXPECT_EQ(run.tick(), 0) << "break " << int{key.make | 0x80};
    }
}

INSTANTIATE_TEST_SUITE_P(
    Maps, KeyMapTest,
    ::testing::Values(MapCase{"Horizontal", MapSource::kStart, &kHorizontalKeys},
                      MapCase{"Vertical", MapSource::kVerticalLayout, &kVerticalKeys},
                      MapCase{"ClientVerticalCodes", MapSource::kClientCodes, &kVerticalKeys}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyboardTest, HeldKeysCombineAndShowFromTheTickTheyAreHeldAt) {
    // E is 0x0010 and the cursor key 0x0100, so both held give 0x0110. Releasing E clears its own
    // bit and leaves 0x0100.
    HeadlessRun run(KeyScript{{1, {0x12}}, {2, {0x48}}, {3, {0x92}}, {4, {0xC8}}});
    EXPECT_EQ(run.tick(), 0x0010);
    EXPECT_EQ(run.tick(), 0x0110);
    EXPECT_EQ(run.tick(), 0x0100);
    EXPECT_EQ(run.tick(), 0x0000);
}

TEST(KeyboardTest, PressAndReleaseBetweenTwoTicksNeverShows) {
    // Both bytes arrive before the tick takes its word, so the button is already up again. The
    // last scan code still shows that the hook saw them.
    HeadlessRun run(KeyScript{{1, {0x12, 0x92}}});
    EXPECT_EQ(run.tick(), 0);
    EXPECT_EQ(run.runtime.keyboard.get_last_scan_code(), 0x92);
}

TEST(KeyboardTest, AutoRepeatChangesNothing) {
    // Four makes but one break: a repeated make sets a bit that is already set. Were presses
    // counted, the single break at tick 4 would not release the button.
    HeadlessRun run(KeyScript{{1, {0x20}}, {2, {0x20, 0x20}}, {3, {0x20}}, {4, {0xA0}}});
    EXPECT_EQ(run.tick(), BUTTON_A_RIGHT);
    EXPECT_EQ(run.tick(), BUTTON_A_RIGHT);
    EXPECT_EQ(run.tick(), BUTTON_A_RIGHT);
    EXPECT_EQ(run.tick(), 0);
}

TEST(KeyboardTest, GreyCursorKeysPressTheSameButtonsAsTheKeypad) {
    // The E0 byte selects no button and does not change how the next byte is read, so E0 48 acts
    // like 48. The lone E0 at tick 3 comes after E0 4D, to show it as the last scan code while the
    // button stays held.
    HeadlessRun run(
        KeyScript{{1, {0xE0, 0x48}}, {2, {0xE0, 0xC8}}, {3, {0xE0, 0x4D}}, {3, {0xE0}}});
    const Keyboard& keyboard = run.runtime.keyboard;
    EXPECT_EQ(run.tick(), BUTTON_B_UP);
    EXPECT_EQ(keyboard.get_last_scan_code(), 0x48);
    EXPECT_EQ(run.tick(), 0);
    EXPECT_EQ(run.tick(), BUTTON_B_RIGHT);
    EXPECT_EQ(keyboard.get_last_scan_code(), 0xE0) << "the prefix is a scan code of its own";
}

TEST(KeyboardTest, LastScanCodeFollowsEveryByteMappedOrNot) {
    // Esc goes down and up before tick 1, so no quit shows in the word. 0x1E belongs to no button
    // but is still recorded.
    HeadlessRun run(KeyScript{{1, {0x01, 0x81}}, {2, {0x1E}}});
    run.runtime.keyboard.runtime_flags = 2;
    EXPECT_EQ(run.tick(), 0);
    EXPECT_EQ(run.runtime.keyboard.get_last_scan_code(), 0x81);
    EXPECT_EQ(run.tick(), 0) << "A is in no map";
    EXPECT_EQ(run.runtime.keyboard.get_last_scan_code(), 0x1E);
}

TEST(KeyboardTest, ClientCodeLosesBitSevenForMakeAndGainsItForBreak) {
    HeadlessRun run(KeyScript{{1, {0x15}}, {2, {0x95}}});
    uint8_t codes[11];
    std::copy_n(kHorizontalKeyMap.begin(), 11, codes);
    codes[10] = 0x95;  // BUTTON_3 on Y
    run.runtime.keyboard.set_key_map(codes);
    // 0x95 without bit 7 is 0x15, the make code, and with it 0x95, the break code. In the active
    // map the break code stands 12 places after its make code, here at 22 for client code 10.
    EXPECT_EQ(run.runtime.keyboard.active_key_map()[10], 0x15);
    EXPECT_EQ(run.runtime.keyboard.active_key_map()[22], 0x95);
    EXPECT_EQ(run.tick(), BUTTON_3);
    EXPECT_EQ(run.tick(), 0);
}

TEST(KeyboardTest, NoTableLeavesTheActiveMap) {
    HeadlessRun run;
    run.runtime.keyboard.set_key_map(kVerticalKeyMap.data());
    run.runtime.keyboard.set_key_map(nullptr);
    // A null table is ignored and does not bring back the starting map. Comparing the whole map
    // also shows that the break codes derived from the client's codes match those of the built-in
    // one.
    EXPECT_EQ(run.runtime.keyboard.active_key_map(), kVerticalKeyMap);
}

struct ZeroCodeCase {
    uint8_t code;
    std::size_t position;  // 0-10: the client code that is 00h or 80h
};

std::ostream& operator<<(std::ostream& os, const ZeroCodeCase& c) {
    // Printed counting from 1, while the test name below uses the position from 0.
    return os << "code " << int{c.code} << " at " << c.position + 1;
}

class ZeroCodeTest : public ::testing::TestWithParam<ZeroCodeCase> {};

TEST_P(ZeroCodeTest, MatchesNoKeyAndTheOthersStillWork) {
    const ZeroCodeCase& c = GetParam();
    uint8_t codes[11];
    std::copy_n(kHorizontalKeyMap.begin(), 11, codes);
    codes[c.position] = c.code;
    // Every other client key pressed and released; then 00h and 80h themselves; then Esc.
    KeyScript script;
    // Ten other keys take ticks 1 to 20, the bytes 00h and 80h take 21 and 22, and Esc has tick
    // 23. Esc comes last because it ends the run.
    uint32_t tick = 1;
    for (std::size_t i = 0; i < 11; ++i) {
        if (i != c.position) {
            script.push_back({tick++, {codes[i]}});
            script.push_back({tick++, {static_cast<uint8_t>(codes[i] | 0x80)}});
        }
    }
    script.push_back({tick++, {0x00}});
    script.push_back({tick++, {0x80}});
    script.push_back({tick, {0x01}});
    HeadlessRun run(std::move(script));
    run.runtime.keyboard.set_key_map(codes);
    for (std::size_t i = 0; i < 11; ++i) {
        if (i == c.position) {
            continue;
        }
        const uint8_t make = codes[i];
        // Looked up by make code, so the test does not depend on the client codes standing in the
        // same order as kHorizontalKeys.
        const auto key = std::find_if(kHorizontalKeys.begin(), kHorizontalKeys.end(),
                                      [make](const KeyButton& k) { return k.make == make; });
        ASSERT_NE(key, kHorizontalKeys.end());
        EXPECT_EQ(run.tick(), key->button) << "make code " << int{make};
        EXPECT_EQ(run.tick(), 0) << "break code of " << int{make};
    }
    EXPECT_EQ(run.tick(), 0) << "00h presses nothing";
    EXPECT_EQ(run.tick(), 0) << "80h releases nothing";
    // run_ticks gives a value when the program has ended within those ticks, which here is the Esc
    // press.
    EXPECT_TRUE(run.run_ticks(1).has_value()) << "Esc still quits";
}

INSTANTIATE_TEST_SUITE_P(ZeroAndEighty, ZeroCodeTest,
                         ::testing::Values(ZeroCodeCase{0x00, 2}, ZeroCodeCase{0x80, 2},
                                           ZeroCodeCase{0x00, 10}, ZeroCodeCase{0x80, 10},
                                           ZeroCodeCase{0x00, 0}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return testing::case_name("Code", testing::hex(c.code), "Position",
                                                       c.position);
                         });

struct HandOnCase {
    uint8_t flags;
    bool typed;
};

std::ostream& operator<<(std::ostream& os, const HandOnCase& p) {
    return os << "RuntimeFlags " << int{p.flags};
}

class HandOnTest : public ::testing::TestWithParam<HandOnCase> {};

TEST_P(HandOnTest, BiosGetsTheCodesUnlessFlagsAreZeroAndLosesOneKeyPerTick) {
    // A, B and C typed while E is held.
    HeadlessRun run(
        KeyScript{{1, {0x12}}, {1, {0x1E, 0x9E}}, {1, {0x30, 0xB0}}, {1, {0x2E, 0xAE}}});
    run.runtime.keyboard.runtime_flags = GetParam().flags;
    EXPECT_EQ(run.tick(), BUTTON_A_UP) << "the buttons work with any flags";
    // With flags 0 the buffer stays empty although the same bytes came in, so there is nothing
    // left to drain.
    if (!GetParam().typed) {
        EXPECT_FALSE(run.pc.key_waiting()) << "the BIOS got 00h for every code";
        return;
    }
    // E, A, B and C reached the buffer; the tick took E out.
    EXPECT_TRUE(run.pc.key_waiting());
    run.tick();
    EXPECT_TRUE(run.pc.key_waiting());
    run.tick();
    // Three ticks have removed E, A and B. The word holds the scan code 0x2E in its high byte and
    // the character 0x63, a small c, in its low byte.
    EXPECT_EQ(run.pc.take_key(), 0x2E63) << "oldest first: c is left";
    EXPECT_FALSE(run.pc.key_waiting());
}

INSTANTIATE_TEST_SUITE_P(RuntimeFlags, HandOnTest,
                         ::testing::Values(HandOnCase{0, false}, HandOnCase{1, true},
                                           HandOnCase{2, true}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return testing::case_name("Flags", c.flags);
                         });

TEST(KeyboardTest, InstallClearsTheLiveKeyWordAndStopUnhooks) {
    HeadlessRun run(KeyScript{{1, {0x39}}, {2, {0x1C}}});
    Runtime& rt = run.runtime;
    EXPECT_EQ(run.tick(), BUTTON_1);
    stop_runtime(rt);
    // Space was not released, so its bit stays in the live word with the hook gone. Enter, pressed
    // at tick 2, adds nothing.
    EXPECT_EQ(run.tick(), BUTTON_1) << "Enter no longer reaches the hook";
    start_runtime(rt);
    // Starting again clears the word at once, before a tick. No release of space is scripted, so
    // without this BUTTON_1 would stay held.
    EXPECT_EQ(rt.keyboard.live_key_word(), 0);
    EXPECT_EQ(run.tick(), 0);
}

}  // namespace
}  // namespace biosrt
