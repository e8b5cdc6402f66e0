// The emulated PC's screen in its 320 x 200 mode of 256 colours: the bytes of the picture, the
// colour table they index, and the rate of the mode's retrace.
#pragma once

#include <array>
#include <cstdint>

namespace biosrt {

inline constexpr int kHostWidth = 320;
inline constexpr int kHostHeight = 200;
inline constexpr double kDefaultRefreshHz = 70.086;  // a VGA's 320 x 200 mode

// 320 x 200 bytes, 320 a row; each byte an index into the host colour table.
using HostScreen = std::array<uint8_t, kHostWidth * kHostHeight>;

struct HostColour {
    uint8_t red = 0;  // 6-bit intensities, 0-63
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const HostColour&) const = default;
};
using HostColourTable = std::array<HostColour, 256>;

// A 6-bit intensity as 8 bits, the top bits copied into the bottom so that 63 gives 255.
constexpr uint8_t widen_intensity(uint8_t value) {
    const auto v = static_cast<uint8_t>(value & 0x3F);
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

}  // namespace biosrt
