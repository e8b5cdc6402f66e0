// The binary files of a conversion, and the one place every output is written through.
#include "tools/assets/asset_files.hpp"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "display/caller_bytes.hpp"
#include "extras/file_save.hpp"
#include "tools/assets/asset_error.hpp"

namespace biosrt::assets {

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

std::vector<OutputFile> kind_binary_files(const Assets& assets, const std::string& base) {
    std::vector<OutputFile> files;
    if (assets.mode == AssetMode::kMap) {
        files.push_back({base + "_map.bin", little_endian_bytes(assets.map)});
        if (!assets.layer2_map.empty()) {
            files.push_back({base + "_layer2_map.bin", little_endian_bytes(assets.layer2_map)});
        }
        if (!assets.tileset_cells.empty()) {
            files.push_back(
                {base + "_tileset_cells.bin", little_endian_bytes(assets.tileset_cells)});
        }
    } else if (assets.mode == AssetMode::kSprites) {
        files.push_back({base + "_sprite_tiles.bin", little_endian_bytes(assets.sprite_tiles)});
        if (!assets.frame_sprites.empty()) {
            files.push_back(
                {base + "_frame_sprites.bin", little_endian_bytes(assets.frame_sprites)});
        }
    } else {
        files.push_back({base + "_tile_palettes.bin", assets.tile_palettes});
        if (!assets.cell_tiles.empty()) {
            files.push_back({base + "_cell_tiles.bin", little_endian_bytes(assets.cell_tiles)});
        }
        if (!assets.char_tiles.empty()) {
            files.push_back({base + "_char_tiles.bin", little_endian_bytes(assets.char_tiles)});
        }
    }
    return files;
}

std::vector<OutputFile> binary_files(const Assets& assets, const std::string& folder,
                                     const std::string& name) {
    const std::string base = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name;
    std::vector<OutputFile> files = {
        {base + "_tiles.bin", encoded_tiles(assets)},
        {base + "_palettes.bin", little_endian_bytes(palette_words(assets))}};
    if (assets.shades) {
        const auto map = shade_map_words(assets);
        const auto rgb = shade_rgb_bytes(assets);
        files.push_back({base + "_shade_map.bin",
                         little_endian_bytes(std::vector<uint16_t>(map.begin(), map.end()))});
        files.push_back({base + "_shade_rgb.bin", std::vector<uint8_t>(rgb.begin(), rgb.end())});
    }
    for (OutputFile& file : kind_binary_files(assets, base)) {
        files.push_back(std::move(file));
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

void write_outputs(const std::vector<OutputFile>& files) {
    check_outputs(files);
    for (const OutputFile& file : files) {
        if (save_file(file.path.c_str(), file.bytes.data(), file.bytes.size()) != kFileDone) {
            throw AssetError(file.path + ": cannot be written (" + std::strerror(errno) + ")");
        }
    }
}

}  // namespace biosrt::assets
