// The window keys' table, and the key events the window takes by it.
#include "input/host_keys.hpp"

#include <algorithm>
#include <utility>

namespace biosrt {
namespace {

// Decides for each key event whether the window takes it or the program gets it. window_keys and
// window_key_label give the table's contents for display, while HostKeys::on_key searches the same
// table on a press, with makes comparing the key, Alt and the program's KeyMap. A press the window
// takes leaves its release action in releases_, and the repeats and the release that follow are
// answered from there without another search. So a press must reach on_key before its repeats and
// release.
constexpr WindowKeyPress plain_key(uint8_t make, std::string_view name) {
    return {.key = {make, false}, .name = name};
}

// The order counts twice: it is the order of the list window_keys returns, and on_key takes the
// first entry that matches. A release here must not be deliver, which on_key reads as a press the
// window did not take.
constexpr WindowKey kWindowKeys[] = {
    {.presses = {plain_key(0x3F, "F5")},
     .press = HostAction::reload,
     .help = "start the program again from its file (a rebuilt\n"
             "one is taken) and replay the session to the tick the\n"
             "window shows, paused if it was; after a crash, to the\n"
             "tick before the crash, paused"},
    {.presses = {plain_key(0x40, "F6")},
     .press = HostAction::capture,
     .help = "start and stop recording a GIF as --gif does, into\n"
             "biosrt-YYYYMMDD-HHMMSS-NNN.gif in the current folder\n"
             "(REC shows while it records; a --gif recording stops)"},
    {.presses = {plain_key(0x41, "F7")},
     .press = HostAction::state_viewer,
     .help = "open and close the state viewer, a second window with\n"
             "the tiles, both maps, the sprites and the palettes\n"
             "(the mouse over them names what it points at in its\n"
             "title)"},
    {.presses = {plain_key(0x42, "F8")},
     .press = HostAction::state_dump,
     .help = "write a state dump at once (see --dump-state)"},
    {.presses = {plain_key(0x57, "F11"),
                 WindowKeyPress{.key = {0x1C, false}, .with_alt = true, .name = "Enter"}},
     .press = HostAction::fullscreen,
     .help = "fullscreen on and off"},
    {.presses = {plain_key(0x43, "F9")}, .press = HostAction::pause, .help = "pause and resume"},
    {.presses = {plain_key(0x44, "F10")},
     .press = HostAction::step,
     .help = "one tick while paused"},
    {.presses = {plain_key(0x58, "F12")},
     .press = HostAction::screenshot,
     .help = "write the screen as --screen-png does, to\n"
             "biosrt-YYYYMMDD-HHMMSS-NNN.png in the current folder"},
    {.presses = {WindowKeyPress{.key = {0x0F, false}, .instead = {0x29, false}, .name = "Tab"}},
     .press = HostAction::fast_forward_on,
     .release = HostAction::fast_forward_off,
     // Backquote (29h) is the fast-forward key while the program's KeyMap uses Tab.
     .help = "fast-forward (Backquote while the program's key\n"
             "map uses Tab)"},
};

// Whether the hook would find the make code in the KeyMap: its search ends at a 00h.
bool uses_make_code(const KeyMap& keys, uint8_t make) {
    // At most 12 entries are read, and a code behind the first 00h does not count as used.
    for (std::size_t i = 0; i < 12 && keys[i] != 0; ++i) {
        if (keys[i] == make) {
            return true;
        }
    }
    return false;
}

// The key that makes the press under this KeyMap.
Set1Key key_in_use(const WindowKeyPress& press, const KeyMap& keys) {
    // With 0Fh in the KeyMap, Tab's press yields 29h, so Tab goes to the program; without it the
    // result is 0Fh and Backquote goes there instead.
    const bool replaced = press.instead.make != 0 && uses_make_code(keys, press.key.make);
    return replaced ? press.instead : press.key;
}

bool makes(const WindowKeyPress& press, Set1Key key, bool alt_held, const KeyMap& keys) {
    // An unused second slot in presses has make 0 and must match nothing.
    if (press.key.make == 0) {
        return false;
    }
    if (press.with_alt) {
        // Only the make code is compared, so 1Ch matches with or without the E0h prefix; the
        // comparison below takes the prefix into account.
        return alt_held && key.make == press.key.make;
    }
    return key == key_in_use(press, keys);
}

}  // namespace

std::span<const WindowKey> window_keys() {
    return kWindowKeys;
}

std::string window_key_label(const WindowKey& key) {
    std::string label;
    for (const WindowKeyPress& press : key.presses) {
        if (press.key.make != 0) {
            label += label.empty() ? "" : ", ";
            label += press.with_alt ? "Alt+" : "";
            label += press.name;
        }
    }
    // Any release action other than none marks a key that acts while held, which is how Tab gets
    // its " held".
    return key.release == HostAction::none ? label : label + " held";
}

Set1Key HostKeys::fast_forward_key(const KeyMap& keys) {
    const auto fast_forward =
        std::find_if(std::begin(kWindowKeys), std::end(kWindowKeys),
                     [](const WindowKey& key) { return key.press == HostAction::fast_forward_on; });
    // The result of the search is used unchecked: the table must keep an entry for
    // fast_forward_on, with its key in the first slot.
    return key_in_use(fast_forward->presses[0], keys);
}

HostAction HostKeys::on_key(Set1Key key, KeyAction action, bool alt_held, const KeyMap& keys) {
    if (key.make == 0) {
        return HostAction::deliver;  // no PC key: sends nothing anyway
    }
    // A reference, so the assignments below change the stored state of this key, kept apart for
    // its plain and extended forms.
    HostAction& release = releases_[set1_key_index(key)];
    switch (action) {
        case KeyAction::press:
            if (release != HostAction::deliver) {
                return HostAction::none;  // a second press without a release between
            }
            for (const WindowKey& window_key : kWindowKeys) {
                const auto made = [&](const WindowKeyPress& press) {
                    return makes(press, key, alt_held, keys);
                };
                if (std::any_of(window_key.presses.begin(), window_key.presses.end(), made)) {
                    // Even a release of none differs from deliver, so the slot now marks the key
                    // as held by the window.
                    release = window_key.release;
                    return window_key.press;
                }
            }
            return HostAction::deliver;
        case KeyAction::repeat:
            return release == HostAction::deliver ? HostAction::deliver : HostAction::none;
        case KeyAction::release:
            // Hands out the stored action and frees the slot for the next press. If the KeyMap
            // starts using Tab while Tab is held, its release still gives fast_forward_off, and
            // fast-forward does not stick.
            return std::exchange(release, HostAction::deliver);
    }
    return HostAction::deliver;
}

}  // namespace biosrt
