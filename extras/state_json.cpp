// The state document, written with nlohmann::json.
#include "extras/state_json.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace biosrt {
namespace {

using json = nlohmann::ordered_json;

json window_json(const ScreenWindow& window) {
    return {{"left", window.left},
            {"top", window.top},
            {"right", window.right},
            {"bottom", window.bottom}};
}

json control_json(uint16_t control) {
    static constexpr std::array<std::string_view, 4> kModes = {"none", "none", "inside", "outside"};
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

json sprite_json(const DisplayState& d, int n, int end) {
    const SpriteEntry& sprite = d.sprites[n];
    return {{"number", n},
            {"position", sprite.position},
            {"x", sprite.position & 0xFF},
            {"y", sprite.position >> 8},
            {"tile_word", sprite.tile},
            {"tile", sprite.tile & 0x01FF},
            {"palette", 8 + ((sprite.tile >> 9) & 7)},
            {"window_side", (sprite.tile & 0x1000) != 0 ? "outside" : "inside"},
            {"in_front", (sprite.tile & 0x2000) != 0},
            {"hflip", (sprite.tile & 0x4000) != 0},
            {"vflip", (sprite.tile & 0x8000) != 0},
            {"in_range", n >= d.sprite_first && n < end}};
}

// A value of an override: the number, or null where it leaves the running scroll unchanged.
json override_value(uint16_t value) {
    return value == kOverrideUnchanged ? json(nullptr) : json(value);
}

json line_overrides_json(const DisplayState& d) {
    json lines = json::array();
    for (int line = 0; line < kScreenHeight; ++line) {
        const LineOverride& entry = d.line_overrides[line];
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

}  // namespace

std::string state_json(const Runtime& runtime) {
    const DisplayState& d = runtime.display;
    const int end = std::min(d.sprite_first + d.sprite_count, kSpriteCount);
    json sprites = json::array();
    for (int n = 0; n < kSpriteCount; ++n) {
        sprites.push_back(sprite_json(d, n, end));
    }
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
        {"colours_1bpp", {{"foreground", d.fg_colour_1bpp}, {"background", d.bg_colour_1bpp}}},
        {"output",
         {{"layout", get_output_layout(runtime.screen_output)},
          {"layout_word", runtime.screen_output.layout_word},
          {"column_drop_phase", runtime.screen_output.column_drop_phase}}},
        {"key_word",
         {{"latched", runtime.keyboard.latched_key_word},
          {"live", runtime.keyboard.live_key_word()}}},
        {"tick_count", runtime.tick_count},
    };
    return document.dump(2) + "\n";
}

}  // namespace biosrt
