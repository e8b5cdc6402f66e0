// One asset read and cut into the tiles that share a palette, before any palette is given: a
// picture, an indexed picture, a Tiled map's tile set, a font's picture or the debug font's
// glyphs; and, once its palettes are known, its tiles laid out in a tile space.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/assets/conversion.hpp"
#include "tools/assets/input_files.hpp"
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
// set's picture; none for the debug font. Adds each file to `inputs` before it reads it. A
// picture's size is checked from its header first (check_picture_size; `shared_space` for an
// asset of a build, whose tiles go to one store with the others'). Throws AssetError for a
// file or options it cannot take.
PreparedAsset prepare_input(const std::string& input, const ConvertOptions& options,
                            InputFiles& inputs, bool shared_space = false);
// What `input` is to the user, for a message: "the picture", or "the map" for a Tiled map.
std::string_view input_role(const std::string& input, const ConvertOptions& options);
// What a picture's size alone tells, before its pixels are read: the options' errors, whole
// tiles and frames, a map's size, and, where every tile is kept (tiles without --dedupe, and
// sprites without it outside a shared space), room for them all. Throws as the conversion
// would.
void check_picture_size(int width, int height, const std::string& source,
                        const ConvertOptions& options, bool shared_space);
// Throws AssetError when `needed` tiles from `first_tile` on go past tile 511.
void check_tile_room(int needed, int first_tile, const std::string& source);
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
