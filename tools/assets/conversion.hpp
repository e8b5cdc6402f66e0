// A picture converted to the console's data: tiles in colour numbers, palettes, and the map
// cells or sprite tile words that use them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "extras/png_reader.hpp"
#include "pc/rgb_image.hpp"
#include "tools/assets/tile_formats.hpp"

namespace biosrt::assets {

enum class AssetMode { kTiles, kMap, kSprites, kFont };

struct ConvertOptions {
    AssetMode mode = AssetMode::kMap;
    TileFormat format = TileFormat::k4bppPacked;
    bool shades = false;  // ColourMode 0: grey levels as shade numbers
    bool exact = false;   // refuse colours the console cannot show exactly
    std::optional<Rgba> transparent;
    std::optional<int> palette_base;  // 0, or 8 for sprites, when not given
    bool dedupe = false;              // tiles and sprites; a map always dedupes
    int first_tile = 0;
    int frame_width = 0;  // sprites, in pixels
    int frame_height = 0;
    Rgba font_foreground{255, 255, 255, 255};
    std::optional<Rgba> font_background;  // none: transparent
    // Colour index i of each palette_size group of an indexed picture is colour i % size.
    bool indexed = false;
    // A font of one's own: the character code of each glyph of the picture, in reading order.
    std::vector<uint8_t> font_codes;
};

inline constexpr int kFontFirstChar = 32;
inline constexpr int kFontChars = 95;  // codes 32-126

// A picture colour and what it became: its 12-bit word, or with shades its 6-bit grey.
struct RoundedColour {
    Rgba colour;
    uint16_t key = 0;
};
inline constexpr std::size_t kRoundedNamed = 10;

struct Assets {
    AssetMode mode = AssetMode::kMap;
    TileFormat format = TileFormat::k4bppPacked;
    bool shades = false;
    uint16_t colour_mode = 0;

    int first_tile = 0;
    std::vector<TilePixels> tiles;
    int first_palette = 0;
    // palette_size(format) words each: 12-bit colours, or in shades the shade numbers 0-7.
    std::vector<std::vector<uint16_t>> palettes;

    // 1bpp: the word for disp_set_1bpp_colours: set bits colour 3, clear bits colour 0, or
    // colour 1 in a picture without transparent pixels, where a palette has two colours.
    uint16_t colours_1bpp = 3;

    int width = 0;  // the picture, in pixels
    int height = 0;

    std::vector<uint8_t> tile_palettes;  // tiles and font: each tile's palette number
    // Tiles with --dedupe: the tile number of each 8 x 8 cell of the picture, row by row.
    int cell_columns = 0;
    int cell_rows = 0;
    std::vector<uint16_t> cell_tiles;
    int map_width = 0;  // map: in cells
    int map_height = 0;
    std::vector<uint16_t> map;         // MapCells, row by row
    std::vector<uint16_t> layer2_map;  // a map of two layers: layer 2's
    // A map from a Tiled map: the MapCell that shows each tile of its tile set, in its order.
    std::vector<uint16_t> tileset_cells;
    int frame_count = 0;  // sprites: frames of frame_columns x frame_rows tiles
    int frame_columns = 0;
    int frame_rows = 0;
    std::vector<uint16_t> sprite_tiles;  // a SpriteTileWord for each tile of each frame
    // Frames of more than one tile: for each frame and each of its turns (as drawn, flipped
    // horizontally, vertically, both) each tile's sprite as three words: its SpriteTileWord and
    // its x and y offsets in pixels from the frame's top-left corner.
    std::vector<uint16_t> frame_sprites;
    int first_char = kFontFirstChar;  // font: the codes first_char on
    int char_count = kFontChars;
    std::vector<uint16_t> char_tiles;  // a font of one's own: the tile of each code

    // Shades: the ShadeMap (shade number to level) and the ShadeRgbTable's 6-bit greys.
    std::array<uint8_t, 8> shade_map{};
    std::array<uint8_t, 16> shade_levels{};
    int greys = 0;  // shade numbers the picture's greys take, from 0

    // Distinct colours, and their pixels, that were rounded to what the console shows; the
    // first kRoundedNamed of them, in the order of their RGB values.
    int rounded_colours = 0;
    int rounded_pixels = 0;
    std::vector<RoundedColour> rounded;
};

// `source` names the picture in messages. Throws AssetError for what the picture or the
// options ask that the console cannot hold.
Assets convert_picture(const RgbaImage& picture, const std::string& source,
                       const ConvertOptions& options);
// An indexed picture with --indexed: its palette's groups are the palettes, in its order.
Assets convert_indexed_picture(const IndexedImage& picture, const std::string& source,
                               const ConvertOptions& options);
// The debug text's glyphs of codes 32-126 as tiles, in the options' format and colours.
Assets convert_font(const ConvertOptions& options);
// An asset read and cut into its palette units (prepared_asset.hpp), converted alone: its
// palettes from --palette-base on, its tiles from --first-tile on.
struct PreparedAsset;
Assets convert_prepared(const PreparedAsset& asset);

// The pattern bytes of every tile, in the assets' format.
std::vector<uint8_t> encoded_tiles(const Assets& assets);
// Each palette as it is set: 12-bit words, or one packed shade word a palette.
std::vector<uint16_t> palette_words(const Assets& assets);
// Shades: the packed ShadeMap, entries 0-3 then 4-7; and the 64 bytes of the ShadeRgbTable.
std::array<uint16_t, 2> shade_map_words(const Assets& assets);
std::array<uint8_t, 64> shade_rgb_bytes(const Assets& assets);

}  // namespace biosrt::assets
