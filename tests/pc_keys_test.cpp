// The PC keyboard's table that every backend reads: one key a usage and a browser code, and
// the codes a browser sends turned into the same set-1 bytes a window sends.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "input/key_names.hpp"
#include "input/pc_keys.hpp"

namespace biosrt {
namespace {

// Inserting into a set reports false for a value already there, which finds duplicates in one
// pass. An empty code marks a key without a browser code; many keys may share it, so it is left
// out of the check. Looking up each usage and code must lead back to the same key.
TEST(PcKeys, UsagesAndBrowserCodesNameOneKeyEach) {
    std::set<unsigned> usages;
    std::set<std::string> codes;
    for (const PcKey& key : pc_keys()) {
        EXPECT_TRUE(usages.insert(key.usage).second) << "usage " << key.usage << " twice";
        if (!key.code.empty()) {
            EXPECT_TRUE(codes.insert(std::string(key.code)).second) << key.code << " twice";
            EXPECT_EQ(set1_key_of_code(key.code), key.key) << key.code;
        }
        EXPECT_EQ(set1_key_of_usage(key.usage), key.key) << key.code;
        EXPECT_NE(key.key.make, 0) << key.code;
    }
}

// In set 1 a release is the press code with bit 7 set: 12h becomes 92h. A repeat sends the press
// code again. The E0h prefix stays unchanged in front and tells ArrowUp (E0h 48h) from Numpad8
// (48h). The lookup minds case, so "keye" finds nothing.
TEST(PcKeys, BrowserCodesSendTheSetOneBytes) {
    struct Case {
        const char* code;
        KeyAction action;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"KeyE", KeyAction::press, {0x12}},
        {"KeyE", KeyAction::release, {0x92}},
        {"KeyE", KeyAction::repeat, {0x12}},
        {"Space", KeyAction::press, {0x39}},
        {"ArrowUp", KeyAction::press, {0xE0, 0x48}},
        {"ArrowUp", KeyAction::release, {0xE0, 0xC8}},
        {"Numpad8", KeyAction::press, {0x48}},
        {"ControlRight", KeyAction::release, {0xE0, 0x9D}},
        {"NumpadEnter", KeyAction::press, {0xE0, 0x1C}},
        {"IntlBackslash", KeyAction::press, {0x56}},
        // Keys a PC keyboard lacks, and names that are no code, send nothing.
        {"F13", KeyAction::press, {}},
        {"", KeyAction::press, {}},
        {"keye", KeyAction::press, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        append_set1_key_codes(set1_key_of_code(c.code), c.action, bytes);
        EXPECT_EQ(bytes, c.bytes) << '"' << c.code << '"';
    }
}

// The one sequence already holds both the presses (1Dh 45h) and the releases (9Dh C5h), so nothing
// is left to send later. The ordinary lookup gives an empty key for Pause, which is why callers
// need append_pause_codes for it.
TEST(PcKeys, PauseSendsItsSequenceOnThePressAlone) {
    std::vector<uint8_t> bytes;
    append_pause_codes(KeyAction::press, bytes);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}));
    bytes.clear();
    append_pause_codes(KeyAction::release, bytes);
    append_pause_codes(KeyAction::repeat, bytes);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(set1_key_of_code(kPauseCode), Set1Key{});
}

// Keys without a script name are passed over. For the others the name lookup must give the same
// press bytes as the table entry; they are copied into a vector so that the two can be compared.
TEST(PcKeys, ScriptNamesComeFromTheSameKeys) {
    for (const PcKey& key : pc_keys()) {
        if (key.name.empty()) {
            continue;
        }
        std::vector<uint8_t> expected;
        append_set1_key_codes(key.key, KeyAction::press, expected);
        const auto named = key_event_codes(key.name, true);
        ASSERT_TRUE(named.has_value()) << key.name;
        EXPECT_EQ(std::vector<uint8_t>(named->begin(), named->end()), expected) << key.name;
    }
}

}  // namespace
}  // namespace biosrt
