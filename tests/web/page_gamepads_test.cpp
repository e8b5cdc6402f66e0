// The browser's standard gamepad mapping as the PadMap's inputs, and the keys a page's pads
// and touch controls press through the KeyMap.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "backends/web/page_gamepads.hpp"

namespace biosrt {
namespace {

// Searches the button names in order; the index found is also the button's input number. A name
// not in the table gives -1, which no list of held inputs contains, so a misspelt name fails its
// case.
int input_named(std::string_view name) {
    for (int button = 0; button < kPadButtons; ++button) {
        if (kPadButtonNames[button] == name) {
            return button;
        }
    }
    return -1;
}

TEST(PageGamepads, StandardButtonsAndAxesAreThePadMapsInputs) {
    struct Case {
        const char* what;
        PagePadState state;
        // In ascending order, because the loop below collects the held inputs from 0 upwards and
        // the vectors are compared element by element.
        std::vector<int> held;
    };
    // Each state is a mask of the browser's buttons, bit n for button n, followed by the four
    // stick axes. The left trigger arrives as button 6 yet counts as an axis input of the PadMap.
    // A deflection of 0.25 holds nothing, while 0.5 does.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"A", {1u << 0, {}}, {input_named("a")}},
        {"start", {1u << 9, {}}, {input_named("start")}},
        {"back", {1u << 8, {}}, {input_named("back")}},
        {"d-pad up and right",
         {1u << 12 | 1u << 15, {}},
         {input_named("dpup"), input_named("dpright")}},
        {"left trigger", {1u << 6, {}}, {pad_axis_input(kPadAxisTriggerLeft, true)}},
        {"guide", {1u << 16, {}}, {input_named("guide")}},
        {"left stick left", {0, {-0.9, 0, 0, 0}}, {pad_axis_input(kPadAxisLeftX, false)}},
        {"right stick down", {0, {0, 0, 0, 0.5}}, {pad_axis_input(kPadAxisRightY, true)}},
        {"sticks inside the dead zone", {0, {0.2, -0.25, 0.1, -0.1}}, {}},
        {"buttons past the standard ones", {1u << 20, {}}, {}},
    };
    for (const Case& c : cases) {
        const auto held = held_inputs(c.state);
        std::vector<int> inputs;
        for (int input = 0; input < kPadInputs; ++input) {
            if (held[input]) {
                inputs.push_back(input);
            }
        }
        EXPECT_EQ(inputs, c.held) << c.what;
    }
}

TEST(PageGamepads, APadPressesTheKeyMapsKeysAndALostPadReleasesThem) {
    PageGamepads pads{PadMap()};
    // An empty slot stands for a pad that is not there.
    std::array<std::optional<PagePadState>, PageGamepads::kPads> seen{};
    std::vector<uint8_t> codes;
    seen[1] = PagePadState{1u << 15, {}};  // d-pad right: group A right, D in the horizontal map
    pads.update(seen, kHorizontalKeyMap, codes);
    EXPECT_EQ(codes, std::vector<uint8_t>{0x20});
    // `update` appends to `codes`, so the list is emptied to see what the next call adds.
    codes.clear();
    pads.update(seen, kHorizontalKeyMap, codes);
    EXPECT_TRUE(codes.empty()) << "a held input presses once";
    seen[1].reset();
    pads.update(seen, kHorizontalKeyMap, codes);
    // A release is the press code with bit 7 set: 0x20 | 0x80 = 0xA0.
    EXPECT_EQ(codes, std::vector<uint8_t>{0xA0});
}

// In each turned case here, whether layout 1, 2 or 3, a direction moves a quarter clockwise before
// its key is looked up: up becomes right, right down, left up. The buttons and quit stay where
// they are.
TEST(PageGamepads, TouchControlsPressTheirButtonsTurnedWithTheLayout) {
    struct Case {
        const char* what;
        TouchControls held;
        int layout;
        const KeyMap& keys;
        uint8_t pressed;
    };
    const Case cases[] = {
        {"button 1 upright", 1u << 9, 0, kHorizontalKeyMap, 0x39},
        {"group A up upright", 1u << 0, 0, kHorizontalKeyMap, 0x12},
        {"group A up turned: right, the up arrow", 1u << 0, 1, kVerticalKeyMap, 0x48},
        {"group A right turned: down, the right arrow", 1u << 2, 3, kVerticalKeyMap, 0x4D},
        {"group B left turned: up", 1u << 7, 2, kVerticalKeyMap, 0x1F},
        {"button 3 turned", 1u << 10, 1, kVerticalKeyMap, 0x36},
        {"quit turned", 1u << 11, 1, kVerticalKeyMap, 0x01},
    };
    for (const Case& c : cases) {
        // New for each case, so that no control held in one case carries over into the next.
        PageGamepads pads{PadMap()};
        std::vector<uint8_t> codes;
        pads.touch(c.held, c.layout, c.keys, codes);
        EXPECT_EQ(codes, std::vector<uint8_t>{c.pressed}) << c.what;
        codes.clear();
        pads.touch(0, c.layout, c.keys, codes);
        EXPECT_EQ(codes, std::vector<uint8_t>{static_cast<uint8_t>(c.pressed | 0x80)}) << c.what;
    }
}

// A button counts as held while a pad or a touch holds it. The code goes out when the first of
// them presses and the release when the last lets go, so ending the touch adds nothing while the
// pad still holds right.
TEST(PageGamepads, ATouchAndAPadOnOneButtonPressItOnceAndATurnMovesAHeldDirection) {
    PageGamepads pads{PadMap()};
    std::array<std::optional<PagePadState>, PageGamepads::kPads> seen{};
    std::vector<uint8_t> codes;
    seen[0] = PagePadState{1u << 15, {}};  // d-pad right, as the touch below
    pads.update(seen, kHorizontalKeyMap, codes);
    pads.touch(1u << 2, 0, kHorizontalKeyMap, codes);
    pads.touch(0, 0, kHorizontalKeyMap, codes);
    EXPECT_EQ(codes, std::vector<uint8_t>{0x20});
    seen[0].reset();
    pads.update(seen, kHorizontalKeyMap, codes);
    EXPECT_EQ(codes, (std::vector<uint8_t>{0x20, 0xA0}));

    // Up held while the layout turns: up's button lets go and right's goes down.
    codes.clear();
    pads.touch(1u << 0, 0, kHorizontalKeyMap, codes);
    // The release comes before the new press and carries the code that went down, 0x12 | 0x80 =
    // 0x92, although this call passes the other key map.
    pads.touch(1u << 0, 1, kVerticalKeyMap, codes);
    EXPECT_EQ(codes, (std::vector<uint8_t>{0x12, 0x92, 0x48}));
}

// Bit n of the result is touch control n, twelve in all, and a key of 0 means the button has none.
TEST(PageGamepads, OnlyTheTouchControlsWhoseButtonsHaveKeysAreUsable) {
    EXPECT_EQ(usable_touch_controls(kHorizontalKeyMap, 0), 0x0FFF);
    KeyMap keys = kVerticalKeyMap;
    keys[0] = 0;  // group A up: turned, the control to the left presses it
    keys[9] = 0;  // button 1
    EXPECT_EQ(usable_touch_controls(keys, 0), 0x0FFF & ~(1u << 0) & ~(1u << 9));
    // Turned, the left control (bit 3) presses up's button, so it drops out in place of bit 0: the
    // mask is 0x0DF7, against 0x0DFE upright.
    EXPECT_EQ(usable_touch_controls(keys, 1), 0x0FFF & ~(1u << 3) & ~(1u << 9));
}

}  // namespace
}  // namespace biosrt
