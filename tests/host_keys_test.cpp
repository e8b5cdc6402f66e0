// The window's own keys: which key events the window takes and what for, and that a key's
// release and repeats go where its press went.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/host_keys.hpp"

namespace biosrt {
namespace {

constexpr Set1Key kTab{0x0F, false};
constexpr Set1Key kBackquote{0x29, false};
constexpr Set1Key kEnter{0x1C, false};
constexpr Set1Key kKeypadEnter{0x1C, true};

// The horizontal KeyMap with Tab on button 3.
KeyMap tab_key_map() {
    KeyMap keys = kHorizontalKeyMap;
    keys[10] = 0x0F;
    keys[22] = 0x8F;
    return keys;
}

TEST(HostKeysTest, EachKeyOfTheWindowAndItsRelease) {
    const struct {
        Set1Key key;
        bool alt;
        HostAction press;
        HostAction release;
    } cases[] = {
        {{0x3F, false}, false, HostAction::reload, HostAction::none},        // F5
        {{0x40, false}, false, HostAction::capture, HostAction::none},       // F6
        {{0x41, false}, false, HostAction::state_viewer, HostAction::none},  // F7
        {{0x42, false}, false, HostAction::state_dump, HostAction::none},    // F8
        {{0x43, false}, false, HostAction::pause, HostAction::none},         // F9
        {{0x44, false}, false, HostAction::step, HostAction::none},          // F10
        {{0x57, false}, false, HostAction::fullscreen, HostAction::none},    // F11
        {{0x58, false}, false, HostAction::screenshot, HostAction::none},    // F12
        {kEnter, true, HostAction::fullscreen, HostAction::none},
        {kKeypadEnter, true, HostAction::fullscreen, HostAction::none},
        {kTab, false, HostAction::fast_forward_on, HostAction::fast_forward_off},
        {kEnter, false, HostAction::deliver, HostAction::deliver},
        {kBackquote, false, HostAction::deliver, HostAction::deliver},
        {{0x12, false}, true, HostAction::deliver, HostAction::deliver},   // Alt+E
        {{0x3B, false}, false, HostAction::deliver, HostAction::deliver},  // F1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "make " << int{c.key.make} << " alt " << c.alt);
        HostKeys keys;
        EXPECT_EQ(keys.on_key(c.key, KeyAction::press, c.alt, kHorizontalKeyMap), c.press);
        const HostAction repeat = c.press == HostAction::deliver ? c.press : HostAction::none;
        EXPECT_EQ(keys.on_key(c.key, KeyAction::repeat, c.alt, kHorizontalKeyMap), repeat);
        // Alt let go first: the release still belongs where the press went.
        EXPECT_EQ(keys.on_key(c.key, KeyAction::release, false, kHorizontalKeyMap), c.release);
    }
}

TEST(HostKeysTest, TabGoesToTheProgramWhileItsKeyMapUsesTabAndBackquoteFastForwards) {
    const KeyMap with_tab = tab_key_map();
    EXPECT_EQ(HostKeys::fast_forward_key(kHorizontalKeyMap), kTab);
    EXPECT_EQ(HostKeys::fast_forward_key(with_tab), kBackquote);
    HostKeys keys;
    EXPECT_EQ(keys.on_key(kTab, KeyAction::press, false, with_tab), HostAction::deliver);
    EXPECT_EQ(keys.on_key(kBackquote, KeyAction::press, false, with_tab),
              HostAction::fast_forward_on);
    // The program changes its KeyMap while both are held: each release goes with its press.
    EXPECT_EQ(keys.on_key(kTab, KeyAction::release, false, kHorizontalKeyMap), HostAction::deliver);
    EXPECT_EQ(keys.on_key(kBackquote, KeyAction::release, false, kHorizontalKeyMap),
              HostAction::fast_forward_off);
}

TEST(HostKeysTest, HelpNamesEachKeyByItsPressesInTheTablesOrder) {
    std::vector<std::string> labels;
    for (const WindowKey& key : window_keys()) {
        labels.push_back(window_key_label(key));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"F5", "F6", "F7", "F8", "F11, Alt+Enter", "F9",
                                                "F10", "F12", "Tab held"}));
}

TEST(HostKeysTest, ATabAfterTheKeyMapsEndMarkIsNotUsed) {
    // The hook's search ends at a 00h, so a Tab behind one presses nothing.
    KeyMap keys = tab_key_map();
    keys[3] = 0x00;
    EXPECT_EQ(HostKeys::fast_forward_key(keys), kTab);
}

}  // namespace
}  // namespace biosrt
