// Where the console picture lies on the HostScreen in each layout, as output_frame writes it.
#pragma once

#include <cstdint>
#include <span>

namespace biosrt {

struct HostRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// One rectangle for layouts 0 (upright) and 1 (turned, squeezed); the two panels, left then
// right, for layouts 2 and 3. The layout is taken as get_output_layout gives it, 0-3.
std::span<const HostRect> picture_areas(uint16_t layout);

}  // namespace biosrt
