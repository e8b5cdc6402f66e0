// Gamepads on SDL's virtual joystick, which needs no device: each input presses the key the
// active KeyMap puts on its console button, for the default and the turned layout's maps, and
// a pad pulled out releases what it held.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "backends/sdl/gamepad.hpp"

namespace biosrt {
namespace {

class GamepadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) {
            GTEST_SKIP() << "no game controller support: " << SDL_GetError();
        }
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                            SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        pads_.reset();
        if (joystick_ != nullptr) {
            SDL_JoystickClose(joystick_);
        }
        SDL_Quit();
    }

    // The pads, with the virtual one plugged in.
    Gamepads& plug_in(PadMap map = {}) {
        pads_ = std::make_unique<Gamepads>(map);
        pump(kHorizontalKeyMap);
        EXPECT_EQ(pads_->open_count(), 1u);
        return *pads_;
    }

    // The scan codes of the controller events that came since the last pump.
    std::vector<uint8_t> pump(const KeyMap& keys) {
        SDL_JoystickUpdate();
        std::vector<uint8_t> codes;
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) {
            pads_->handle(event, keys, codes);
        }
        return codes;
    }

    std::vector<uint8_t> button(SDL_GameControllerButton button, bool down, const KeyMap& keys) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
        return pump(keys);
    }

    std::vector<uint8_t> axis(SDL_GameControllerAxis axis, int16_t value, const KeyMap& keys) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
        return pump(keys);
    }

    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
    std::unique_ptr<Gamepads> pads_;
};

using Codes = std::vector<uint8_t>;

TEST_F(GamepadTest, ButtonsPressTheKeysOfTheActiveKeyMap) {
    struct Case {
        SDL_GameControllerButton button;
        uint8_t horizontal;  // the make code with the upright layout's KeyMap
        uint8_t vertical;    // and with the turned layouts'
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x12, 0x4B},     // A up: E, the left arrow
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x20, 0x48},  // A right: D, the up arrow
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x2D, 0x4D},   // A down: X, the right arrow
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x1F, 0x50},   // A left: S, the down arrow
        {SDL_CONTROLLER_BUTTON_A, 0x39, 0x39},           // button 1: Space
        {SDL_CONTROLLER_BUTTON_B, 0x1C, 0x1C},           // button 2: Enter
        {SDL_CONTROLLER_BUTTON_START, 0x36, 0x36},       // button 3: right Shift
        {SDL_CONTROLLER_BUTTON_BACK, 0x01, 0x01},        // quit: Esc
    };
    plug_in();
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        EXPECT_EQ(button(c.button, true, kHorizontalKeyMap), Codes{c.horizontal});
        EXPECT_EQ(button(c.button, false, kHorizontalKeyMap), Codes{uint8_t(c.horizontal | 0x80)});
        EXPECT_EQ(button(c.button, true, kVerticalKeyMap), Codes{c.vertical});
        EXPECT_EQ(button(c.button, false, kVerticalKeyMap), Codes{uint8_t(c.vertical | 0x80)});
    }
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_X, true, kHorizontalKeyMap), Codes{});
}

TEST_F(GamepadTest, SticksPressTheirGroupBeyondTheDeadZone) {
    plug_in();
    EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_LEFTX, -4000, kHorizontalKeyMap), Codes{});
    EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_LEFTX, -30000, kHorizontalKeyMap), Codes{0x1F});
    // Straight across to the other side: left released, right pressed.
    EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_LEFTX, 30000, kHorizontalKeyMap), (Codes{0x9F, 0x20}));
    EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_LEFTX, 0, kHorizontalKeyMap), Codes{0xA0});
    EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_LEFTY, -30000, kVerticalKeyMap), Codes{0x4B});
    EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_LEFTY, 0, kVerticalKeyMap), Codes{0xCB});
    // The right stick is group B: the cursor keys upright, the diamond turned.
    EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_RIGHTY, -30000, kHorizontalKeyMap), Codes{0x48});
    EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_RIGHTY, 0, kHorizontalKeyMap), Codes{0xC8});
    EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_RIGHTX, 30000, kVerticalKeyMap), Codes{0x12});
    EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_RIGHTX, 0, kVerticalKeyMap), Codes{0x92});
}

TEST_F(GamepadTest, AButtonHeldTwiceOrAcrossAKeyMapChangeReleasesItsOwnKeyOnce) {
    plug_in();
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_DPAD_UP, true, kHorizontalKeyMap), Codes{0x12});
    EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_LEFTY, -30000, kHorizontalKeyMap), Codes{});
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_DPAD_UP, false, kHorizontalKeyMap), Codes{});
    // The layout turned while the stick stayed up: its release breaks the key it made.
    EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_LEFTY, 0, kVerticalKeyMap), Codes{0x92});
}

TEST_F(GamepadTest, APadPulledOutReleasesWhatItHeldAndOnePluggedInWorksAtOnce) {
    plug_in();
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true, kHorizontalKeyMap), Codes{0x20});
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_A, true, kHorizontalKeyMap), Codes{0x39});
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0);
    Codes released = pump(kHorizontalKeyMap);
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (Codes{0xA0, 0xB9}));
    EXPECT_EQ(pads_->open_count(), 0u);

    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device_, 0);
    joystick_ = SDL_JoystickOpen(device_);
    pump(kHorizontalKeyMap);
    EXPECT_EQ(pads_->open_count(), 1u);
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true, kHorizontalKeyMap), Codes{0x1F});
}

TEST_F(GamepadTest, APadMapChangesTheDefaultAssignment) {
    const PadMapResult parsed = parse_pad_map(
        "# Start ends the demo, Back does nothing\n"
        "start = button_1\n"
        "BACK = none\n"
        "righttrigger = quit\n"
        "leftx- = B_LEFT   # the stick turns into group B\n");
    ASSERT_EQ(parsed.error, "");
    plug_in(parsed.map);
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_START, true, kHorizontalKeyMap), Codes{0x39});
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_BACK, true, kHorizontalKeyMap), Codes{});
    EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, kHorizontalKeyMap), Codes{0x01});
    EXPECT_EQ(axis(SDL_CONTROLLER_AXIS_LEFTX, -30000, kHorizontalKeyMap), Codes{0x4B});
    // What the file leaves alone keeps its default.
    EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_DPAD_UP, true, kHorizontalKeyMap), Codes{0x12});
}

// Pad maps name the inputs without SDL; a newer SDL that renumbers or renames them shows here.
TEST(PadNamesTest, AreSdlsNamesInSdlsOrder) {
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        EXPECT_EQ(kPadButtonNames[button], SDL_GameControllerGetStringForButton(
                                               static_cast<SDL_GameControllerButton>(button)))
            << button;
    }
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
        EXPECT_EQ(kPadAxisNames[axis],
                  SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis)))
            << axis;
    }
}

}  // namespace
}  // namespace biosrt
