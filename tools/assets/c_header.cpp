// The C header of a conversion: its constants in an enum and its data in static const
// arrays, which compile as C11 and C++ whether a program uses them or not.
#include "tools/assets/c_header.hpp"

#include <cctype>
#include <cstdio>

namespace biosrt::assets {

std::string upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

namespace {

template <typename Word>
std::string c_array(const std::string& type, const std::string& name, const std::string& length,
                    const std::vector<Word>& values, int per_line) {
    // ISO C has no empty array: one of a single 0 stands for none, and the count says 0.
    if (values.empty()) {
        return "static const " + type + " " + name + "[1] = {0};\n";
    }
    std::string text = "static const " + type + " " + name + "[" + length + "] = {";
    const int digits = sizeof(Word) * 2;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i % static_cast<std::size_t>(per_line) == 0) {
            text += "\n   ";
        }
        char item[12];
        std::snprintf(item, sizeof item, " 0x%0*X,", digits, static_cast<unsigned>(values[i]));
        text += item;
    }
    return text + "\n};\n";
}

// The legend of the constants every header opens with.
constexpr const char* kHeaderLegend =
    "/* COLOUR_MODE: the ColourMode the data is for. TILE_BYTES: pattern bytes a tile.\n"
    " * The tiles go to FIRST_TILE on and the palettes, PALETTE_COLOURS colours each, to\n"
    " * FIRST_PALETTE on; the arrays below name palettes by these numbers. Colour 0 is\n"
    " * shared and transparent (in the 2-plane formats in palettes 4-7 and 12-15 only). */\n";

HeaderConstants kind_constants(const Assets& assets) {
    HeaderConstants constants;
    if (assets.format == TileFormat::k1bpp) {
        constants.emplace_back("1BPP_COLOURS", assets.colours_1bpp);
    }
    if (assets.mode == AssetMode::kMap) {
        constants.emplace_back("MAP_WIDTH", assets.map_width);
        constants.emplace_back("MAP_HEIGHT", assets.map_height);
        if (!assets.tileset_cells.empty()) {
            constants.emplace_back("MAP_LAYERS", assets.layer2_map.empty() ? 1 : 2);
            constants.emplace_back("TILESET_TILES", static_cast<long>(assets.tileset_cells.size()));
        }
    } else if (assets.mode == AssetMode::kSprites) {
        constants.emplace_back("FRAME_COUNT", assets.frame_count);
        constants.emplace_back("FRAME_WIDTH", assets.frame_columns);
        constants.emplace_back("FRAME_HEIGHT", assets.frame_rows);
        constants.emplace_back("FRAME_TILES", assets.frame_columns * assets.frame_rows);
    } else if (assets.mode == AssetMode::kFont) {
        constants.emplace_back("FIRST_CHAR", assets.first_char);
        constants.emplace_back("CHAR_COUNT", assets.char_count);
    } else if (!assets.cell_tiles.empty()) {
        constants.emplace_back("CELL_COLUMNS", assets.cell_columns);
        constants.emplace_back("CELL_ROWS", assets.cell_rows);
    }
    return constants;
}

std::string enum_text(const std::string& big, const HeaderConstants& constants) {
    std::string text = "enum {\n";
    for (std::size_t i = 0; i < constants.size(); ++i) {
        text += "    " + big + "_" + constants[i].first + " = " +
                std::to_string(constants[i].second) + (i + 1 < constants.size() ? ",\n" : "\n");
    }
    return text + "};\n";
}

// Four turns of each frame, each tile's sprite in braces of its own, as a C array of four
// dimensions wants them.
std::string frame_sprites_array(const Assets& assets, const std::string& name,
                                const std::string& big) {
    static const char* const kTurns[] = {"as drawn", "flipped horizontally", "flipped vertically",
                                         "flipped both ways"};
    const int tiles = assets.frame_columns * assets.frame_rows;
    std::string text = "static const uint16_t " + name + "_frame_sprites[" + big +
                       "_FRAME_COUNT][4][" + big + "_FRAME_TILES][3] = {\n";
    std::size_t at = 0;
    for (int f = 0; f < assets.frame_count; ++f) {
        text += "    { /* frame " + std::to_string(f) + " */\n";
        for (const char* turn : kTurns) {
            text += std::string("        { /* ") + turn + " */";
            for (int t = 0; t < tiles; ++t, at += 3) {
                char item[40];
                std::snprintf(item, sizeof item, " {0x%04X, %u, %u},",
                              static_cast<unsigned>(assets.frame_sprites[at]),
                              static_cast<unsigned>(assets.frame_sprites[at + 1]),
                              static_cast<unsigned>(assets.frame_sprites[at + 2]));
                text += (t % 4 == 0 ? "\n           " : "") + std::string(item);
            }
            text += "\n        },\n";
        }
        text += "    },\n";
    }
    return text + "};\n";
}

}  // namespace

std::string kind_arrays(const Assets& assets, const std::string& name) {
    const std::string big = upper(name);
    std::string text;
    if (assets.mode == AssetMode::kMap) {
        text += "/* MapCells, MAP_WIDTH a row, for disp_set_map_block. */\n";
        text += c_array("uint16_t", name + "_map", big + "_MAP_WIDTH * " + big + "_MAP_HEIGHT",
                        assets.map, assets.map_width);
        if (!assets.layer2_map.empty()) {
            text += "/* Layer 2's MapCells, as the map's. */\n";
            text += c_array("uint16_t", name + "_layer2_map",
                            big + "_MAP_WIDTH * " + big + "_MAP_HEIGHT", assets.layer2_map,
                            assets.map_width);
        }
        if (!assets.tileset_cells.empty()) {
            text += "/* The MapCell that shows each tile of the tile set, in its order. */\n";
            text += c_array("uint16_t", name + "_tileset_cells", big + "_TILESET_TILES",
                            assets.tileset_cells, 8);
        }
    } else if (assets.mode == AssetMode::kSprites) {
        text +=
            "/* SpriteTileWords, FRAME_TILES a frame in reading order within the frame; their\n"
            " * palette bits are the sprite palette, the palette's number - 8. */\n";
        text += c_array("uint16_t", name + "_sprite_tiles",
                        big + "_FRAME_COUNT * " + big + "_FRAME_TILES", assets.sprite_tiles,
                        assets.frame_columns * assets.frame_rows);
        if (!assets.frame_sprites.empty()) {
            text +=
                "/* For frame f turned t (0 as drawn, 1 flipped horizontally, 2 vertically,\n"
                " * 3 both), the sprites that draw it: SpriteTileWord, then x and y in pixels\n"
                " * from the frame's top-left corner. */\n";
            text += frame_sprites_array(assets, name, big);
        }
    } else {
        text += "/* The palette of each tile, by its number (FIRST_PALETTE and on). */\n";
        text += c_array("uint8_t", name + "_tile_palettes", big + "_TILE_COUNT",
                        assets.tile_palettes, 16);
        if (!assets.cell_tiles.empty()) {
            text += "/* The tile each 8 x 8 cell of the picture became, CELL_COLUMNS a row. */\n";
            text += c_array("uint16_t", name + "_cell_tiles",
                            big + "_CELL_COLUMNS * " + big + "_CELL_ROWS", assets.cell_tiles,
                            assets.cell_columns);
        }
        if (!assets.char_tiles.empty()) {
            text += "/* The tile of each code from FIRST_CHAR on. */\n";
            text += c_array("uint16_t", name + "_char_tiles", big + "_CHAR_COUNT",
                            assets.char_tiles, 8);
        }
    }
    return text;
}

std::string kind_enum(const Assets& assets, const std::string& name, HeaderConstants constants) {
    for (auto& constant : kind_constants(assets)) {
        constants.push_back(std::move(constant));
    }
    return enum_text(upper(name), constants);
}

std::string palettes_array(const Assets& assets, const std::string& name) {
    const std::string big = upper(name);
    std::string text;
    if (assets.shades) {
        text +=
            "/* One packed shade palette a palette: colour c's shade number in bits 4c-4c+2. */\n";
        text += c_array("uint16_t", name + "_palettes", big + "_PALETTE_COUNT",
                        palette_words(assets), 8);
        const auto map = shade_map_words(assets);
        text += "/* The ShadeMap, entries 0-3 then 4-7; the ShadeRgbTable, levels 0-15. */\n";
        text += c_array("uint16_t", name + "_shade_map", "2",
                        std::vector<uint16_t>(map.begin(), map.end()), 8);
        const auto rgb = shade_rgb_bytes(assets);
        text += c_array("uint8_t", name + "_shade_rgb", "64",
                        std::vector<uint8_t>(rgb.begin(), rgb.end()), 16);
    } else {
        text += "/* 12-bit colours, PALETTE_COLOURS a palette. */\n";
        text +=
            c_array("uint16_t", name + "_palettes",
                    big + "_PALETTE_COUNT * " + big + "_PALETTE_COLOURS", palette_words(assets), 8);
    }
    return text;
}

std::string tiles_array(const Assets& assets, const std::string& name) {
    const std::string big = upper(name);
    return c_array("uint8_t", name + "_tiles", big + "_TILE_COUNT * " + big + "_TILE_BYTES",
                   encoded_tiles(assets), 16);
}

std::string header_text(const Assets& assets, const std::string& name, const std::string& made_by) {
    const std::string big = upper(name);
    const HeaderConstants constants = {
        {"COLOUR_MODE", assets.colour_mode},
        {"TILE_BYTES", tile_bytes(assets.format)},
        {"FIRST_TILE", assets.first_tile},
        {"TILE_COUNT", static_cast<long>(assets.tiles.size())},
        {"FIRST_PALETTE", assets.first_palette},
        {"PALETTE_COUNT", static_cast<long>(assets.palettes.size())},
        {"PALETTE_COLOURS", palette_size(assets.format)},
    };
    std::string text = "/* " + name + ": " + made_by + "; do not edit. */\n";
    text += "#ifndef " + big + "_ASSETS_H\n#define " + big + "_ASSETS_H\n\n#include <stdint.h>\n\n";
    text += kHeaderLegend;
    text += kind_enum(assets, name, constants) + "\n";
    text += tiles_array(assets, name) + palettes_array(assets, name) + kind_arrays(assets, name);
    return text + "\n#endif\n";
}

}  // namespace biosrt::assets
