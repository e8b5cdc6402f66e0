// Gamepads through SDL's game-controller interface, with SDL's mapping database: each pad
// input held presses the key that the active KeyMap puts on the console button the PadMap
// gives it. Pads plugged in while the program runs work at once; a pad pulled out releases
// what it held.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <SDL_gamecontroller.h>

#include "input/keyboard.hpp"
#include "input/pad_map.hpp"

union SDL_Event;

namespace biosrt {

class Gamepads {
  public:
    explicit Gamepads(PadMap map);
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Takes the controller events (devices added and removed, buttons, axes) and appends the
    // scan codes they send; other events change nothing.
    void handle(const SDL_Event& event, const KeyMap& keys, std::vector<uint8_t>& codes);

    std::size_t open_count() const { return pads_.size(); }

  private:
    struct Pad {
        int32_t instance = 0;  // SDL_JoystickID
        SDL_GameController* controller = nullptr;
        std::array<bool, kPadInputs> held{};
    };

    void open(int device_index);
    void close(int32_t instance, const KeyMap& keys, std::vector<uint8_t>& codes);
    Pad* find(int32_t instance);
    void set_input(Pad& pad, int input, bool held, const KeyMap& keys, std::vector<uint8_t>& codes);

    PadMap map_;
    std::vector<Pad> pads_;
    // Per console button: how many pad inputs hold it, and the make code its press sent, so
    // its release breaks that key even when the KeyMap changed in between.
    std::array<int, 12> holds_{};
    std::array<uint8_t, 12> sent_{};
};

}  // namespace biosrt
