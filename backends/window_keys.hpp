// The keys the window takes for itself: they never reach the program. --help lists them.
#pragma once

#include <string_view>

namespace biosrt {

// Pairs the label of each key the window handles itself with the text that tells a user what it
// does. Nothing here binds a key to its action: the rows are words only, so a change of behaviour
// elsewhere needs its row edited by hand.
struct WindowKey {
    std::string_view key;
    // May run over several lines: the breaks are in the literal, without indent or final newline.
    std::string_view action;
};

inline constexpr WindowKey kWindowKeys[] = {
    {"F6",
     "start and stop recording a GIF as --gif does, into\n"
     "biosrt-YYYYMMDD-HHMMSS-NNN.gif in the current folder\n"
     "(REC shows while it records; a --gif recording stops)"},
    {"F7",
     "open and close the state viewer, a second window with\n"
     "the tiles, both maps, the sprites and the palettes\n"
     "(the mouse over them names what it points at in its\n"
     "title)"},
    {"F8", "write a state dump at once (see --dump-state)"},
    {"F11, Alt+Enter", "fullscreen on and off"},
    {"F9", "pause and resume"},
    {"F10", "one tick while paused"},
    {"F12",
     "write the screen as --screen-png does, to\n"
     "biosrt-YYYYMMDD-HHMMSS-NNN.png in the current folder"},
    {"Tab held",
     "fast-forward (Backquote while the program's key\n"
     "map uses Tab)"},
};

}  // namespace biosrt
