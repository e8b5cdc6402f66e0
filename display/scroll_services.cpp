// The layers' scroll positions.
#include "display/scroll_services.hpp"

namespace biosrt {

void set_scroll(DisplayState& state, uint8_t layer, uint8_t x, uint8_t y) {
    ScrollPosition& scroll = state.scroll[layer == 0 ? 0 : 1];
    scroll.x = x;
    scroll.y = y;
}

uint16_t get_scroll(const DisplayState& state, uint8_t layer) {
    const ScrollPosition& scroll = state.scroll[layer == 0 ? 0 : 1];
    // Both halves are masked because the fields are 16 bits wide though set_scroll stores only
    // bytes: x 5 and y 2 give 0x0205.
    return static_cast<uint16_t>((scroll.x & 0xFF) | ((scroll.y & 0xFF) << 8));
}

}  // namespace biosrt
