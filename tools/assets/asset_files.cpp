// The binary files of a conversion, and the one place every output is written through.
#include "tools/assets/asset_files.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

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

std::vector<OutputFile> shared_binary_files(const Assets& assets, const std::string& base) {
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
    return files;
}

std::string folder_base(const std::string& folder, const std::string& name) {
    return folder + (folder.empty() || folder.back() == '/' ? "" : "/") + name;
}

std::vector<OutputFile> binary_files(const Assets& assets, const std::string& folder,
                                     const std::string& name) {
    const std::string base = folder_base(folder, name);
    std::vector<OutputFile> files = shared_binary_files(assets, base);
    for (OutputFile& file : kind_binary_files(assets, base)) {
        files.push_back(std::move(file));
    }
    return files;
}

std::vector<uint8_t> depfile_bytes(const std::string& target,
                                   const std::vector<std::string>& inputs) {
    // Make's escapes: a space and a '#' by a backslash, a '$' by another.
    auto escaped = [](const std::string& path) {
        std::string text;
        for (char c : path) {
            if (c == ' ' || c == '#') {
                text += '\\';
            } else if (c == '$') {
                text += '$';
            }
            text += c;
        }
        return text;
    };
    std::string text = escaped(target) + ":";
    for (const std::string& input : inputs) {
        text += " \\\n  " + escaped(input);
    }
    text += '\n';
    return {text.begin(), text.end()};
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

void write_outputs(const std::vector<OutputFile>& files, const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    std::vector<std::string> missing;
    for (const std::string& given : folders) {
        if (!fs::is_directory(given, ignored)) {
            missing.push_back(given);
        }
    }
    std::vector<OutputFile> outside;
    for (const OutputFile& file : files) {
        const bool inside = std::any_of(missing.begin(), missing.end(), [&](const std::string& f) {
            return file.path.starts_with(f);
        });
        if (!inside) {
            outside.push_back(file);
        }
    }
    // A folder to be made is made only once every file outside it is known to be writable.
    auto without_slash = [](std::string folder) {
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        return folder;
    };
    for (const std::string& given : missing) {
        if (const int error = save_check(without_slash(given).c_str()); error != 0) {
            throw AssetError(given + ": the folder cannot be made (" + std::strerror(error) + ")");
        }
    }
    if (!missing.empty()) {
        check_outputs(outside);
    }
    for (const std::string& given : missing) {
        if (!fs::create_directory(without_slash(given), ignored)) {
            throw AssetError(given + ": the folder cannot be made (" + ignored.message() + ")");
        }
    }
    write_outputs(files);
}

}  // namespace biosrt::assets
