// A picture's tiles in colour numbers laid out as its mode uses them, in a tile space: map
// cells, sprite tile words (and the sprites of a frame of several tiles), or tiles in order
// with their palettes.
#pragma once

#include "tools/assets/conversion.hpp"
#include "tools/assets/picture_colours.hpp"
#include "tools/assets/tile_store.hpp"

namespace biosrt::assets {

inline constexpr int kSpritePalettes = 8;  // sprites draw with palettes 8-15

// Each tile once, also flipped: a cell shows a stored tile through its flip bits.
void lay_out_map(const PictureTiles& picture, const TileGrid& grid, TileStore& store,
                 Assets& assets);

// The frames' tiles in the order of `units`; `share` finds a tile stored before (with `flips`,
// also turned) instead of storing it again.
void lay_out_sprites(const PictureTiles& picture, const PictureColours& colours, bool share,
                     bool flips, TileStore& store, Assets& assets);

// The tiles in reading order, each a new tile; with `dedupe` a tile met before in the same
// palette is not stored again, and cell_tiles says which tile each cell became.
void lay_out_tiles(const PictureTiles& picture, const TileGrid& grid, bool dedupe, TileStore& store,
                   Assets& assets);

// A font of one's own: the tile of each code of the font's codes, from the lowest to the
// highest; a code between them that the font lacks shows its space, or else its first glyph.
void lay_out_chars(const std::vector<uint8_t>& codes, Assets& assets);

}  // namespace biosrt::assets
