// The conversion: colours to the console's colour words, tiles grouped into palettes, then
// the tiles, map cells or sprite tile words of the mode.
#include "tools/assets/conversion.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "extras/debug_font.hpp"
#include "tools/assets/asset_error.hpp"
#include "tools/assets/colour_words.hpp"
#include "tools/assets/palette_packing.hpp"

namespace biosrt::assets {
namespace {

constexpr uint16_t kNoColour = 0xFFFF;
constexpr int kMaxTiles = 512;
constexpr int kPalettes = 16;
constexpr int kSpritePalettes = 8;  // sprites draw with palettes 8-15
constexpr int kMapSide = 32;

std::string at_text(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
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

// One colour key a pixel: kNoColour where transparent, else the 12-bit word, or in shades the
// shade number. Counts what was rounded into `assets`.
std::vector<uint16_t> colour_keys(const Picture& picture, const std::string& source,
                                  const ConvertOptions& options, Assets& assets) {
    std::vector<uint16_t> keys(picture.pixels.size(), kNoColour);
    std::set<uint32_t> rounded;
    std::set<uint16_t> levels;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            Rgba colour = picture.at(x, y);
            colour.alpha = 255;
            if (picture.at(x, y).alpha < 128 || colour == options.transparent) {
                continue;
            }
            bool exact = false;
            uint16_t key = 0;
            if (options.shades) {
                if (colour.red != colour.green || colour.green != colour.blue) {
                    throw AssetError(source + ": pixel " + at_text(x, y) + " is " +
                                     hex_colour(colour) + ", not a grey (--shades takes greys)");
                }
                key = nearest_6bit(colour.red);
                exact = widen_6bit(static_cast<uint8_t>(key)) == colour.red;
                levels.insert(key);
            } else {
                key = nearest_rgb12(colour);
                exact = is_exact_rgb12(colour);
            }
            if (!exact) {
                if (options.exact) {
                    const std::string nearest =
                        options.shades
                            ? "grey " + hex_colour(Rgba{widen_6bit(static_cast<uint8_t>(key)),
                                                        widen_6bit(static_cast<uint8_t>(key)),
                                                        widen_6bit(static_cast<uint8_t>(key))})
                            : hex_rgb12(key);
                    throw AssetError(source + ": pixel " + at_text(x, y) + " is " +
                                     hex_colour(colour) + ", which the console cannot show " +
                                     "(nearest " + nearest + "; --exact)");
                }
                rounded.insert(static_cast<uint32_t>(colour.red << 16 | colour.green << 8 |
                                                     colour.blue));
                ++assets.rounded_pixels;
            }
            keys[static_cast<std::size_t>(y) * picture.width + x] = key;
        }
    }
    assets.rounded_colours = static_cast<int>(rounded.size());
    if (options.shades) {
        if (levels.size() > assets.shade_map.size()) {
            throw AssetError(source + ": " + std::to_string(levels.size()) +
                             " grey levels, but the ShadeMap holds 8 shade numbers");
        }
        // Shade number and level 0 the lightest, as in the runtime's own table.
        std::vector<uint16_t> lightest_first(levels.rbegin(), levels.rend());
        for (std::size_t s = 0; s < assets.shade_map.size(); ++s) {
            assets.shade_map[s] = static_cast<uint8_t>(s);
        }
        for (std::size_t s = 0; s < lightest_first.size(); ++s) {
            assets.shade_levels[s] = static_cast<uint8_t>(lightest_first[s]);
        }
        for (uint16_t& key : keys) {
            if (key != kNoColour) {
                key = static_cast<uint16_t>(
                    std::find(lightest_first.begin(), lightest_first.end(), key) -
                    lightest_first.begin());
            }
        }
    }
    return keys;
}

// The tiles that share one palette: a tile, or a sprite frame's tiles.
struct PaletteUnit {
    std::vector<int> tiles;  // indexes into the picture's tiles, in reading order
    ColourSet colours;
};

}  // namespace

Assets convert_picture(const Picture& picture, const std::string& source,
                       const ConvertOptions& options) {
    Assets assets;
    assets.mode = options.mode;
    assets.format = options.format;
    assets.shades = options.shades;
    assets.colour_mode = colour_mode_of(options);
    assets.first_tile = options.first_tile;
    const bool sprites = options.mode == AssetMode::kSprites;
    assets.first_palette = options.palette_base.value_or(sprites ? kSpritePalettes : 0);

    if (options.shades && palette_size(options.format) != 4) {
        throw AssetError("--shades takes --format 1bpp or 2bpp, the formats of ColourMode 0");
    }
    if (assets.first_palette < (sprites ? kSpritePalettes : 0) ||
        assets.first_palette >= kPalettes) {
        throw AssetError("--palette-base " + std::to_string(assets.first_palette) + ": " +
                         (sprites ? "sprites use palettes 8 to 15" : "palettes are 0 to 15"));
    }
    if (options.first_tile < 0 || options.first_tile >= kMaxTiles) {
        throw AssetError("--first-tile " + std::to_string(options.first_tile) +
                         ": tiles are 0 to 511");
    }
    const std::string size =
        std::to_string(picture.width) + " x " + std::to_string(picture.height) + " pixels";
    if (picture.width == 0 || picture.height == 0 || picture.width % 8 != 0 ||
        picture.height % 8 != 0) {
        throw AssetError(source + ": " + size + ", not a whole number of 8 x 8 tiles");
    }
    const int columns = picture.width / 8;
    const int rows = picture.height / 8;
    if (options.mode == AssetMode::kMap && (columns > kMapSide || rows > kMapSide)) {
        throw AssetError(source + ": " + size + ", larger than a map's 256 x 256 (32 x 32 cells)");
    }
    int frame_columns = 1;
    int frame_rows = 1;
    if (sprites) {
        if (options.frame_width <= 0 || options.frame_height <= 0 ||
            options.frame_width % 8 != 0 || options.frame_height % 8 != 0) {
            throw AssetError("--frame " + std::to_string(options.frame_width) + "x" +
                             std::to_string(options.frame_height) +
                             ": a frame is a multiple of 8 pixels wide and high");
        }
        if (picture.width % options.frame_width != 0 ||
            picture.height % options.frame_height != 0) {
            throw AssetError(source + ": " + size + ", not a whole number of " +
                             std::to_string(options.frame_width) + " x " +
                             std::to_string(options.frame_height) + " frames");
        }
        frame_columns = options.frame_width / 8;
        frame_rows = options.frame_height / 8;
    }

    const std::vector<uint16_t> keys = colour_keys(picture, source, options, assets);
    auto key_at = [&](int x, int y) { return keys[static_cast<std::size_t>(y) * picture.width + x]; };

    // The units in reading order: tiles, or frames with their tiles in the order a sprite's
    // tiles are set (reading order within the frame).
    std::vector<PaletteUnit> units;
    for (int fy = 0; fy < rows; fy += frame_rows) {
        for (int fx = 0; fx < columns; fx += frame_columns) {
            PaletteUnit unit;
            std::set<uint16_t> colours;
            for (int ty = fy; ty < fy + frame_rows; ++ty) {
                for (int tx = fx; tx < fx + frame_columns; ++tx) {
                    unit.tiles.push_back(ty * columns + tx);
                    for (int y = 0; y < 8; ++y) {
                        for (int x = 0; x < 8; ++x) {
                            if (key_at(tx * 8 + x, ty * 8 + y) != kNoColour) {
                                colours.insert(key_at(tx * 8 + x, ty * 8 + y));
                            }
                        }
                    }
                }
            }
            unit.colours.assign(colours.begin(), colours.end());
            units.push_back(std::move(unit));
        }
    }

    // Equal colour sets share their palette.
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
    const int capacity = palette_capacity(options.format);
    const int max_palettes = kPalettes - assets.first_palette;
    PalettePacking packing;
    if (auto failure = pack_palettes(sets, capacity, max_palettes, packing)) {
        const ColourSet& set = sets[failure->set];
        std::string colours;
        for (uint16_t key : set) {
            const uint8_t grey = options.shades ? assets.shade_levels[key] : 0;
            colours += " " + (options.shades ? hex_colour(Rgba{widen_6bit(grey), widen_6bit(grey),
                                                                widen_6bit(grey)})
                                             : hex_rgb12(key));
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
            where += (named > 1 ? ", " : "") + at_text(tile % columns, tile / columns);
        }
        const bool several = named > 1;
        const std::string what = sprites ? (several ? "the frames at tiles " : "the frame at tile ")
                                         : (several ? "tiles " : "tile ");
        const std::string room = std::to_string(capacity) + " colour" +
                                 (capacity > 1 ? "s" : "") + " besides colour 0";
        if (static_cast<int>(set.size()) > capacity) {
            throw AssetError(source + ": " + what + where + (several ? " have " : " has ") +
                             std::to_string(set.size()) + " colours (" + colours.substr(1) +
                             "), but a " + std::string(tile_format_name(options.format)) +
                             " palette holds " + room);
        }
        throw AssetError(source + ": the colours do not fit in " + std::to_string(max_palettes) +
                         " palettes of " + room + ": no room for " + what + where + " (" +
                         colours.substr(1) + ")");
    }
    const int size_of_palette = palette_size(options.format);
    for (const std::vector<uint16_t>& colours : packing.palettes) {
        std::vector<uint16_t> words(static_cast<std::size_t>(size_of_palette), 0);
        if (options.format == TileFormat::k1bpp) {
            words[k1bppForeground] = colours.front();
        } else {
            std::copy(colours.begin(), colours.end(), words.begin() + 1);
        }
        assets.palettes.push_back(std::move(words));
    }

    // Each picture tile in colour numbers, with its palette.
    std::vector<TilePixels> picture_tiles(static_cast<std::size_t>(columns) * rows);
    std::vector<int> palette_of_tile(picture_tiles.size(), 0);
    for (std::size_t u = 0; u < units.size(); ++u) {
        const int palette = packing.palette_of_set[set_of_unit[u]];
        const std::vector<uint16_t> none;
        const std::vector<uint16_t>& colours =
            packing.palettes.empty() ? none : packing.palettes[static_cast<std::size_t>(palette)];
        for (int tile : units[u].tiles) {
            palette_of_tile[static_cast<std::size_t>(tile)] = palette;
            TilePixels& pixels = picture_tiles[static_cast<std::size_t>(tile)];
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    const uint16_t key = key_at(tile % columns * 8 + x, tile / columns * 8 + y);
                    if (key != kNoColour) {
                        // Colour 0 is the shared one; a 1-bit tile's colour is its foreground.
                        const auto slot = std::find(colours.begin(), colours.end(), key) -
                                          colours.begin();
                        pixels[y * 8 + x] = options.format == TileFormat::k1bpp
                                                ? k1bppForeground
                                                : static_cast<uint8_t>(slot + 1);
                    }
                }
            }
        }
    }

    auto cell_palette = [&](int tile) {
        return assets.first_palette + palette_of_tile[static_cast<std::size_t>(tile)];
    };
    if (options.mode == AssetMode::kMap) {
        assets.map_width = columns;
        assets.map_height = rows;
        std::map<TilePixels, int> known;
        for (std::size_t t = 0; t < picture_tiles.size(); ++t) {
            uint16_t cell = 0;
            bool found = false;
            for (int flips = 0; flips < 4 && !found; ++flips) {
                auto place = known.find(flipped(picture_tiles[t], flips & 1, flips & 2));
                if (place != known.end()) {
                    found = true;
                    cell = static_cast<uint16_t>(place->second | (flips & 1 ? 0x4000 : 0) |
                                                 (flips & 2 ? 0x8000 : 0));
                }
            }
            if (!found) {
                const int number = assets.first_tile + static_cast<int>(assets.tiles.size());
                known.emplace(picture_tiles[t], number);
                assets.tiles.push_back(picture_tiles[t]);
                cell = static_cast<uint16_t>(number & 0x1FF);
            }
            assets.map.push_back(
                static_cast<uint16_t>(cell | cell_palette(static_cast<int>(t)) << 9));
        }
    } else if (sprites) {
        assets.frame_count = static_cast<int>(units.size());
        assets.frame_columns = frame_columns;
        assets.frame_rows = frame_rows;
        std::map<TilePixels, int> known;
        for (const PaletteUnit& unit : units) {
            for (int tile : unit.tiles) {
                const TilePixels& pixels = picture_tiles[static_cast<std::size_t>(tile)];
                int number = assets.first_tile + static_cast<int>(assets.tiles.size());
                auto place = options.dedupe ? known.find(pixels) : known.end();
                if (place != known.end()) {
                    number = place->second;
                } else {
                    known.emplace(pixels, number);
                    assets.tiles.push_back(pixels);
                }
                assets.sprite_tiles.push_back(static_cast<uint16_t>(
                    (number & 0x1FF) | (cell_palette(tile) - kSpritePalettes) << 9));
            }
        }
    } else {
        std::set<std::pair<TilePixels, int>> known;
        for (std::size_t t = 0; t < picture_tiles.size(); ++t) {
            const int palette = cell_palette(static_cast<int>(t));
            if (options.dedupe && !known.emplace(picture_tiles[t], palette).second) {
                continue;
            }
            assets.tiles.push_back(picture_tiles[t]);
            assets.tile_palettes.push_back(static_cast<uint8_t>(palette));
        }
    }
    const int needed = static_cast<int>(assets.tiles.size());
    if (assets.first_tile + needed > kMaxTiles) {
        throw AssetError(source + ": needs " + std::to_string(needed) + " tiles, but tiles " +
                         std::to_string(assets.first_tile) + " to 511 are only " +
                         std::to_string(kMaxTiles - assets.first_tile));
    }
    return assets;
}

Assets convert_font(const ConvertOptions& options) {
    const Rgba clear{0, 0, 0, 0};
    Picture picture(kFontChars * 8, 8, options.font_background.value_or(clear));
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
        words[s / 4] = static_cast<uint16_t>(words[s / 4] | (assets.shade_map[s] & 15)
                                                                << (4 * (s % 4)));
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
