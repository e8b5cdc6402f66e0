// The picture areas of the four layouts.
#include "render/picture_area.hpp"

namespace biosrt {
namespace {

constexpr HostRect kUpright[] = {{48, 28, 224, 144}};
// 196 of the 224 picture columns become host rows 2-197.
constexpr HostRect kTurned[] = {{88, 2, 144, 196}};
// Picture columns 80-223 in the left panel, 0-143 in the right one.
constexpr HostRect kTwoPanels[] = {{8, 56, 144, 144}, {168, 0, 144, 144}};

}  // namespace

std::span<const HostRect> picture_areas(uint16_t layout) {
    switch (layout & 3) {
        case 0:
            return kUpright;
        case 1:
            return kTurned;
        default:
            return kTwoPanels;
    }
}

}  // namespace biosrt
