// A manifest's assets converted together: one tile space, where a tile two of them share is
// stored once, and one set of palettes packed across all of them.
#pragma once

#include <string>
#include <vector>

#include "tools/assets/conversion.hpp"
#include "tools/assets/input_files.hpp"
#include "tools/assets/manifest.hpp"

namespace biosrt::assets {

struct ProjectOptions {
    TileFormat format = TileFormat::k4bppPacked;
    bool shades = false;
    bool exact = false;
    int first_tile = 0;
    int palette_base = 0;     // the lowest palette an asset may take
    bool blank_tile = false;  // the first tile blank: what empty cells show
};

struct ProjectAsset {
    ManifestLine line;
    // Its arrays, first_tile and tiles the tiles it added to the space, first_palette and
    // palettes those it uses (palette_numbers, in order).
    Assets assets;
    std::vector<int> palette_numbers;
};

struct Project {
    std::string manifest;
    // The tiles and palettes all assets share: the palettes from the lowest one taken to the
    // highest, those between that none takes black.
    Assets space;
    int blank_tile = -1;
    std::vector<ProjectAsset> assets;
    std::vector<std::string> files_read;  // the manifest and each file it made the build read
};

// The build of the manifest's `lines` (read_manifest's). Every line's file is checked against
// the outputs `inputs` holds before any is read, and each file is added to it as it is read;
// files_read is then the manifest (which the caller adds first) and those files. Throws
// AssetError "MANIFEST:LINE: ..." for an asset that cannot be read or does not fit, naming the
// tiles and palettes the assets before it take.
Project build_project(const std::string& manifest, const std::vector<ManifestLine>& lines,
                      const ProjectOptions& options, InputFiles& inputs);

}  // namespace biosrt::assets
