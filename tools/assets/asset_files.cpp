// The binary files of a conversion, and the one place every output is written through.
#include "tools/assets/asset_files.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/output_paths.hpp"
#include "display/caller_bytes.hpp"
#include "extras/file_save.hpp"
#include "tools/assets/asset_error.hpp"

namespace biosrt::assets {

// Two bytes a word, sized up front, so word i fills bytes 2i and 2i + 1 whatever the host's own
// byte order: 0x1234 becomes 0x34, 0x12. No words give no bytes.
std::vector<uint8_t> little_endian_bytes(const std::vector<uint16_t>& words) {
    std::vector<uint8_t> bytes(words.size() * 2);
    for (std::size_t i = 0; i < words.size(); ++i) {
        write_le16(&bytes[i * 2], words[i]);
    }
    return bytes;
}

// Works a byte at a time, so different stems can end up as one name: "a-b" and "a b" both give
// "a_b". The casts to unsigned char are needed because isalnum and isdigit are undefined for a
// negative char.
std::string c_name_of(const std::string& stem) {
    std::string name;
    for (char c : stem) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    // The empty test comes first, since front() needs a character. An empty stem becomes "_", and
    // "8x8 font" becomes "_8x8_font".
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) {
        name.insert(name.begin(), '_');
    }
    return name;
}

// An array left empty gets no file, so a reader must take a missing file as "not used". A name
// added here belongs in kind_binary_names too, which has to foresee it from the options alone.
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
        // Already one byte a tile, so it goes out without little_endian_bytes.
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
        // The map's entries are copied into a vector of 16-bit words because that is what
        // little_endian_bytes takes; the RGB values below are written as plain bytes.
        files.push_back({base + "_shade_map.bin",
                         little_endian_bytes(std::vector<uint16_t>(map.begin(), map.end()))});
        files.push_back({base + "_shade_rgb.bin", std::vector<uint8_t>(rgb.begin(), rgb.end())});
    }
    return files;
}

// An empty folder adds no '/', which would otherwise turn a relative name into one at the root: ""
// and "a" give "a", while "out" and "out/" both give "out/a". Testing for empty first also keeps
// back() off an empty string.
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

// Must give the same names as shared_binary_files, or a clash would be found only after the
// conversion has been done.
std::vector<OutputFile> shared_binary_names(const std::string& base, bool shades) {
    std::vector<OutputFile> names = {{base + "_tiles.bin", {}}, {base + "_palettes.bin", {}}};
    if (shades) {
        names.push_back({base + "_shade_map.bin", {}});
        names.push_back({base + "_shade_rgb.bin", {}});
    }
    return names;
}

// Each name kind_binary_files may give; those of the arrays it leaves out when empty where the
// options can fill them (a Tiled map's second layer, whichever the map holds).
std::vector<OutputFile> kind_binary_names(const std::string& base, const ConvertOptions& options,
                                          bool tiled) {
    std::vector<std::string> suffixes;
    if (options.mode == AssetMode::kMap) {
        suffixes = {"_map.bin"};
        if (tiled) {
            suffixes.insert(suffixes.end(), {"_layer2_map.bin", "_tileset_cells.bin"});
        }
    } else if (options.mode == AssetMode::kSprites) {
        suffixes = {"_sprite_tiles.bin"};
        // One tile is 8 by 8, 64 pixels. A 16 by 8 frame has 128, so two tiles, and
        // lay_out_sprites fills frame_sprites only for frames of more than one tile.
        if (options.frame_width * options.frame_height > 64) {
            suffixes.emplace_back("_frame_sprites.bin");
        }
    } else {
        suffixes = {"_tile_palettes.bin"};
        // Only lay_out_tiles with dedupe fills cell_tiles, so other modes that reach this branch
        // do not reserve the name.
        if (options.mode == AssetMode::kTiles && options.dedupe) {
            suffixes.emplace_back("_cell_tiles.bin");
        }
        if (!options.font_codes.empty()) {
            suffixes.emplace_back("_char_tiles.bin");
        }
    }
    std::vector<OutputFile> names;
    for (const std::string& suffix : suffixes) {
        names.push_back({base + suffix, {}});
    }
    return names;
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
        // Each input goes on a line of its own, joined to the one before by a backslash at the
        // line's end. With no inputs the rule is just the target and its colon.
        text += " \\\n  " + escaped(input);
    }
    text += '\n';
    return {text.begin(), text.end()};
}

namespace {

// Drops every trailing '/' but never the last character left, so "out//" gives "out" and the root
// stays "/".
std::string without_slash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

}  // namespace

void check_folder_name(const std::string& given) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // The slash has to go before the test: the system does not find a regular file under a name
    // ending in '/', so "a.bin/" would pass as a folder yet to be made. A name that does not exist
    // is accepted.
    const std::string folder = without_slash(given);
    if (fs::exists(folder, ignored) && !fs::is_directory(folder, ignored)) {
        throw AssetError(given + ": a file, not a folder");
    }
}

void check_outputs(const std::vector<OutputFile>& files) {
    for (const OutputFile& file : files) {
        // save_check answers with an errno value, 0 meaning writable, which is why strerror can
        // word it.
        if (const int error = save_check(file.path.c_str()); error != 0) {
            throw AssetError(file.path + ": cannot be written (" + std::strerror(error) + ")");
        }
    }
}

void check_names(const std::vector<InputName>& inputs, const std::vector<OutputFile>& files) {
    std::vector<NamedFile> named;
    for (const InputName& input : inputs) {
        named.push_back({input.role, input.path, FileUse::read});
    }
    // Outputs are compared with each other as well as with the inputs, so an empty `inputs`, as
    // write_outputs passes, still finds two outputs on one file.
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
    // Reads errno when called, so it must be called straight after the step that failed, before
    // another call can change it.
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
            // Each stage is committed in just one of the two passes. For a.bin, a FIFO and b.bin,
            // the first pass writes the FIFO and the second puts a.bin and b.bin in place.
            if (stages[i].in_place() == in_place && stages[i].commit() != kFileDone) {
                throw failed(files[i]);
            }
        }
    }
}

void write_outputs(const std::vector<OutputFile>& files, const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    std::vector<std::string> missing;  // as given
    for (const std::string& given : folders) {
        // "out" and "out/" count as one folder. Listed twice, it would fail below, since
        // create_directory returns false for a folder that already exists.
        const bool named_before = std::any_of(missing.begin(), missing.end(), [&](const auto& f) {
            return without_slash(f) == without_slash(given);
        });
        if (!fs::is_directory(given, ignored) && !named_before) {
            missing.push_back(given);
        }
    }
    std::vector<OutputFile> outside;
    for (const OutputFile& file : files) {
        const bool inside = std::any_of(missing.begin(), missing.end(), [&](const std::string& f) {
            // A plain comparison of text, so a folder must be given with its '/', and the files'
            // paths must begin with it as given: "out/" holds "out/a.bin" but not "output.bin".
            return file.path.starts_with(f);
        });
        if (!inside) {
            outside.push_back({file.path, {}});
        }
    }
    // A folder to be made is made only once every file outside it is known to be writable.
    for (const std::string& given : missing) {
        // All the folders are tested before the first is made, so a refusal here leaves nothing to
        // undo.
        if (const int error = save_check(without_slash(given).c_str()); error != 0) {
            throw AssetError(given + ": the folder cannot be made (" + std::strerror(error) + ")");
        }
    }
    // With no folder to make, the write_outputs below does this check itself before it writes.
    // Files inside a missing folder can only be checked there, once the folder exists.
    if (!missing.empty()) {
        check_outputs(outside);
    }
    std::vector<std::string> made;
    try {
        for (const std::string& given : missing) {
            // Makes one level only, so the parent must exist already. Here the error code is used
            // after all: it gives the reason in the message.
            if (!fs::create_directory(without_slash(given), ignored)) {
                throw AssetError(given + ": the folder cannot be made (" + ignored.message() + ")");
            }
            made.push_back(without_slash(given));
        }
        write_outputs(files);
    } catch (const AssetError&) {
        // Each folder made goes again, only when empty, as it was made.
        for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
            // An error here is dropped, so the user sees the one that stopped the writing, thrown
            // again below.
            fs::remove(*folder, ignored);
        }
        throw;
    }
}

}  // namespace biosrt::assets
