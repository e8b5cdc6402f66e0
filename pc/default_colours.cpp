// The default table built the way the VGA BIOS lays it out, rather than kept as a dump.
#include "pc/default_colours.hpp"

#include <cstddef>

namespace biosrt {
namespace {

constexpr int kRingHues = 24;

// The 16 colours of the text modes: bits 0-2 blue, green and red at two thirds, bit 3 adds a
// third to every component; colour 6 is brown, its green at one third.
HostColour standard_colour(int index) {
    const auto level = [index](int bit) {
        return static_cast<uint8_t>(((index >> bit) & 1) * 42 + ((index >> 3) & 1) * 21);
    };
    HostColour colour{level(2), level(1), level(0)};
    if (index == 6) {
        colour.green = 21;
    }
    return colour;
}

// A ring: 24 hues around the wheel from blue over magenta, red, yellow, green and cyan back
// towards blue, each component stepping between `low` and `high` in four steps. The steps
// round halves down, as the BIOS table does (0, 16, 31, 47, 63).
void put_ring(HostColourTable& table, std::size_t first, int low, int high) {
    const auto level = [low, high](int step) {
        return static_cast<uint8_t>(low + (step * (high - low) + 1) / 4);
    };
    // A component's step at hue h: rising over four hues from its phase, high for eight,
    // falling over four, low for the other eight.
    const auto step_at = [](int hue, int phase) {
        const int x = (hue - phase + kRingHues) % kRingHues;
        return x < 4 ? x : x < 12 ? 4 : x < 16 ? 16 - x : 0;
    };
    for (int hue = 0; hue < kRingHues; ++hue) {
        table[first + hue] =
            HostColour{level(step_at(hue, 0)), level(step_at(hue, 8)), level(step_at(hue, 16))};
    }
}

}  // namespace

HostColourTable default_colour_table() {
    HostColourTable table{};
    for (int i = 0; i < 16; ++i) {
        table[i] = standard_colour(i);
    }
    constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) {
        table[0x10 + i] = HostColour{kGreys[i], kGreys[i], kGreys[i]};
    }
    // Three intensities, each in three saturations: the lowest component of a ring rises
    // towards its highest.
    struct Ring {
        int low;
        int high;
    };
    constexpr Ring kRings[9] = {{0, 63},  {31, 63}, {45, 63}, {0, 28}, {14, 28},
                                {20, 28}, {0, 16},  {8, 16},  {11, 16}};
    std::size_t first = 0x20;
    for (const Ring& ring : kRings) {
        put_ring(table, first, ring.low, ring.high);
        first += kRingHues;
    }
    // Entries F8h-FFh stay black.
    return table;
}

}  // namespace biosrt
