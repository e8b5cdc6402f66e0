// A build's outputs: one C header of the shared tiles and palettes and of each asset's
// constants and arrays, or one binary file an array.
#pragma once

#include <string>
#include <vector>

#include "tools/assets/asset_files.hpp"
#include "tools/assets/project.hpp"

namespace biosrt::assets {

// `name` prefixes the shared arrays (name_tiles, name_palettes) and constants; each asset's
// own are prefixed by its name. Throws AssetError when two assets' names give one C name.
std::string project_header_text(const Project& project, const std::string& name,
                                const std::string& made_by);

// DIR/name_tiles.bin, DIR/name_palettes.bin and each asset's DIR/asset_map.bin, ...
std::vector<OutputFile> project_binary_files(const Project& project, const std::string& folder,
                                             const std::string& name);

}  // namespace biosrt::assets
