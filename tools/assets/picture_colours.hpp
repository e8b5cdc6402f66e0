// The steps of a conversion around the palettes: a picture cut into the tiles that share a
// palette (a tile, or a sprite frame's tiles) with the colours of each; and, once each has its
// palette, the picture's tiles in colour numbers.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "extras/png_reader.hpp"
#include "tools/assets/colour_keys.hpp"
#include "tools/assets/conversion.hpp"
#include "tools/assets/palette_packing.hpp"

namespace biosrt::assets {

// The picture in tiles, and in the tiles of a palette unit: one tile, or a sprite frame.
struct TileGrid {
    int columns = 0;
    int rows = 0;
    int unit_columns = 1;
    int unit_rows = 1;
};

// The tiles that share one palette: a tile, or a sprite frame's tiles.
struct PaletteUnit {
    std::vector<int> tiles;  // indexes into the picture's tiles, row by row
    ColourSet colours;
    int group = 0;  // indexed: the group of the picture's palette its colours come from
};

struct PictureColours {
    TileGrid grid;
    ColourKeys keys;
    // In reading order: tiles, or frames with their tiles in the order a sprite's tiles are
    // set (reading order within the frame).
    std::vector<PaletteUnit> units;
    bool transparent = false;  // some pixel is colour 0
    // Indexed: the keys are colour numbers, and group g of the picture's palette is a palette
    // of its own, its colours after colour 0 where the picture put them.
    bool indexed = false;
    std::vector<std::vector<uint16_t>> groups;
};

// Throws AssetError for a size the mode cannot cut into its tiles or frames.
TileGrid tile_grid(int width, int height, const std::string& source, const ConvertOptions& options);

// Counts what was rounded into `assets` and, with shades, fills its ShadeMap and levels.
PictureColours picture_colours(const RgbaImage& picture, const std::string& source,
                               const ConvertOptions& options, Assets& assets);
// Colour index i of each group of palette_size colours of the picture's palette is colour
// i % palette_size of a palette; index 0 of a group is transparent. Throws AssetError for a
// tile (or frame) of two groups, or a transparent index that is not a colour 0.
PictureColours indexed_colours(const IndexedImage& picture, const std::string& source,
                               const ConvertOptions& options, Assets& assets);

// The palettes by number as they are set (palette_of_colours), empty where none is.
using PaletteWords = std::array<std::vector<uint16_t>, kPaletteCount>;

// Every tile of the picture in colour numbers, with its palette number.
struct PictureTiles {
    std::vector<TilePixels> tiles;
    std::vector<int> palettes;
};

PictureTiles picture_tiles(const PictureColours& colours, const std::vector<int>& palette_of_unit,
                           const PaletteWords& palettes, TileFormat format, uint16_t colours_1bpp);

// A palette as it is set, palette_size words: colour 0 then the colours in number order (for
// 1bpp the set bits' colour 3 and the clear bits' colour 1). `shared` is colour 0.
std::vector<uint16_t> palette_of_colours(const std::vector<uint16_t>& colours, TileFormat format,
                                         uint16_t shared);

}  // namespace biosrt::assets
