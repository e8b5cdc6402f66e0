// The preview goes through the display services with the encoded bytes, so it shows what a
// client that loads the converter's output gets, through the renderer a client runs on; the
// background it shows is found by composing the picture on two backgrounds.
#include "tools/assets/preview.hpp"

#include <algorithm>
#include <sstream>

#include "app/screen_dump.hpp"
#include "backends/headless/headless_backend.hpp"
#include "display/colour_services.hpp"
#include "display/map_services.hpp"
#include "display/shade_services.hpp"
#include "display/sprite_services.hpp"
#include "display/tile_patterns.hpp"
#include "display/tile_words.hpp"
#include "extras/png_file.hpp"
#include "pc/virtual_pc.hpp"
#include "render/picture_area.hpp"
#include "runtime/frame_tick.hpp"
#include "runtime/runtime.hpp"
#include "runtime/runtime_control.hpp"
#include "tools/assets/asset_files.hpp"

namespace biosrt::assets {
namespace {

// Draws converted assets by running them through a headless runtime and reading back its screen.
// composed does the work: it loads palettes and tiles from one Assets, lays out the map, tiles or
// sprites of another, sets the ControlWord and ticks the frame. compose_preview returns one such
// picture. preview_png makes two that differ in their background bits alone, and
// checker_the_background compares them pixel by pixel to paint a checkerboard into the image made
// from the first. The palettes, tiles and cells have to be in place before the ticks, since these
// compose the picture.
void load_colours(DisplayState& display, const Assets& assets) {
    set_colour_mode(display, assets.colour_mode);
    const std::vector<uint16_t> words = palette_words(assets);
    if (assets.shades) {
        // In the shade mode a word is a whole palette, so the index counts palettes; the colour
        // path below has one word a colour instead.
        for (std::size_t p = 0; p < words.size(); ++p) {
            set_shade_palette(display, static_cast<uint16_t>(assets.first_palette + p), words[p]);
        }
        const auto map = shade_map_words(assets);
        set_shade_map(display, map[0], map[1]);
        const auto rgb = shade_rgb_bytes(assets);
        set_shade_rgb_table(display, rgb.data());
        return;
    }
    const auto size = static_cast<std::size_t>(palette_size(assets.format));
    // The words are one flat run, palette after palette, so this needs palette_size words from
    // each. With 16 colours and first_palette 2, word 35 is colour 3 of palette 4.
    for (std::size_t i = 0; i < words.size(); ++i) {
        set_palette_colour(display, static_cast<uint16_t>(assets.first_palette + i / size),
                           static_cast<uint16_t>(i % size), words[i]);
    }
}

void load_tiles(DisplayState& display, const Assets& assets) {
    const std::vector<uint8_t> bytes = encoded_tiles(assets);
    const auto first = static_cast<uint16_t>(assets.first_tile);
    const auto count = static_cast<uint16_t>(assets.tiles.size());
    switch (assets.format) {
        case TileFormat::k1bpp:
            set_1bpp_colours(display, assets.colours_1bpp);
            set_tiles_1bpp(display, first, count, bytes.data());
            break;
        case TileFormat::k2bpp:
            set_tiles_2bpp(display, first, count, bytes.data());
            break;
        default:
            set_tiles_4bpp(display, first, count, bytes.data());
            break;
    }
}

// A cell that shows nothing: a tile the assets leave empty, in palette 4, whose colour 0 is
// transparent in every ColourMode. With all 512 tiles taken, tile 0 stands in.
uint16_t empty_cell(const Assets& assets) {
    // The tile just past the last loaded one: first_tile 10 with 30 tiles gives tile 40.
    const std::size_t free_tile = assets.first_tile + assets.tiles.size();
    return make_cell(free_tile < kTileCount ? free_tile : 0, 4);
}

// Tiles in rows of `columns` cells from the top-left corner of layer 1.
void lay_out_tiles(DisplayState& display, const Assets& assets, int columns, uint16_t empty) {
    std::vector<uint16_t> cells;
    // Cell t shows tile first_tile + t, so the entries of tile_palettes have to stand in tile
    // order.
    for (std::size_t t = 0; t < assets.tile_palettes.size(); ++t) {
        cells.push_back(make_cell(assets.first_tile + t, assets.tile_palettes[t]));
    }
    // Rounds up to whole rows and fills the rest with the empty cell: 35 cells in 16 columns
    // become 48, the last 13 empty.
    cells.resize((cells.size() + columns - 1) / columns * columns, empty);
    const std::vector<uint8_t> bytes = little_endian_bytes(cells);
    // Rows past the 32nd are left out. The limit comes before the cast, as 260 rows would turn
    // into 4 in a uint8_t.
    const auto rows = static_cast<uint8_t>(std::min<std::size_t>(cells.size() / columns, 32));
    set_map_block(display, {0, 0, 0, static_cast<uint8_t>(columns), rows}, bytes.data());
}

void place_sprites(DisplayState& display, const Assets& assets) {
    const int frame_width = assets.frame_columns * 8;
    const int frame_height = assets.frame_rows * 8;
    // A frame wider than the screen would give 0 here, and the loop divides by this number.
    const int per_row = std::max(1, kScreenWidth / frame_width);
    const int frame_tiles = assets.frame_columns * assets.frame_rows;
    uint16_t sprite = 0;
    for (int f = 0; f < assets.frame_count; ++f) {
        const int left = f % per_row * frame_width;
        const int top = f / per_row * frame_height;
        // A frame is placed whole or not at all, and the first that does not fit ends the loop.
        // With 16 tiles a frame, 128 sprites hold 8 frames.
        if (top + frame_height > kScreenHeight || sprite + frame_tiles > kSpriteCount) {
            break;
        }
        for (int t = 0; t < frame_tiles; ++t, ++sprite) {
            set_sprite_tile(display, sprite,
                            assets.sprite_tiles[static_cast<std::size_t>(f * frame_tiles + t)]);
            // Tiles run row by row within a frame: in a frame 2 columns wide, tile 3 is at column
            // 1, row 1, so 8 pixels right of and below the frame's corner.
            const int x = left + t % assets.frame_columns * 8;
            const int y = top + t / assets.frame_columns * 8;
            // x goes in the low byte and y in the high byte: x 16 and y 8 give 0x0810.
            set_sprite_position(display, sprite, static_cast<uint16_t>(x | y << 8));
        }
    }
    set_sprite_range(display, 0, sprite);
}

void set_map(DisplayState& display, uint8_t layer, const Assets& assets,
             const std::vector<uint16_t>& map) {
    // Layers count from 0 here, so layer 0 is the one kControlLayer1 turns on. The map has to hold
    // map_width * map_height cells.
    const std::vector<uint8_t> cells = little_endian_bytes(map);
    set_map_block(display,
                  {layer, 0, 0, static_cast<uint8_t>(assets.map_width),
                   static_cast<uint8_t>(assets.map_height)},
                  cells.data());
}

// The runtime composes the picture with the background bits of the ControlWord `background`.
PreviewScreen composed(const Assets& loaded, const Assets& shown, uint16_t background) {
    std::ostringstream text;
    // Each object is built on the one before it, so the order of declaration matters. A new set
    // for each call keeps one composition from leaving anything behind for the next.
    HeadlessBackend backend({}, text);
    VirtualPc pc(backend);
    Runtime runtime(pc);
    start_runtime(runtime);
    DisplayState& display = runtime.display;
    load_colours(display, loaded);
    load_tiles(display, loaded);
    // Taken from `loaded`, not `shown`: in a shared tile space the tile after those of `shown` may
    // belong to another asset.
    const uint16_t empty = empty_cell(loaded);
    // Without this, cells the layout does not cover would keep what start_runtime left in them.
    fill_map_block(display, {0, 0, 0, kMapColumns, kMapColumns}, empty);
    uint16_t control = kControlLayer1;
    switch (shown.mode) {
        case AssetMode::kMap:
            set_map(display, 0, shown, shown.map);
            if (!shown.layer2_map.empty()) {
                fill_map_block(display, {1, 0, 0, kMapColumns, kMapColumns}, empty);
                set_map(display, 1, shown, shown.layer2_map);
                control |= kControlLayer2;
            }
            break;
        case AssetMode::kTiles:
            lay_out_tiles(display, shown, kScreenWidth / 8, empty);
            break;
        case AssetMode::kFont:
            lay_out_tiles(display, shown, 16, empty);
            break;
        case AssetMode::kSprites:
            place_sprites(display, shown);
            // Replaces the layer 1 bit instead of adding to it, so sprites are shown without a
            // layer behind them.
            control = kControlSprites;
            break;
    }
    display.control = static_cast<uint16_t>(control | background);
    // The first tick composes the picture, the second shows it.
    tick_frame(runtime);
    tick_frame(runtime);
    return {pc.screen, pc.colours};
}

// In the shade mode the background is host colour 50h, which no drawn pixel takes; in the
// colour modes it is the pixel that changes with the ControlWord's background bits.
constexpr uint8_t kShadeBackground = 0x50;
constexpr uint16_t kOtherBackground = 1 << 8;

// Whether any pixel shows the background.
bool checker_the_background(const Assets& loaded, const PreviewScreen& first,
                            const PreviewScreen& second, RgbImage& image) {
    constexpr Rgb kLight{0xCC, 0xCC, 0xCC};
    constexpr Rgb kDark{0x99, 0x99, 0x99};
    const HostRect area = picture_areas(0).front();
    bool checkered = false;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * kHostWidth + x;
            // Comparing two pictures tells a drawn pixel from the background even where both have
            // the same colour in the first picture: the drawn one stays the same in the second.
            const bool background = loaded.colour_mode == 0 ? first.screen[i] == kShadeBackground
                                                            : first.screen[i] != second.screen[i];
            if (background) {
                // Squares of 4 x 4 host pixels counted from the corner of the picture area: 5
                // pixels right of it in the top row, 1 + 0 is odd and the pixel is dark.
                image.at(x, y) = ((x - area.x) / 4 + (y - area.y) / 4) % 2 == 0 ? kLight : kDark;
                checkered = true;
            }
        }
    }
    return checkered;
}

}  // namespace

PreviewScreen compose_preview(const Assets& assets) {
    return compose_preview(assets, assets);
}

PreviewScreen compose_preview(const Assets& loaded, const Assets& shown) {
    return composed(loaded, shown, 0);
}

PreviewPng preview_png(const Assets& assets) {
    return preview_png(assets, assets);
}

PreviewPng preview_png(const Assets& loaded, const Assets& shown) {
    const PreviewScreen first = composed(loaded, shown, 0);
    const PreviewScreen second = composed(loaded, shown, kOtherBackground);
    RgbImage image = screen_image(first.screen, first.colours);
    const bool checkered = checker_the_background(loaded, first, second, image);
    return {png_bytes(image), checkered};
}

}  // namespace biosrt::assets
