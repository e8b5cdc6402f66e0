// The window's own keys, which never reach the program: one table of what each does and how
// --help names it, and the tracking of which key events the window takes.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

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
    reload,   // start the program again from its file, at the tick the window shows
    fast_forward_on,
    fast_forward_off,
};

// One way of pressing a window key.
struct WindowKeyPress {
    Set1Key key;
    // Only while Alt is held, and then the key behind an E0h prefix as well: Alt+Enter is
    // the main Enter or the keypad's. Without it, Alt makes no difference.
    bool with_alt = false;
    // The key that takes this one's place while the program's KeyMap uses its make code, so
    // that the program then gets it; none (make 0) for most.
    Set1Key instead{};
    std::string_view name{};  // as --help names the key, "Alt+" left out
};

struct WindowKey {
    std::array<WindowKeyPress, 2> presses{};  // an unused one has no key (make 0)
    HostAction press = HostAction::none;
    // What its release does: none, or the end of what holding the key does.
    HostAction release = HostAction::none;
    std::string_view help{};  // for --help; a '\n' starts another line of it
};

// Every window key, in the order --help lists them.
std::span<const WindowKey> window_keys();

// How --help names a window key: its presses, joined by ", ", and " held" for a key that
// acts as long as it is held ("F11, Alt+Enter", "Tab held").
std::string window_key_label(const WindowKey& key);

class HostKeys {
  public:
    // What one key event means; `key` is the key after remapping. A key whose press the window
    // took keeps its repeats and release with the window, and one whose press the program got
    // keeps them with the program, whatever changed in between.
    HostAction on_key(Set1Key key, KeyAction action, bool alt_held, const KeyMap& keys);

    // The fast-forward key for this KeyMap.
    static Set1Key fast_forward_key(const KeyMap& keys);

  private:
    // For each key held whose press the window took, what its release does; deliver (the
    // value all start with) for the others.
    std::array<HostAction, kSet1Keys> releases_{};
};

}  // namespace biosrt
