// The line override routine.
#include "display/line_overrides.hpp"

namespace biosrt {

void set_line_override(DisplayState& state, uint8_t active, uint8_t line, uint16_t layer1_x,
                       uint16_t layer1_y, uint16_t layer2_x, uint16_t layer2_y) {
    // This test must come before the range check: 0xFF is also past the last line, so the clear
    // request would otherwise be dropped there.
    if (active == 0 && line == 0xFF) {
        state.line_overrides.fill(LineOverride{});
        return;
    }
    if (line >= kScreenHeight) {
        return;
    }
    state.line_overrides[line] = {active, layer1_x, layer1_y, layer2_x, layer2_y};
}

}  // namespace biosrt
