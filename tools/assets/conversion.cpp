// The conversion: colours to the console's colour words, tiles grouped into palettes, then
// the tiles, map cells or sprite tile words of the mode.
#include "tools/assets/conversion.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "display/tile_words.hpp"
#include "extras/debug_font.hpp"
#include "tools/assets/asset_error.hpp"
#include "tools/assets/colour_keys.hpp"
#include "tools/assets/palette_packing.hpp"

namespace biosrt::assets {
namespace {

constexpr int kMaxTiles = 512;
constexpr int kPalettes = 16;
constexpr int kSpritePalettes = 8;  // sprites draw with palettes 8-15
constexpr int kMapSide = 32;

// Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about "(" + a string.
std::string at_text(int x, int y) {
    std::string text = "(";
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ')';
    return text;
}

uint16_t colour_mode_of(const ConvertOptions& options) {
    if (options.shades) {
        return 0;
    }
    switch (options.format) {
        case TileFormat::k1bpp:
        case TileFormat::k2bpp:
            return 1;
        case TileFormat::k4bppPlanar:
            return 2;
        case TileFormat::k4bppPacked:
            return 3;
    }
    return 0;
}

// The picture in tiles, and in the tiles of a palette unit: one tile, or a sprite frame.
struct TileGrid {
    int columns = 0;
    int rows = 0;
    int unit_columns = 1;
    int unit_rows = 1;
};

void check_options(const ConvertOptions& options, int first_palette) {
    const bool sprites = options.mode == AssetMode::kSprites;
    if (options.shades && palette_size(options.format) != 4) {
        throw AssetError("--shades takes --format 1bpp or 2bpp, the formats of ColourMode 0");
    }
    if (first_palette < (sprites ? kSpritePalettes : 0) || first_palette >= kPalettes) {
        throw AssetError("--palette-base " + std::to_string(first_palette) + ": " +
                         (sprites ? "sprites use palettes 8 to 15" : "palettes are 0 to 15"));
    }
    if (options.first_tile < 0 || options.first_tile >= kMaxTiles) {
        throw AssetError("--first-tile " + std::to_string(options.first_tile) +
                         ": tiles are 0 to 511");
    }
    if (sprites && (options.frame_width <= 0 || options.frame_height <= 0 ||
                    options.frame_width % 8 != 0 || options.frame_height % 8 != 0)) {
        throw AssetError("--frame " + std::to_string(options.frame_width) + "x" +
                         std::to_string(options.frame_height) +
                         ": a frame is a multiple of 8 pixels wide and high");
    }
}

int default_palette_base(const ConvertOptions& options) {
    return options.palette_base.value_or(options.mode == AssetMode::kSprites ? kSpritePalettes : 0);
}

// Whole tiles, whole frames, and a map's size.
TileGrid grid_of_size(int width, int height, const std::string& source,
                      const ConvertOptions& options) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width == 0 || height == 0 || width % 8 != 0 || height % 8 != 0) {
        throw AssetError(source + ": " + size + ", not a whole number of 8 x 8 tiles");
    }
    TileGrid grid{width / 8, height / 8};
    if (options.mode == AssetMode::kMap && (grid.columns > kMapSide || grid.rows > kMapSide)) {
        throw AssetError(source + ": " + size + ", larger than a map's 256 x 256 (32 x 32 cells)");
    }
    if (options.mode == AssetMode::kSprites) {
        if (width % options.frame_width != 0 || height % options.frame_height != 0) {
            throw AssetError(source + ": " + size + ", not a whole number of " +
                             std::to_string(options.frame_width) + " x " +
                             std::to_string(options.frame_height) + " frames");
        }
        grid.unit_columns = options.frame_width / 8;
        grid.unit_rows = options.frame_height / 8;
    }
    return grid;
}

void check_tile_room(int needed, int first_tile, const std::string& source) {
    if (first_tile + needed > kMaxTiles) {
        throw AssetError(source + ": needs " + std::to_string(needed) + " tiles, but tiles " +
                         std::to_string(first_tile) + " to 511 are only " +
                         std::to_string(kMaxTiles - first_tile));
    }
}

TileGrid tile_grid(const RgbaImage& picture, const std::string& source,
                   const ConvertOptions& options) {
    return grid_of_size(picture.width, picture.height, source, options);
}

// The tiles that share one palette: a tile, or a sprite frame's tiles.
struct PaletteUnit {
    std::vector<int> tiles;  // indexes into the picture's tiles, row by row
    ColourSet colours;
};

// In reading order: tiles, or frames with their tiles in the order a sprite's tiles are set
// (reading order within the frame).
std::vector<PaletteUnit> palette_units(const ColourKeys& keys, const TileGrid& grid) {
    std::vector<PaletteUnit> units;
    for (int fy = 0; fy < grid.rows; fy += grid.unit_rows) {
        for (int fx = 0; fx < grid.columns; fx += grid.unit_columns) {
            PaletteUnit unit;
            std::set<uint16_t> colours;
            for (int ty = fy; ty < fy + grid.unit_rows; ++ty) {
                for (int tx = fx; tx < fx + grid.unit_columns; ++tx) {
                    unit.tiles.push_back(ty * grid.columns + tx);
                    for (int p = 0; p < 64; ++p) {
                        const uint16_t key = keys.at(tx * 8 + p % 8, ty * 8 + p / 8);
                        if (key != kNoColour) {
                            colours.insert(key);
                        }
                    }
                }
            }
            unit.colours.assign(colours.begin(), colours.end());
            units.push_back(std::move(unit));
        }
    }
    return units;
}

bool has_transparent_pixels(const ColourKeys& keys) {
    return std::find(keys.keys.begin(), keys.keys.end(), kNoColour) != keys.keys.end();
}

// In the 2-plane formats colour 0 is transparent only in palettes 4-7 and 12-15, so the
// palettes of a picture with transparent pixels start in such a group and stay in it.
bool see_through_2_plane(const ColourKeys& keys, const ConvertOptions& options) {
    return palette_size(options.format) == 4 && has_transparent_pixels(keys);
}

// How many palettes the data may take from `first` on.
int palettes_from(int first, const ColourKeys& keys, const std::string& source,
                  const ConvertOptions& options) {
    if (!see_through_2_plane(keys, options)) {
        return kPalettes - first;
    }
    if ((first & 4) == 0) {
        throw AssetError(source + ": transparent pixels, but colour 0 is drawn in palette " +
                         std::to_string(first) +
                         " in the 2-plane modes; --palette-base 4-7 or 12-15 keeps it clear");
    }
    return 4 - first % 4;
}

// The palette of each unit; fills the assets' palettes. Units of equal colours share one.
std::vector<int> pack_units(const std::vector<PaletteUnit>& units, const TileGrid& grid,
                            const ColourKeys& keys, const std::string& source,
                            const ConvertOptions& options, Assets& assets) {
    std::map<ColourSet, std::size_t> set_index;
    std::vector<ColourSet> sets;
    std::vector<std::size_t> set_of_unit;
    for (const PaletteUnit& unit : units) {
        auto [place, added] = set_index.emplace(unit.colours, sets.size());
        if (added) {
            sets.push_back(unit.colours);
        }
        set_of_unit.push_back(place->second);
    }
    const bool opaque_1bpp = options.format == TileFormat::k1bpp && !has_transparent_pixels(keys);
    const int capacity = opaque_1bpp ? 2 : palette_capacity(options.format);
    assets.colours_1bpp =
        opaque_1bpp ? k1bppForeground | k1bppOpaqueBackground << 2 : k1bppForeground;
    const int max_palettes = palettes_from(assets.first_palette, keys, source, options);
    PalettePacking packing;
    if (auto failure = pack_palettes(sets, capacity, max_palettes, packing)) {
        const ColourSet& set = sets[failure->set];
        std::string colours;
        for (uint16_t key : set) {
            if (!colours.empty()) {
                colours += ' ';
            }
            colours += key_name(key, assets);
        }
        std::string where;
        int named = 0;
        for (std::size_t u = 0; u < units.size(); ++u) {
            if (set_of_unit[u] != failure->set) {
                continue;
            }
            if (++named > 4) {
                where += ", ...";
                break;
            }
            const int tile = units[u].tiles.front();
            if (named > 1) {
                where += ", ";
            }
            where += at_text(tile % grid.columns, tile / grid.columns);
        }
        const bool several = named > 1;
        const std::string what = options.mode == AssetMode::kSprites
                                     ? (several ? "the frames at tiles " : "the frame at tile ")
                                     : (several ? "tiles " : "tile ");
        const std::string room =
            std::to_string(capacity) + " colour" + (capacity > 1 ? "s" : "") + " besides colour 0";
        if (static_cast<int>(set.size()) > capacity) {
            throw AssetError(source + ": " + what + where + (several ? " have " : " has ") +
                             std::to_string(set.size()) + " colours (" + colours + "), but a " +
                             std::string(tile_format_name(options.format)) + " palette holds " +
                             room);
        }
        throw AssetError(source + ": the colours do not fit in " + std::to_string(max_palettes) +
                         " palettes of " + room + ": no room for " + what + where + " (" + colours +
                         ")");
    }
    for (const std::vector<uint16_t>& colours : packing.palettes) {
        // Colour 0 shows only in the palettes where it is opaque: black, as 0x000 or as the
        // black shade level of a shade number no grey took.
        const uint16_t shared = assets.greys < 8 && options.shades ? 7 : 0;
        std::vector<uint16_t> words(static_cast<std::size_t>(palette_size(options.format)), 0);
        words[0] = shared;
        if (options.format == TileFormat::k1bpp) {
            // The set bits' colour last, so a one-colour tile's bits are set.
            words[k1bppForeground] = colours.back();
            if (colours.size() > 1) {
                words[k1bppOpaqueBackground] = colours.front();
            }
        } else {
            std::copy(colours.begin(), colours.end(), words.begin() + 1);
        }
        assets.palettes.push_back(std::move(words));
    }
    std::vector<int> palette_of_unit;
    for (std::size_t set : set_of_unit) {
        palette_of_unit.push_back(packing.palette_of_set[set]);
    }
    return palette_of_unit;
}

// Every tile of the picture in colour numbers, with its palette number.
struct PictureTiles {
    std::vector<TilePixels> tiles;
    std::vector<int> palettes;
};

PictureTiles picture_tiles(const ColourKeys& keys, const TileGrid& grid,
                           const std::vector<PaletteUnit>& units,
                           const std::vector<int>& palette_of_unit, const Assets& assets) {
    PictureTiles out;
    out.tiles.resize(static_cast<std::size_t>(grid.columns) * grid.rows);
    out.palettes.resize(out.tiles.size(), assets.first_palette);
    for (std::size_t u = 0; u < units.size(); ++u) {
        const int palette = palette_of_unit[u];
        for (int tile : units[u].tiles) {
            out.palettes[static_cast<std::size_t>(tile)] = assets.first_palette + palette;
            TilePixels& pixels = out.tiles[static_cast<std::size_t>(tile)];
            for (int p = 0; p < 64; ++p) {
                const uint16_t key =
                    keys.at(tile % grid.columns * 8 + p % 8, tile / grid.columns * 8 + p / 8);
                if (key == kNoColour) {
                    continue;
                }
                // Colour 0 is the shared one, so a palette's colours are numbered from 1 (the
                // colours are distinct, so the zeros of unused entries come after the key); a
                // 1-bit tile has its foreground and, without transparent pixels, a background.
                const std::vector<uint16_t>& words =
                    assets.palettes[static_cast<std::size_t>(palette)];
                uint8_t number = 0;
                if (assets.format != TileFormat::k1bpp) {
                    number = static_cast<uint8_t>(std::find(words.begin() + 1, words.end(), key) -
                                                  words.begin());
                } else if (assets.colours_1bpp != k1bppForeground &&
                           words[k1bppOpaqueBackground] == key && words[k1bppForeground] != key) {
                    number = k1bppOpaqueBackground;
                } else {
                    number = k1bppForeground;
                }
                pixels[static_cast<std::size_t>(p)] = number;
            }
        }
    }
    return out;
}

// Each tile once, also flipped: a cell shows a stored tile through its flip bits.
void lay_out_map(const PictureTiles& picture, const TileGrid& grid, Assets& assets) {
    assets.map_width = grid.columns;
    assets.map_height = grid.rows;
    std::map<TilePixels, int> known;
    for (std::size_t t = 0; t < picture.tiles.size(); ++t) {
        uint16_t cell = 0;
        bool found = false;
        for (int flips = 0; flips < 4 && !found; ++flips) {
            const bool horizontal = (flips & 1) != 0;
            const bool vertical = (flips & 2) != 0;
            auto place = known.find(flipped(picture.tiles[t], horizontal, vertical));
            if (place != known.end()) {
                found = true;
                cell = make_cell(place->second, picture.palettes[t], horizontal, vertical);
            }
        }
        if (!found) {
            const int number = assets.first_tile + static_cast<int>(assets.tiles.size());
            known.emplace(picture.tiles[t], number);
            assets.tiles.push_back(picture.tiles[t]);
            cell = make_cell(number, picture.palettes[t]);
        }
        assets.map.push_back(cell);
    }
}

void lay_out_sprites(const PictureTiles& picture, const TileGrid& grid,
                     const std::vector<PaletteUnit>& frames, bool dedupe, Assets& assets) {
    assets.frame_count = static_cast<int>(frames.size());
    assets.frame_columns = grid.unit_columns;
    assets.frame_rows = grid.unit_rows;
    std::map<TilePixels, int> known;
    for (const PaletteUnit& frame : frames) {
        for (int tile : frame.tiles) {
            const TilePixels& pixels = picture.tiles[static_cast<std::size_t>(tile)];
            int number = assets.first_tile + static_cast<int>(assets.tiles.size());
            auto place = dedupe ? known.find(pixels) : known.end();
            if (place != known.end()) {
                number = place->second;
            } else {
                known.emplace(pixels, number);
                assets.tiles.push_back(pixels);
            }
            const int sprite_palette =
                picture.palettes[static_cast<std::size_t>(tile)] - kSpritePalettes;
            assets.sprite_tiles.push_back(make_sprite_tile_word(number, sprite_palette));
        }
    }
}

void lay_out_tiles(const PictureTiles& picture, bool dedupe, Assets& assets) {
    std::set<std::pair<TilePixels, int>> known;
    for (std::size_t t = 0; t < picture.tiles.size(); ++t) {
        if (dedupe && !known.emplace(picture.tiles[t], picture.palettes[t]).second) {
            continue;
        }
        assets.tiles.push_back(picture.tiles[t]);
        assets.tile_palettes.push_back(static_cast<uint8_t>(picture.palettes[t]));
    }
}

}  // namespace

Assets convert_picture(const RgbaImage& picture, const std::string& source,
                       const ConvertOptions& options) {
    Assets assets;
    assets.mode = options.mode;
    assets.format = options.format;
    assets.shades = options.shades;
    assets.colour_mode = colour_mode_of(options);
    assets.first_tile = options.first_tile;
    const bool sprites = options.mode == AssetMode::kSprites;
    check_options(options, default_palette_base(options));
    const TileGrid grid = tile_grid(picture, source, options);

    const ColourKeys keys = colour_keys(picture, source, options, assets);
    // By default the first palettes of the kind whose colour 0 the picture needs.
    const int first_see_through = sprites ? 12 : 4;
    assets.first_palette =
        options.palette_base.value_or(see_through_2_plane(keys, options) ? first_see_through
                                      : sprites                          ? kSpritePalettes
                                                                         : 0);
    const std::vector<PaletteUnit> units = palette_units(keys, grid);
    const std::vector<int> palette_of_unit = pack_units(units, grid, keys, source, options, assets);
    const PictureTiles tiles = picture_tiles(keys, grid, units, palette_of_unit, assets);
    switch (options.mode) {
        case AssetMode::kMap:
            lay_out_map(tiles, grid, assets);
            break;
        case AssetMode::kSprites:
            lay_out_sprites(tiles, grid, units, options.dedupe, assets);
            break;
        default:
            lay_out_tiles(tiles, options.dedupe, assets);
            break;
    }
    check_tile_room(static_cast<int>(assets.tiles.size()), assets.first_tile, source);
    return assets;
}

void check_picture_size(int width, int height, const std::string& source,
                        const ConvertOptions& options) {
    check_options(options, default_palette_base(options));
    const TileGrid grid = grid_of_size(width, height, source, options);
    // Where every tile is kept, the header tells how many there are.
    if (!options.dedupe &&
        (options.mode == AssetMode::kTiles || options.mode == AssetMode::kSprites)) {
        check_tile_room(grid.columns * grid.rows, options.first_tile, source);
    }
}

Assets convert_font(const ConvertOptions& options) {
    const Rgba clear{0, 0, 0, 0};
    RgbaImage picture(kFontChars * 8, 8, options.font_background.value_or(clear));
    for (int c = 0; c < kFontChars; ++c) {
        const DebugGlyph& glyph = debug_glyph(static_cast<uint8_t>(kFontFirstChar + c));
        for (int y = 0; y < kDebugGlyphRows; ++y) {
            for (int x = 0; x < 6; ++x) {
                if (glyph[static_cast<std::size_t>(y)] >> (7 - x) & 1) {
                    picture.at(c * 8 + x, y) = options.font_foreground;
                }
            }
        }
    }
    ConvertOptions tiles = options;
    tiles.mode = AssetMode::kTiles;
    tiles.dedupe = false;  // tile first_tile + code - 32 is the glyph of the code
    tiles.transparent.reset();
    Assets assets = convert_picture(picture, "the font", tiles);
    assets.mode = AssetMode::kFont;
    return assets;
}

std::vector<uint8_t> encoded_tiles(const Assets& assets) {
    std::vector<uint8_t> bytes;
    for (const TilePixels& tile : assets.tiles) {
        encode_tile(assets.format, tile, bytes);
    }
    return bytes;
}

std::vector<uint16_t> palette_words(const Assets& assets) {
    std::vector<uint16_t> words;
    for (const std::vector<uint16_t>& palette : assets.palettes) {
        if (assets.shades) {
            uint16_t packed = 0;
            for (std::size_t c = 0; c < 4; ++c) {
                packed = static_cast<uint16_t>(packed | (palette[c] & 7) << (4 * c));
            }
            words.push_back(packed);
        } else {
            words.insert(words.end(), palette.begin(), palette.end());
        }
    }
    return words;
}

std::array<uint16_t, 2> shade_map_words(const Assets& assets) {
    std::array<uint16_t, 2> words{};
    for (std::size_t s = 0; s < assets.shade_map.size(); ++s) {
        words[s / 4] =
            static_cast<uint16_t>(words[s / 4] | (assets.shade_map[s] & 15) << (4 * (s % 4)));
    }
    return words;
}

std::array<uint8_t, 64> shade_rgb_bytes(const Assets& assets) {
    std::array<uint8_t, 64> bytes{};
    for (std::size_t level = 0; level < assets.shade_levels.size(); ++level) {
        bytes[level * 4] = assets.shade_levels[level];
        bytes[level * 4 + 1] = assets.shade_levels[level];
        bytes[level * 4 + 2] = assets.shade_levels[level];
    }
    return bytes;
}

}  // namespace biosrt::assets
