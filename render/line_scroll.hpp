// A layer's running scroll down the picture: the layer's scroll on the top line, one row
// further down on each next line, and a line override's values taking over from its line on.
#pragma once

#include <array>
#include <cstdint>

#include "display/display_state.hpp"

namespace biosrt {

struct LineScroll {
    uint16_t x;
    uint16_t y;
};

class RunningScroll {
  public:
    RunningScroll(const DisplayState& display, int layer)
        : overrides_(display.line_overrides),
          layer2_(layer == 1),
          scroll_{display.scroll[layer].x, display.scroll[layer].y} {}

    // The scroll of picture line `line`; the lines are asked for top down, each once.
    [[gnu::always_inline]] LineScroll line(int line) {
        const LineOverride& entry = overrides_[line];
        if (entry.active != 0) {
            const uint16_t new_y = layer2_ ? entry.layer2_y : entry.layer1_y;
            const uint16_t new_x = layer2_ ? entry.layer2_x : entry.layer1_x;
            if (new_y != kOverrideUnchanged) {
                scroll_.y = new_y;
            }
            if (new_x != kOverrideUnchanged) {
                scroll_.x = new_x;
            }
        }
        const LineScroll shown = scroll_;
        scroll_.y = static_cast<uint16_t>(scroll_.y + 1);
        return shown;
    }

  private:
    const std::array<LineOverride, kScreenHeight>& overrides_;
    bool layer2_;
    LineScroll scroll_;
};

}  // namespace biosrt
