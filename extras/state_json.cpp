// The state document, written with nlohmann::json.
#include "extras/state_json.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "display/colour_services.hpp"
#include "display/shade_services.hpp"
#include "display/tile_patterns.hpp"
#include "display/tile_words.hpp"
#include "extras/value_text.hpp"

namespace biosrt {
namespace {

using json = nlohmann::ordered_json;

// Turns the display state, with the screen output, keyboard and tick values of the runtime, into
// one indented JSON text. state_json at the end is the entry point: it works out the end of the
// sprite range, then joins the parts that the helpers return. The helpers only read the state and
// share nothing else, so one can change without upsetting another. The ordered JSON type keeps
// keys in the order they are written here, so moving a key changes the text. Larger arrays are
// built first and then moved into their parents, which avoids copying whole trees.
json window_json(const ScreenWindow& window) {
    return {{"left", window.left},
            {"top", window.top},
            {"right", window.right},
            {"bottom", window.bottom}};
}

json control_json(uint16_t control) {
    // Indexed by the two mode bits, so it needs all four entries. Modes 0 and 1 both read as
    // "none"; only the number written beside the word tells them apart.
    static constexpr std::array<std::string_view, 4> kModes = {"none", "none", "inside", "outside"};
    // The mode sits in bits 4 and 5, and the mask keeps the index within 0-3. A control of 0x0130
    // gives mode 3, "outside", and a background of 1.
    const int mode = (control >> 4) & 3;
    return {{"value", control},
            {"layer1_shown", (control & kControlLayer1) != 0},
            {"layer2_shown", (control & kControlLayer2) != 0},
            {"sprites_shown", (control & kControlSprites) != 0},
            {"sprite_window", (control & kControlSpriteWindow) != 0},
            {"layer2_window_mode", mode},
            {"layer2_window", kModes[mode]},
            {"background", control >> 8}};
}

// end is one past the last sprite of the range, already cut to the table size by state_json, so
// in_range agrees with in_sprite_range.
json sprite_json(const DisplayState& d, int n, int end) {
    const SpriteEntry& sprite = d.sprites[n];
    // The low byte of the position is x and the high byte is y: 0x5020 gives x 32 and y 80. The
    // tile word goes out whole and again as its fields; the palette drawn with and the raw palette
    // field are separate keys because they can differ.
    return {{"number", n},
            {"position", sprite.position},
            {"x", sprite.position & 0xFF},
            {"y", sprite.position >> 8},
            {"tile_word", sprite.tile},
            {"tile", sprite_tile_number(sprite.tile)},
            {"palette", sprite_drawn_palette(sprite.tile)},
            {"palette_field", sprite_palette(sprite.tile)},
            {"window_side", sprite_outside_window(sprite.tile) ? "outside" : "inside"},
            {"in_front", sprite_in_front(sprite.tile)},
            {"hflip", sprite_hflip(sprite.tile)},
            {"vflip", sprite_vflip(sprite.tile)},
            {"in_range", n >= d.sprite_first && n < end}};
}

// A value of an override: the number, or null where it leaves the running scroll unchanged.
json override_value(uint16_t value) {
    return value == kOverrideUnchanged ? json(nullptr) : json(value);
}

json line_overrides_json(const DisplayState& d) {
    // Made an array from the start, so a state with no active override gives [] and not null.
    json lines = json::array();
    for (int line = 0; line < kScreenHeight; ++line) {
        const LineOverride& entry = d.line_overrides[line];
        // Inactive lines are left out, so an entry's place in the array is not its line number;
        // readers must use the "line" key.
        if (entry.active == 0) {
            continue;
        }
        lines.push_back({{"line", line},
                         {"active", entry.active},
                         {"layer1_x", override_value(entry.layer1_x)},
                         {"layer1_y", override_value(entry.layer1_y)},
                         {"layer2_x", override_value(entry.layer2_x)},
                         {"layer2_y", override_value(entry.layer2_y)}});
    }
    return lines;
}

// A word as the public header writes its constants: "1801".
std::string hex_word(unsigned value) {
    // Four digits and the terminator fit easily. The mask keeps the value to 16 bits, so the text
    // has exactly four digits: 0x1A gives "001A" and 0x12345 gives "2345".
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

// Each map as 32 rows of 32 MapCells.
json maps_json(const DisplayState& d) {
    json maps = json::object();
    for (int layer = 0; layer < 2; ++layer) {
        json rows = json::array();
        // Rows are counted with kMapColumns too, so this relies on the map being square.
        for (int y = 0; y < kMapColumns; ++y) {
            json row = json::array();
            for (int x = 0; x < kMapColumns; ++x) {
                // Cells are stored row by row: with 32 columns, x 3 of row 2 is cell 2 * 32 + 3 =
                // 67.
                row.push_back(hex_word(d.maps[layer][y * kMapColumns + x]));
            }
            rows.push_back(std::move(row));
        }
        maps[layer == 0 ? "layer1" : "layer2"] = std::move(rows);
    }
    return maps;
}

// A colour table entry as the 12-bit client colour that stores it.
std::string rgb12(const RgbEntry& c) {
    return hex_word(rgb12_of(c));
}

// The same entry as the word, its 6-bit components and the 8-bit colour the screen shows.
json colour_json(const RgbEntry& c) {
    // The word and the 8-bit colour are strings, while the three components in braces become an
    // array of numbers.
    return {{"word", rgb12(c)},
            {"rgb", {c.red, c.green, c.blue}},
            {"rgb8", rgb8_text(c.red, c.green, c.blue)}};
}

json colour_tables_json(const DisplayState& d) {
    json rgb_2bpp = json::array();
    json rgb_4bpp = json::array();
    json colours_2bpp = json::array();
    json colours_4bpp = json::array();
    json shade_palettes = json::array();
    // Both tables hold their palettes end to end, 4 colours each in one and 16 in the other:
    // palette 5, colour 2 is entry 22 of the first and entry 82 of the second. Each colour goes
    // out twice, as a bare word and in full through colour_json.
    for (int palette = 0; palette < 16; ++palette) {
        json two = json::array();
        json two_colours = json::array();
        for (int c = 0; c < 4; ++c) {
            two.push_back(rgb12(d.rgb_2bpp[palette * 4 + c]));
            two_colours.push_back(colour_json(d.rgb_2bpp[palette * 4 + c]));
        }
        rgb_2bpp.push_back(std::move(two));
        colours_2bpp.push_back(std::move(two_colours));
        json four = json::array();
        json four_colours = json::array();
        for (int c = 0; c < 16; ++c) {
            four.push_back(rgb12(d.rgb_4bpp[palette * 16 + c]));
            four_colours.push_back(colour_json(d.rgb_4bpp[palette * 16 + c]));
        }
        rgb_4bpp.push_back(std::move(four));
        colours_4bpp.push_back(std::move(four_colours));
        // Each shade palette is written as one packed word and as its separate shades, so that
        // either form can be read directly.
        shade_palettes.push_back(
            {{"word", hex_word(get_shade_palette(d, static_cast<uint16_t>(palette)))},
             {"shades", d.shade_palettes[palette]}});
    }
    json shade_rgb = json::array();
    for (const RgbEntry& level : d.shade_rgb) {
        shade_rgb.push_back({level.red, level.green, level.blue});
    }
    return {{"rgb_2bpp", std::move(rgb_2bpp)},
            {"rgb_4bpp", std::move(rgb_4bpp)},
            {"rgb_2bpp_colours", std::move(colours_2bpp)},
            {"rgb_4bpp_colours", std::move(colours_4bpp)},
            {"shade_palettes", std::move(shade_palettes)},
            {"shade_map",
             {{"low", hex_word(get_shade_map_low(d))},
              {"high", hex_word(get_shade_map_high(d))},
              {"levels", d.shade_map}}},
            {"shade_rgb", std::move(shade_rgb)}};
}

// Each tile as 8 rows of 8 colour numbers, one hex digit a pixel (the uploads write 0-15).
json tiles_json(const DisplayState& d) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    json tiles = json::array();
    for (int tile = 0; tile < kTileCount; ++tile) {
        json rows = json::array();
        for (int y = 0; y < 8; ++y) {
            // The parentheses matter: braces would make a string of two characters, and the
            // indexing below needs eight.
            std::string row(8, '0');
            for (int x = 0; x < 8; ++x) {
                // The mask keeps the index inside the digit table whatever the byte holds; 0x1A
                // would show as "A". Pixel 3 of row 2 is entry 2 * 8 + 3 = 19 of its tile.
                row[x] = kDigits[d.tiles[tile * kTilePixels + y * 8 + x] & 15];
            }
            rows.push_back(std::move(row));
        }
        tiles.push_back(std::move(rows));
    }
    return tiles;
}

}  // namespace

std::string state_json(const Runtime& runtime) {
    const DisplayState& d = runtime.display;
    // Cut to the table so that the range never names a sprite that isn't there: with 128 sprites,
    // a first of 120 and a count of 20 end at 128, not 140.
    const int end = std::min(d.sprite_first + d.sprite_count, kSpriteCount);
    json sprites = json::array();
    for (int n = 0; n < kSpriteCount; ++n) {
        sprites.push_back(sprite_json(d, n, end));
    }
    // Nested braces of a string and a value become objects. sprites is moved in because nothing
    // reads it afterwards.
    json document = {
        {"control", control_json(d.control)},
        {"colour_mode", d.colour_mode},
        {"colour_model", d.colour_model},
        {"scroll",
         {{"layer1", {{"x", d.scroll[0].x}, {"y", d.scroll[0].y}}},
          {"layer2", {{"x", d.scroll[1].x}, {"y", d.scroll[1].y}}}}},
        {"layer2_window", window_json(d.layer2_window)},
        {"sprite_window", window_json(d.sprite_window)},
        {"sprite_range", {{"first", d.sprite_first}, {"count", d.sprite_count}}},
        {"sprites", std::move(sprites)},
        {"line_overrides", line_overrides_json(d)},
        {"colours_1bpp",
         {{"foreground", d.fg_colour_1bpp},
          {"background", d.bg_colour_1bpp},
          {"word", hex_word(get_1bpp_colours(d))}}},
        {"colour_tables", colour_tables_json(d)},
        {"maps", maps_json(d)},
        {"output",
         {{"layout", get_output_layout(runtime.screen_output)},
          {"layout_word", runtime.screen_output.layout_word},
          {"column_drop_phase", runtime.screen_output.column_drop_phase}}},
        {"key_word",
         {{"latched", runtime.keyboard.latched_key_word},
          {"live", runtime.keyboard.live_key_word()}}},
        {"tick_count", runtime.tick_count},
        {"tiles", tiles_json(d)},
    };
    return document.dump(2) + "\n";
}

}  // namespace biosrt
