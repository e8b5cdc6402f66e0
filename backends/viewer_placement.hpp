// Where the state viewer opens: beside the program's window and never over it. To its right,
// else to its left; where neither side has room at full size, scaled down to fit the roomier
// side, as long as that keeps at least half its size; else docked below or above the window,
// scaled the same way; and only where none of these fits, over the window.
#pragma once

namespace biosrt {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool operator==(const ScreenRect&) const = default;
};

// The smallest part of its size the viewer is shrunk to beside the window.
inline constexpr double kViewerMinScale = 0.5;

// The viewer's place and size on the desktop `usable`, beside `window`, for a picture of
// width x height; the shape is kept.
ScreenRect place_state_viewer(const ScreenRect& usable, const ScreenRect& window, int width,
                              int height, int gap);

}  // namespace biosrt
