// Pad map files: the names of inputs and console buttons, in any case, and the errors that
// name the line and the bad name.
#include <gtest/gtest.h>

#include "input/pad_map.hpp"

namespace biosrt {
namespace {

TEST(PadMapTest, ErrorsNameTheLineAndTheName) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"a = 1\nturbo = 2\n", "2: unknown pad input \"turbo\""},
        {"a = 4\n", "1: unknown console button \"4\""},
        {"\n\nlefty = a_up\n", "3: unknown pad input \"lefty\""},  // a stick needs its side
        {"lefttrigger- = 1\n", "1: unknown pad input \"lefttrigger-\""},
        {"a 1\n", "1: expected \"FROM = TO\""},
        {"a = 1 2\n", "1: expected \"FROM = TO\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_pad_map(c.text).error, c.error) << c.text;
    }
}

TEST(PadMapTest, NamesEveryButtonAndAxisDirectionInAnyCase) {
    const struct {
        const char* text;
        int input;
    } cases[] = {
        {"a = 2", pad_button_input(kPadButtonA)},
        {"DPRIGHT = 2", pad_button_input(kPadButtonDpadRight)},
        {"touchpad = 2", pad_button_input(kPadButtons - 1)},
        {"leftx- = 2", pad_axis_input(kPadAxisLeftX, false)},
        {"RightY+ = 2", pad_axis_input(kPadAxisRightY, true)},
        {"lefttrigger = 2", pad_axis_input(kPadAxisTriggerLeft, true)},
        {"righttrigger+ = 2", pad_axis_input(kPadAxisTriggerRight, true)},
    };
    constexpr uint8_t kButton2 = 8;  // its KeyMap position
    for (const auto& c : cases) {
        const PadMapResult parsed = parse_pad_map(c.text);
        ASSERT_EQ(parsed.error, "") << c.text;
        EXPECT_EQ(parsed.map.position(c.input), kButton2) << c.text;
    }
}

}  // namespace
}  // namespace biosrt
