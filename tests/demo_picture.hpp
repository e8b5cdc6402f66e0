// What the demo's picture looks like: its tiles as tabled, layer 1 under a scroll, and the
// character at a position, compared with a host screen in layout 0.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "display/display_state.hpp"
#include "pc/host_screen.hpp"

namespace biosrt::testing {

// The tile set as tabled, one group of eight colour numbers a row.
inline const char* const kTileTable[13] = {
    "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000",
    "00000000 00000020 00000000 00000000 00010000 00000000 00000000 00000000",
    "00000000 00000000 00000000 00000200 00000000 01000000 00000000 00000300",
    "00000020 00000000 00100000 00000000 00000000 00000300 00000000 00000000",
    "00000000 00000000 00000000 00200000 00000100 00000000 00000000 00000000",
    "00000005 00000056 00000079 00000599 00000682 00000713 00005917 00006979",
    "50000000 65000000 97000000 99500000 18600000 21700000 71950000 97960000",
    "00007899 00579A99 5679AB99 7999BB99 0679BA99 0005DED5 0000CDC0 0000BCB0",
    "99870000 99A97500 99BA9765 99BB9997 99AB9760 5DED5000 0CDC0000 0BCB0000",
    "00000005 00000056 00000079 00000599 00000682 00000713 00005917 00006979",
    "50000000 65000000 97000000 99500000 18600000 21700000 71950000 97960000",
    "00007899 00579A99 5679AB99 7999BB99 0679BA99 0005CDC5 00000C00 00000B00",
    "99870000 99A97500 99BA9765 99BB9997 99AB9760 5CDC5000 00C00000 00B00000",
};

inline uint8_t tile_pixel(int tile, int column, int row) {
    const char digit = kTileTable[tile][row * 9 + column];
    return static_cast<uint8_t>(digit <= '9' ? digit - '0' : digit - 'A' + 10);
}

enum class Pose { first, second };

// Colour number of the character's pixel (column, row) of 16 x 16; 0 is transparent.
inline uint8_t character_pixel(Pose pose, int column, int row) {
    const int first_tile = pose == Pose::first ? 5 : 9;
    const int tile = first_tile + (row / 8) * 2 + column / 8;
    return tile_pixel(tile, column % 8, row % 8);
}

// Host colour byte of layer 1 at picture pixel (c, r) under scroll (sx, sy): the map block of
// tiles 1-4 in palette 12 repeats over the map, colour 0 shows the background (colour byte 0).
inline uint8_t layer1_byte(int c, int r, int sx, int sy) {
    const int x = (c + sx) & 255;
    const int y = (r + sy) & 255;
    const int tile = 1 + ((y >> 3) & 1) * 2 + ((x >> 3) & 1);
    const uint8_t colour = tile_pixel(tile, x & 7, y & 7);
    return colour == 0 ? 0x00 : static_cast<uint8_t>(0xC0 | colour);
}

inline uint8_t picture_byte(const HostScreen& screen, int c, int r) {
    // Layout 0 puts picture pixel (c, r) at host (48 + c, 28 + r).
    return screen[(28 + r) * kHostWidth + 48 + c];
}

// What the tick's screen should show: layer 1 and, when given, the character at (x, y).
inline ::testing::AssertionResult screen_shows(const HostScreen& screen, int sx, int sy,
                                               std::optional<Pose> pose = {}, int x = 0,
                                               int y = 0) {
    for (int r = 0; r < kScreenHeight; ++r) {
        for (int c = 0; c < kScreenWidth; ++c) {
            uint8_t expected = layer1_byte(c, r, sx, sy);
            const bool on_character = pose && c >= x && c < x + 16 && r >= y && r < y + 16;
            if (on_character && character_pixel(*pose, c - x, r - y) != 0) {
                // Sprite palette 4 is palette 12: colour byte C0h plus the colour number.
                expected = static_cast<uint8_t>(0xC0 | character_pixel(*pose, c - x, r - y));
            }
            if (picture_byte(screen, c, r) != expected) {
                return ::testing::AssertionFailure()
                       << "picture pixel (" << c << ", " << r << ") is "
                       << int{picture_byte(screen, c, r)} << ", expected " << int{expected};
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace biosrt::testing
