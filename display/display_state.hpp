// The console's whole display as the runtime keeps it: tiles, sprites, maps, scroll, line
// overrides, windows, colour tables, control word and colour mode.
#pragma once

#include <array>
#include <cstdint>

#include <biosrt/biosrt.h>

namespace biosrt {

inline constexpr int kTileCount = TILE_COUNT;
inline constexpr int kTilePixels = 64;
inline constexpr int kSpriteCount = SPRITE_COUNT;
inline constexpr int kMapColumns = MAP_WIDTH;
inline constexpr int kMapCells = MAP_WIDTH * MAP_HEIGHT;
inline constexpr int kScreenWidth = LCD_WIDTH;
inline constexpr int kScreenHeight = LCD_HEIGHT;

// One colour number per pixel; pixel (px, py) of tile n is byte n * 64 + py * 8 + px.
using TileCache = std::array<uint8_t, kTileCount * kTilePixels>;

// 32 x 32 MapCells, row by row: bits 0-8 tile, 9-12 palette, 13 kept, 14 H flip, 15 V flip.
using ScreenMap = std::array<uint16_t, kMapCells>;

struct SpriteEntry {
    uint16_t position = 0;  // low byte x, high byte y
    uint16_t tile = 0;      // SpriteTileWord

    bool operator==(const SpriteEntry&) const = default;
};

struct ScrollPosition {
    uint16_t x = 0;
    uint16_t y = 0;

    bool operator==(const ScrollPosition&) const = default;
};

inline constexpr uint16_t kOverrideUnchanged = 0xFFFF;

struct LineOverride {
    uint8_t active = 0;
    uint16_t layer1_x = 0;
    uint16_t layer1_y = 0;
    uint16_t layer2_x = 0;
    uint16_t layer2_y = 0;

    bool operator==(const LineOverride&) const = default;
};

// right and bottom are exclusive and were added modulo 256 when the window was set.
struct ScreenWindow {
    uint8_t left = 0;
    uint8_t top = 0;
    uint8_t right = 0;
    uint8_t bottom = 0;

    bool operator==(const ScreenWindow&) const = default;
};

// Red, green, blue as 6-bit intensities, and a spare byte that nothing reads.
struct RgbEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t spare = 0;

    bool operator==(const RgbEntry&) const = default;
};

// ControlWord bits.
inline constexpr uint16_t kControlLayer1 = CONTROL_LAYER1;
inline constexpr uint16_t kControlLayer2 = CONTROL_LAYER2;
inline constexpr uint16_t kControlSprites = CONTROL_SPRITES;
inline constexpr uint16_t kControlSpriteWindow = CONTROL_SPRITE_WINDOW;

using FixedColours = std::array<RgbEntry, 16>;
using ShadeRgbTable = std::array<RgbEntry, 16>;
using RgbTable2bpp = std::array<RgbEntry, 64>;
using RgbTable4bpp = std::array<RgbEntry, 256>;
using ShadeMap = std::array<uint8_t, 8>;
using ShadePalettes = std::array<std::array<uint8_t, 4>, 16>;

inline constexpr FixedColours kFixedColours = {{
    {0, 0, 0, 0},
    {56, 0, 0, 0},
    {56, 24, 0, 0},
    {56, 56, 0, 0},
    {24, 56, 0, 0},
    {0, 56, 0, 0},
    {0, 56, 24, 0},
    {0, 56, 56, 0},
    {0, 24, 56, 0},
    {0, 0, 56, 0},
    {24, 0, 56, 0},
    {56, 0, 56, 0},
    {56, 0, 24, 0},
    {16, 16, 16, 0},
    {32, 32, 32, 0},
    {56, 56, 56, 0},
}};

inline constexpr ShadeRgbTable kInitialShadeRgb = {{
    {28, 36, 26, 0},
    {26, 33, 24, 0},
    {24, 31, 22, 0},
    {22, 28, 21, 0},
    {20, 26, 19, 0},
    {18, 24, 17, 0},
    {16, 21, 15, 0},
    {14, 19, 14, 0},
    {13, 16, 12, 0},
    {11, 14, 10, 0},
    {9, 12, 8, 0},
    {7, 9, 7, 0},
    {5, 7, 5, 0},
    {3, 4, 3, 0},
    {1, 2, 1, 0},
    {0, 0, 0, 0},
}};

// Counts of the changes made to the tiles and to each map, which the renderer's decoded layer
// planes follow. They are bookkeeping, not part of what is shown: comparisons ignore them.
struct Revisions {
    uint32_t tiles = 0;
    std::array<uint32_t, 2> maps{};

    bool operator==(const Revisions&) const { return true; }
};

struct DisplayState {
    TileCache tiles{};
    std::array<SpriteEntry, kSpriteCount> sprites{};
    uint16_t sprite_first = 0;
    uint16_t sprite_count = 0;
    std::array<ScreenMap, 2> maps{};  // 0 = layer 1, 1 = layer 2
    std::array<ScrollPosition, 2> scroll{};
    std::array<LineOverride, kScreenHeight> line_overrides{};
    ScreenWindow layer2_window{};
    ScreenWindow sprite_window{};
    static constexpr const FixedColours& fixed_colours = kFixedColours;
    ShadeRgbTable shade_rgb = kInitialShadeRgb;
    RgbTable2bpp rgb_2bpp{};
    RgbTable4bpp rgb_4bpp{};
    ShadeMap shade_map = {0, 2, 4, 6, 8, 10, 12, 14};
    ShadePalettes shade_palettes = initial_shade_palettes();
    uint16_t control = 0;
    uint16_t colour_mode = 0;
    uint16_t colour_model = 1;
    uint8_t fg_colour_1bpp = 3;
    uint8_t bg_colour_1bpp = 0;
    // Every writer of `tiles` and `maps` bumps these.
    Revisions revisions;

    // The three operations the client program makes without a service.
    void clear_tiles() {
        tiles.fill(0);
        ++revisions.tiles;
    }
    uint16_t get_colour_model() const { return colour_model; }
    void set_mono_model() {
        colour_model = 0;
        colour_mode = 0;
    }

    // The 2bpp pixel form serves ColourModes 0 and 1, the 4bpp form every other value.
    bool uses_4bpp_form() const { return colour_mode != 0 && colour_mode != 1; }

    bool operator==(const DisplayState&) const = default;

  private:
    static constexpr ShadePalettes initial_shade_palettes() {
        ShadePalettes palettes{};
        for (auto& palette : palettes) {
            palette = {0, 2, 4, 6};
        }
        return palettes;
    }
};

}  // namespace biosrt
