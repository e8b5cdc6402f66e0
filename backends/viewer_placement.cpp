// The state viewer's place.
#include "backends/viewer_placement.hpp"

#include <algorithm>

namespace biosrt {
namespace {

// The part of width x height that fits room_w x room_h, at most 1.
double fit(int width, int height, int room_w, int room_h) {
    // A side with no room, or a negative one because the window reaches past the desktop's edge,
    // gives 0, which fails each test against kViewerMinScale.
    if (room_w <= 0 || room_h <= 0) {
        return 0;
    }
    return std::min(
        {1.0, static_cast<double>(room_w) / width, static_cast<double>(room_h) / height});
}

// Truncating keeps the result inside the room it was fitted to; the floor of 1 keeps a very thin
// picture from losing a dimension.
ScreenRect scaled(int x, int y, int width, int height, double scale) {
    return {x, y, std::max(1, static_cast<int>(width * scale)),
            std::max(1, static_cast<int>(height * scale))};
}

}  // namespace

ScreenRect place_state_viewer(const ScreenRect& usable, const ScreenRect& window, int width,
                              int height, int gap) {
    // Never larger than the desktop.
    const double desktop = fit(width, height, usable.w, usable.h);
    // The later fractions are of this reduced size, so kViewerMinScale means half of what fits the
    // desktop, not half of the size asked for.
    width = std::max(1, static_cast<int>(width * desktop));
    height = std::max(1, static_cast<int>(height * desktop));

    const int right_x = window.x + window.w + gap;
    const int right_room = usable.x + usable.w - right_x;
    const int left_room = window.x - gap - usable.x;
    const int below_y = window.y + window.h + gap;
    const int below_room = usable.y + usable.h - below_y;
    const int above_room = window.y - gap - usable.y;
    const int top = std::clamp(window.y, usable.y, usable.y + usable.h - height);

    const double right = fit(width, height, right_room, usable.h);
    const double left = fit(width, height, left_room, usable.h);
    // Full size on the right wins even when the left has room too; otherwise the roomier side
    // does. A 1000-wide viewer with 600 free on the right and 800 on the left, height permitting,
    // gets 0.6 against 0.8 and goes left at 800.
    if (right == 1.0 || (right >= left && right >= kViewerMinScale)) {
        const ScreenRect r = scaled(right_x, 0, width, height, right);
        return {r.x, std::clamp(window.y, usable.y, usable.y + usable.h - r.h), r.w, r.h};
    }
    if (left >= kViewerMinScale) {
        const ScreenRect r = scaled(0, 0, width, height, left);
        // Placed from the scaled width, so that the viewer's right edge stays `gap` from the
        // window.
        return {window.x - gap - r.w, std::clamp(window.y, usable.y, usable.y + usable.h - r.h),
                r.w, r.h};
    }
    const double below = fit(width, height, usable.w, below_room);
    const double above = fit(width, height, usable.w, above_room);
    if (std::max(below, above) >= kViewerMinScale) {
        const ScreenRect r = scaled(0, 0, width, height, std::max(below, above));
        const int x = std::clamp(window.x, usable.x, usable.x + usable.w - r.w);
        // Equal room goes below.
        return {x, below >= above ? below_y : window.y - gap - r.h, r.w, r.h};
    }
    // Nowhere beside it: to the right as far as the desktop lets it, over the window.
    return {std::clamp(right_x, usable.x, usable.x + usable.w - width), top, width, height};
}

}  // namespace biosrt
