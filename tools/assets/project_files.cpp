// The build's header: the shared data first, then each asset in the manifest's order.
#include "tools/assets/project_files.hpp"

#include <filesystem>
#include <map>
#include <regex>

#include "tools/assets/asset_error.hpp"
#include "tools/assets/c_header.hpp"

namespace biosrt::assets {
namespace {

constexpr const char* kProjectLegend =
    "/* The tile space and the palettes every asset below shares. COLOUR_MODE: the ColourMode\n"
    " * the data is for. TILE_BYTES: pattern bytes a tile. The tiles go to FIRST_TILE on and\n"
    " * the palettes, PALETTE_COLOURS colours each, to FIRST_PALETTE on (a palette no asset\n"
    " * takes black); the arrays name palettes by these numbers. Colour 0 is shared and\n"
    " * transparent (in the 2-plane formats in palettes 4-7 and 12-15 only). */\n";

constexpr const char* kAssetLegend =
    "/* Each asset: FIRST_TILE and TILE_COUNT the tiles it added to the space (its cells and\n"
    " * sprites may also show tiles of assets before it), PALETTE_COUNT palettes it takes,\n"
    " * PALETTE_0 and on, and its WIDTH and HEIGHT in pixels. */\n";

HeaderConstants asset_constants(const ProjectAsset& asset) {
    const Assets& assets = asset.assets;
    HeaderConstants constants = {
        {"FIRST_TILE", assets.first_tile},
        {"TILE_COUNT", static_cast<long>(assets.tiles.size())},
        {"PALETTE_COUNT", static_cast<long>(asset.palette_numbers.size())},
    };
    for (std::size_t p = 0; p < asset.palette_numbers.size(); ++p) {
        constants.emplace_back("PALETTE_" + std::to_string(p), asset.palette_numbers[p]);
    }
    constants.emplace_back("WIDTH", assets.width);
    constants.emplace_back("HEIGHT", assets.height);
    return constants;
}

// Each C name the text declares, with the asset that declares it: two assets whose names
// give one are refused.
void check_names(const std::string& text, const std::string& owner,
                 std::map<std::string, std::string>& owners) {
    static const std::regex kDeclared(R"((?:^    (\w+) = )|(?:static const \w+ (\w+)\[))",
                                      std::regex::multiline);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kDeclared);
         it != std::sregex_iterator(); ++it) {
        const std::string declared = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        const auto [place, added] = owners.emplace(declared, owner);
        if (!added) {
            throw AssetError(owner + ": its " + declared + " is also declared by " + place->second);
        }
    }
}

}  // namespace

std::string project_header_text(const Project& project, const std::string& name,
                                const std::string& made_by) {
    const std::string big = upper(name);
    const Assets& space = project.space;
    HeaderConstants constants = {
        {"COLOUR_MODE", space.colour_mode},
        {"TILE_BYTES", tile_bytes(space.format)},
        {"FIRST_TILE", space.first_tile},
        {"TILE_COUNT", static_cast<long>(space.tiles.size())},
        {"FIRST_PALETTE", space.first_palette},
        {"PALETTE_COUNT", static_cast<long>(space.palettes.size())},
        {"PALETTE_COLOURS", palette_size(space.format)},
    };
    if (space.format == TileFormat::k1bpp) {
        constants.emplace_back("1BPP_COLOURS", space.colours_1bpp);
    }
    if (project.blank_tile >= 0) {
        constants.emplace_back("BLANK_TILE", project.blank_tile);
    }
    std::string shared = "enum {\n";
    for (std::size_t i = 0; i < constants.size(); ++i) {
        shared += "    " + big + "_" + constants[i].first + " = " +
                  std::to_string(constants[i].second) + (i + 1 < constants.size() ? ",\n" : "\n");
    }
    shared += "};\n\n" + tiles_array(space, name) + palettes_array(space, name);
    std::map<std::string, std::string> owners;
    check_names(shared, "the header's own (--name " + name + ")", owners);

    std::string text = "/* " + name + ": " + made_by + "; do not edit. */\n";
    text += "#ifndef " + big + "_ASSETS_H\n#define " + big + "_ASSETS_H\n\n#include <stdint.h>\n\n";
    text += std::string(kProjectLegend) + shared + "\n" + kAssetLegend;
    for (const ProjectAsset& asset : project.assets) {
        const ManifestLine& line = asset.line;
        std::string own = kind_enum(asset.assets, line.name, asset_constants(asset)) +
                          kind_arrays(asset.assets, line.name);
        check_names(own, project.manifest + ":" + std::to_string(line.number) + ": " + line.name,
                    owners);
        text += "\n/* " + line.name + ": " + line.kind +
                (line.input.empty()
                     ? std::string(", the debug font")
                     : " from " + std::filesystem::path(line.input).filename().string()) +
                " */\n" + own;
    }
    return text + "\n#endif\n";
}

std::vector<OutputFile> project_binary_files(const Project& project, const std::string& folder,
                                             const std::string& name) {
    std::vector<OutputFile> files = shared_binary_files(project.space, folder_base(folder, name));
    for (const ProjectAsset& asset : project.assets) {
        for (OutputFile& file :
             kind_binary_files(asset.assets, folder_base(folder, asset.line.name))) {
            files.push_back(std::move(file));
        }
    }
    return files;
}

}  // namespace biosrt::assets
