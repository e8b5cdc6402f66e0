// A Tiled map as the console's tiles and map cells: its tile set cut from its picture into a
// picture of whole tiles, and its layers' cells made of the tile set's stored tiles and the
// flip flags of their tile ids.
#pragma once

#include <string>

#include "extras/png_reader.hpp"
#include "tools/assets/conversion.hpp"
#include "tools/assets/picture_colours.hpp"
#include "tools/assets/tile_store.hpp"
#include "tools/assets/tiled_map.hpp"

namespace biosrt::assets {

// The tile set's tiles in its columns, its margin and spacing left out (tiles past its count
// in the last row transparent); its columns and count filled in where the file leaves them
// out. Throws AssetError for a tile set its picture does not hold.
RgbaImage tileset_picture(TiledTileset& tileset, const RgbaImage& picture);
// The same check from the size of the picture alone, before its pixels are read.
void check_tileset_size(const TiledTileset& tileset, int width, int height);
IndexedImage tileset_picture(TiledTileset& tileset, const IndexedImage& picture);

// The MapCell of each tile of the tile set (`tiles` in its order, in colour numbers), each
// stored once, also flipped; then each layer's cells, an empty cell showing a blank tile.
// Throws AssetError naming the layer and cell of a tile id no cell can show.
void lay_out_tiled(const TiledMap& map, const std::string& source, const PictureTiles& tiles,
                   TileStore& store, Assets& assets);

}  // namespace biosrt::assets
