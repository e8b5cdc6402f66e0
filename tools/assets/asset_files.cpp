// Header and binary writers.
#include "tools/assets/asset_files.hpp"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/output_paths.hpp"
#include "display/caller_bytes.hpp"
#include "extras/file_save.hpp"
#include "tools/assets/asset_error.hpp"

namespace biosrt::assets {
namespace {

std::string upper(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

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

}  // namespace

std::vector<uint8_t> little_endian_bytes(const std::vector<uint16_t>& words) {
    std::vector<uint8_t> bytes(words.size() * 2);
    for (std::size_t i = 0; i < words.size(); ++i) {
        write_le16(&bytes[i * 2], words[i]);
    }
    return bytes;
}

std::string c_name_of(const std::string& stem) {
    std::string name;
    for (char c : stem) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) {
        name.insert(name.begin(), '_');
    }
    return name;
}

std::string header_text(const Assets& assets, const std::string& name, const std::string& made_by) {
    const std::string big = upper(name);
    std::vector<std::pair<std::string, long>> constants = {
        {"COLOUR_MODE", assets.colour_mode},
        {"TILE_BYTES", tile_bytes(assets.format)},
        {"FIRST_TILE", assets.first_tile},
        {"TILE_COUNT", static_cast<long>(assets.tiles.size())},
        {"FIRST_PALETTE", assets.first_palette},
        {"PALETTE_COUNT", static_cast<long>(assets.palettes.size())},
        {"PALETTE_COLOURS", palette_size(assets.format)},
    };
    if (assets.format == TileFormat::k1bpp) {
        constants.emplace_back("1BPP_COLOURS", assets.colours_1bpp);
    }
    if (assets.mode == AssetMode::kMap) {
        constants.emplace_back("MAP_WIDTH", assets.map_width);
        constants.emplace_back("MAP_HEIGHT", assets.map_height);
    } else if (assets.mode == AssetMode::kSprites) {
        constants.emplace_back("FRAME_COUNT", assets.frame_count);
        constants.emplace_back("FRAME_WIDTH", assets.frame_columns);
        constants.emplace_back("FRAME_HEIGHT", assets.frame_rows);
        constants.emplace_back("FRAME_TILES", assets.frame_columns * assets.frame_rows);
    } else if (assets.mode == AssetMode::kFont) {
        constants.emplace_back("FIRST_CHAR", kFontFirstChar);
        constants.emplace_back("CHAR_COUNT", kFontChars);
    }

    std::string text = "/* " + name + ": " + made_by + "; do not edit. */\n";
    text += "#ifndef " + big + "_ASSETS_H\n#define " + big + "_ASSETS_H\n\n#include <stdint.h>\n\n";
    text += "/* COLOUR_MODE: the ColourMode the data is for. TILE_BYTES: pattern bytes a tile.\n";
    text +=
        " * The tiles go to FIRST_TILE on; palette p of the data is palette FIRST_PALETTE + p,\n";
    text += " * PALETTE_COLOURS colours each, colour 0 shared and transparent. */\nenum {\n";
    for (std::size_t i = 0; i < constants.size(); ++i) {
        text += "    " + big + "_" + constants[i].first + " = " +
                std::to_string(constants[i].second) + (i + 1 < constants.size() ? ",\n" : "\n");
    }
    text += "};\n\n";
    text += c_array("uint8_t", name + "_tiles", big + "_TILE_COUNT * " + big + "_TILE_BYTES",
                    encoded_tiles(assets), 16);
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
    if (assets.mode == AssetMode::kMap) {
        text += "/* MapCells, MAP_WIDTH a row, for disp_set_map_block. */\n";
        text += c_array("uint16_t", name + "_map", big + "_MAP_WIDTH * " + big + "_MAP_HEIGHT",
                        assets.map, assets.map_width);
    } else if (assets.mode == AssetMode::kSprites) {
        text += "/* SpriteTileWords, FRAME_TILES a frame in reading order within the frame. */\n";
        text += c_array("uint16_t", name + "_sprite_tiles",
                        big + "_FRAME_COUNT * " + big + "_FRAME_TILES", assets.sprite_tiles,
                        assets.frame_columns * assets.frame_rows);
    } else {
        text += "/* The palette number of each tile. */\n";
        text += c_array("uint8_t", name + "_tile_palettes", big + "_TILE_COUNT",
                        assets.tile_palettes, 16);
    }
    return text + "\n#endif\n";
}

std::vector<std::string> binary_file_names(const std::string& folder, const std::string& name,
                                           AssetMode mode, bool shades) {
    const std::string base = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name;
    std::vector<std::string> names = {base + "_tiles.bin", base + "_palettes.bin"};
    if (shades) {
        names.push_back(base + "_shade_map.bin");
        names.push_back(base + "_shade_rgb.bin");
    }
    names.push_back(base + (mode == AssetMode::kMap       ? "_map.bin"
                            : mode == AssetMode::kSprites ? "_sprite_tiles.bin"
                                                          : "_tile_palettes.bin"));
    return names;
}

std::vector<OutputFile> binary_files(const Assets& assets, const std::string& folder,
                                     const std::string& name) {
    std::vector<std::vector<uint8_t>> arrays = {encoded_tiles(assets),
                                                little_endian_bytes(palette_words(assets))};
    if (assets.shades) {
        const auto map = shade_map_words(assets);
        const auto rgb = shade_rgb_bytes(assets);
        arrays.push_back(little_endian_bytes(std::vector<uint16_t>(map.begin(), map.end())));
        arrays.emplace_back(rgb.begin(), rgb.end());
    }
    if (assets.mode == AssetMode::kMap) {
        arrays.push_back(little_endian_bytes(assets.map));
    } else if (assets.mode == AssetMode::kSprites) {
        arrays.push_back(little_endian_bytes(assets.sprite_tiles));
    } else {
        arrays.push_back(assets.tile_palettes);
    }
    const std::vector<std::string> names =
        binary_file_names(folder, name, assets.mode, assets.shades);
    std::vector<OutputFile> files;
    for (std::size_t i = 0; i < names.size(); ++i) {
        files.push_back({names[i], std::move(arrays[i])});
    }
    return files;
}

void check_outputs(const std::vector<OutputFile>& files) {
    for (const OutputFile& file : files) {
        if (const int error = save_check(file.path.c_str()); error != 0) {
            throw AssetError(file.path + ": cannot be written (" + std::strerror(error) + ")");
        }
    }
}

void check_names(const std::vector<std::string>& inputs, const std::vector<OutputFile>& files) {
    std::vector<NamedFile> named;
    for (const std::string& input : inputs) {
        named.push_back({"the picture", input, FileUse::read});
    }
    for (const OutputFile& file : files) {
        named.push_back({file.option, file.path, FileUse::write});
    }
    if (const std::string problem = shared_file_problem(named); !problem.empty()) {
        throw AssetError(problem);
    }
}

void write_outputs(const std::vector<OutputFile>& files) {
    check_names({}, files);
    check_outputs(files);
    const auto failed = [](const OutputFile& file) {
        return AssetError(file.path + ": cannot be written (" + std::strerror(errno) + ")");
    };
    // Every file complete beside its name before any takes it; a stage left uncommitted when
    // one fails leaves its file as it was.
    std::vector<FileStage> stages(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const OutputFile& file = files[i];
        if (stages[i].prepare(file.path.c_str(), file.bytes.data(), file.bytes.size()) !=
            kFileDone) {
            throw failed(file);
        }
    }
    // Those written in place first (a device, a FIFO): only they can fail part-way.
    for (const bool in_place : {true, false}) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (stages[i].in_place() == in_place && stages[i].commit() != kFileDone) {
                throw failed(files[i]);
            }
        }
    }
}

}  // namespace biosrt::assets
