// A map of the Tiled map editor in its JSON format (.tmj or .json), as the converter takes it:
// an orthogonal map of at most 32 x 32 cells of 8 x 8 tiles, one or two tile layers, and one
// tile set of one picture, embedded or in a JSON tile set file (.tsj or .json).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/rgb_image.hpp"
#include "tools/assets/input_files.hpp"

namespace biosrt::assets {

struct TiledTileset {
    std::string name;
    uint32_t first_gid = 1;
    std::string image;   // the picture's path, from the file that names it
    int columns = 0;     // 0: as many as the picture's width holds
    int tile_count = 0;  // 0: as many as the picture holds
    int margin = 0;
    int spacing = 0;
    std::optional<Rgba> transparent;  // its "transparentcolor"
};

struct TiledLayer {
    std::string name;
    std::vector<uint32_t> gids;  // width x height, row by row, the flip flags in the top bits
};

struct TiledMap {
    int width = 0;  // in cells
    int height = 0;
    TiledTileset tileset;
    std::vector<TiledLayer> layers;  // bottom first: layer 1, then layer 2
};

// The flags of a cell's global tile id; the rest of it is the tile id.
inline constexpr uint32_t kTiledHorizontalFlip = 0x80000000;
inline constexpr uint32_t kTiledVerticalFlip = 0x40000000;
inline constexpr uint32_t kTiledDiagonalFlip = 0x20000000;
inline constexpr uint32_t kTiledTurnedHexagon = 0x10000000;
inline constexpr uint32_t kTiledIdMask = 0x0FFFFFFF;

// A path the converter reads as a Tiled map rather than a picture.
bool is_tiled_map_path(const std::string& path);

// Reads the map and the tile set files it names, each added to `inputs` before it is read
// (the map itself is the caller's to add). Throws AssetError naming the file, and the layer or
// tile set, for what it cannot take.
TiledMap read_tiled_map(const std::string& path, InputFiles& inputs);

}  // namespace biosrt::assets
