// One asset read and cut into the tiles that share a palette, before any palette is given: a
// picture, an indexed picture, a Tiled map's tile set, a font's picture or the debug font's
// glyphs; and, once its palettes are known, its tiles laid out in a tile space.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/assets/conversion.hpp"
#include "tools/assets/picture_colours.hpp"
#include "tools/assets/tile_store.hpp"
#include "tools/assets/tiled_map.hpp"

namespace biosrt::assets {

struct PreparedAsset {
    std::string source;  // names it in messages
    ConvertOptions options;
    Assets assets;  // its mode, format, size and what was rounded; the rest comes later
    PictureColours colours;
    // A Tiled map, whose tile set's picture `source` is; map_path names the map.
    std::optional<TiledMap> tiled;
    std::string map_path;
};

// Reads `input`: a PNG picture (with --indexed a palette PNG), or a Tiled map and its tile
// set's picture; none for the debug font. Appends each file it reads to `files_read`.
// Throws AssetError for a file or options it cannot take.
PreparedAsset prepare_input(const std::string& input, const ConvertOptions& options,
                            std::vector<std::string>& files_read);
PreparedAsset prepare_picture(const RgbaImage& picture, const std::string& source,
                              const ConvertOptions& options);
PreparedAsset prepare_indexed(const IndexedImage& picture, const std::string& source,
                              const ConvertOptions& options);
// The debug text's glyphs of codes 32-126, each in a tile.
PreparedAsset prepare_debug_font(const ConvertOptions& options);

// The tiles in colour numbers as the asset's mode lays them out, into `store`. In a shared
// space (a manifest's) sprite sheets also find the tiles stored before, flipped too.
void lay_out_prepared(const PreparedAsset& asset, PictureTiles tiles, bool shared_space,
                      TileStore& store, Assets& assets);

}  // namespace biosrt::assets
