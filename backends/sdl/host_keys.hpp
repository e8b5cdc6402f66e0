// The window's own keys, which never reach the program: F6 a GIF capture, F7 the state viewer, F8 a state dump,
// F11 and Alt+Enter for fullscreen, F9 pause, F10 one tick, F12 a screenshot, and Tab held for
// fast-forward (Backquote instead while the active KeyMap uses Tab's code, so that Tab then
// reaches the program).
#pragma once

#include <bitset>

#include "input/keyboard.hpp"
#include "input/set1_key.hpp"

namespace biosrt {

enum class HostAction {
    deliver,       // the program's key: its scan codes go on
    none,          // the window's key, with nothing to do now (a repeat, a release)
    state_viewer,  // open or close it
    state_dump,    // at once, into the next numbered folder
    fullscreen,
    pause,
    step,
    screenshot,
    capture,  // start or stop a GIF
    fast_forward_on,
    fast_forward_off,
};

class HostKeys {
  public:
    // What one key event means; `key` is the key after remapping. A key whose press the window
    // took keeps its repeats and release with the window, and one whose press the program got
    // keeps them with the program, whatever changed in between.
    HostAction on_key(Set1Key key, KeyAction action, bool alt_held, const KeyMap& keys);

    // The fast-forward key for this KeyMap.
    static Set1Key fast_forward_key(const KeyMap& keys);

  private:
    std::bitset<kSet1Keys> taken_;         // keys held whose press the window took
    std::bitset<kSet1Keys> fast_forward_;  // of those, the ones holding fast-forward
};

}  // namespace biosrt
