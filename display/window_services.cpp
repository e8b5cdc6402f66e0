// The screen windows.
#include "display/window_services.hpp"

namespace biosrt {

// Turns a start and a size into four byte edges, and works the size out again from those edges
// when asked.
void set_window(ScreenWindow& window, uint8_t left, uint8_t top, uint8_t width, uint8_t height) {
    window.left = left;
    window.top = top;
    window.right = static_cast<uint8_t>(left + width);
    window.bottom = static_cast<uint8_t>(top + height);
}

uint16_t window_start(const ScreenWindow& window) {
    return static_cast<uint16_t>(window.left | (window.top << 8));
}

uint16_t window_size(const ScreenWindow& window) {
    // The cast undoes a wrap: left 200, width 100 store right 44, and 44 - 200 becomes 100.
    const auto width = static_cast<uint8_t>(window.right - window.left);
    const auto height = static_cast<uint8_t>(window.bottom - window.top);
    return static_cast<uint16_t>(width | (height << 8));
}

}  // namespace biosrt
