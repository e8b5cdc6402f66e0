// Tiles and frames with their colours, from a picture's pixels or an indexed picture's palette
// indexes, and back to colour numbers once the palettes are known.
#include "tools/assets/picture_colours.hpp"

#include <algorithm>
#include <set>

#include "tools/assets/asset_error.hpp"
#include "tools/assets/colour_words.hpp"
#include "tools/assets/place_text.hpp"

namespace biosrt::assets {
namespace {

// Cuts a picture into palette units and turns its pixels into tiles of colour numbers, in two
// phases with the choice of palettes between them. First tile_grid checks the size, then
// picture_colours or indexed_colours fills one key per pixel and gathers each unit's keys. Once
// the caller has a palette for each unit, picture_tiles looks the same keys up in the palette
// words. The keys are the state both phases share: kNoColour marks a transparent pixel, and for an
// indexed picture a key is already a colour number.
constexpr int kMapSide = 32;

// Visits the units in reading order. With 4 x 4 tiles and units of 2 x 2, the first unit holds
// tiles 0, 1, 4, 5 and the second 2, 3, 6, 7. The grid must be a whole number of units, as
// tile_grid ensures, or the tile numbers would run past the row's end.
template <typename Visit>
void for_each_unit(const TileGrid& grid, Visit visit) {
    for (int fy = 0; fy < grid.rows; fy += grid.unit_rows) {
        for (int fx = 0; fx < grid.columns; fx += grid.unit_columns) {
            PaletteUnit unit;
            for (int ty = fy; ty < fy + grid.unit_rows; ++ty) {
                for (int tx = fx; tx < fx + grid.unit_columns; ++tx) {
                    unit.tiles.push_back(ty * grid.columns + tx);
                }
            }
            // The unit is passed as an lvalue made anew for each step, so a visitor may fill it
            // and move it away.
            visit(unit);
        }
    }
}

// Gives each pixel's place in the picture and its number p within the tile. In a grid 4 tiles
// wide, tile 5 starts at (8, 8), so its p = 10 is picture pixel (10, 9).
template <typename Visit>
void for_each_pixel(const TileGrid& grid, int tile, Visit visit) {
    for (int p = 0; p < 64; ++p) {
        visit(tile % grid.columns * 8 + p % 8, tile / grid.columns * 8 + p / 8, p);
    }
}

std::vector<PaletteUnit> palette_units(const ColourKeys& keys, const TileGrid& grid) {
    std::vector<PaletteUnit> units;
    for_each_unit(grid, [&](PaletteUnit& unit) {
        // The set drops repeats and sorts, so a unit's colours come out in ascending order
        // whatever order its pixels are in. A unit that is wholly transparent gets an empty list.
        std::set<uint16_t> colours;
        for (int tile : unit.tiles) {
            for_each_pixel(grid, tile, [&](int x, int y, int) {
                if (const uint16_t key = keys.at(x, y); key != kNoColour) {
                    colours.insert(key);
                }
            });
        }
        unit.colours.assign(colours.begin(), colours.end());
        units.push_back(std::move(unit));
    });
    return units;
}

bool has_transparent_pixels(const ColourKeys& keys) {
    return std::find(keys.keys.begin(), keys.keys.end(), kNoColour) != keys.keys.end();
}

// The group of each unit's indexes, of which there is one: -1 for a unit of colour 0 alone.
void group_units(const IndexedImage& picture, const std::string& source,
                 const ConvertOptions& options, PictureColours& colours) {
    const int size = palette_size(options.format);
    for_each_unit(colours.grid, [&](PaletteUnit& unit) {
        int first_index = -1;
        for (int tile : unit.tiles) {
            for_each_pixel(colours.grid, tile, [&](int x, int y, int) {
                const int index = picture.indices.at(x, y);
                // A multiple of the group size is transparent and belongs to no group, so it may
                // stand beside colours of another one. With groups of 4, indexes 5, 6 and 8 share
                // a tile: 8 is skipped, and 5 / 4 and 6 / 4 are both 1. Index 9 would be of group
                // 2 and throws.
                if (index % size == 0) {
                    return;
                }
                if (first_index < 0) {
                    first_index = index;
                } else if (index / size != first_index / size) {
                    const int start = unit.tiles.front();
                    const bool frame = options.mode == AssetMode::kSprites;
                    throw AssetError(
                        source + ": " + (frame ? "the frame at tile " : "tile ") +
                        at_text(start % colours.grid.columns, start / colours.grid.columns) +
                        " has indexes " + std::to_string(first_index) + " and " +
                        std::to_string(index) + ", of groups " +
                        std::to_string(first_index / size) + " and " +
                        std::to_string(index / size) + " of " + std::to_string(size) +
                        " colours, but a " + (frame ? "frame" : "tile") + " shows one palette");
                }
            });
        }
        unit.group = first_index < 0 ? -1 : first_index / size;
        // The keys are colour numbers by now, so this set holds numbers from 1 to size - 1, not
        // colours. The keys must therefore be filled before this function is called.
        std::set<uint16_t> numbers;
        for (int tile : unit.tiles) {
            for_each_pixel(colours.grid, tile, [&](int x, int y, int) {
                if (const uint16_t key = colours.keys.at(x, y); key != kNoColour) {
                    numbers.insert(key);
                }
            });
        }
        unit.colours.assign(numbers.begin(), numbers.end());
        colours.units.push_back(std::move(unit));
    });
}

}  // namespace

TileGrid tile_grid(int width, int height, const std::string& source,
                   const ConvertOptions& options) {
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    // Zero is tested by itself because 0 % 8 is 0 and would pass as a whole number of tiles.
    if (width == 0 || height == 0 || width % 8 != 0 || height % 8 != 0) {
        throw AssetError(source + ": " + size + ", not a whole number of 8 x 8 tiles");
    }
    TileGrid grid{width / 8, height / 8};
    if (options.mode == AssetMode::kMap && (grid.columns > kMapSide || grid.rows > kMapSide)) {
        throw AssetError(source + ": " + size + ", larger than a map's 256 x 256 (32 x 32 cells)");
    }
    if (options.mode == AssetMode::kSprites) {
        // The frame sizes must already be positive multiples of 8: the remainders divide by them,
        // and the divisions by 8 below would drop a part tile. A 16 x 32 frame gives units of 2
        // columns and 4 rows; the other modes keep units of one tile.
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

PictureColours picture_colours(const RgbaImage& picture, const std::string& source,
                               const ConvertOptions& options, Assets& assets) {
    PictureColours colours;
    // The grid comes first, so a wrong size throws before any colour is converted; the units then
    // need both the grid and the keys.
    colours.grid = tile_grid(picture.width, picture.height, source, options);
    colours.keys = colour_keys(picture, source, options, assets);
    colours.units = palette_units(colours.keys, colours.grid);
    colours.transparent = has_transparent_pixels(colours.keys);
    return colours;
}

PictureColours indexed_colours(const IndexedImage& picture, const std::string& source,
                               const ConvertOptions& options, Assets& assets) {
    const int size = palette_size(options.format);
    PictureColours colours;
    colours.indexed = true;
    colours.grid = tile_grid(picture.indices.width, picture.indices.height, source, options);
    // Every key starts as transparent, so the loop below can simply pass over the pixels of a
    // colour 0.
    colours.keys = {picture.indices.width,
                    std::vector<uint16_t>(picture.indices.pixels.size(), kNoColour)};
    // An index past the end of the picture's palette counts as opaque black. Alpha is dropped here
    // because the loop below judges it from the palette entry itself.
    auto colour_of = [&](int index) {
        Rgba colour = static_cast<std::size_t>(index) < picture.palette.size()
                          ? picture.palette[static_cast<std::size_t>(index)]
                          : Rgba{0, 0, 0, 255};
        colour.alpha = 255;
        return colour;
    };
    // Only colours that pixels show are added, so an inexact palette entry that no pixel uses is
    // neither counted nor refused by --exact.
    RoundingCount rounded;
    for (int y = 0; y < picture.indices.height; ++y) {
        for (int x = 0; x < picture.indices.width; ++x) {
            const int index = picture.indices.at(x, y);
            if (index % size == 0) {
                continue;
            }
            const std::string pixel =
                source + ": pixel " + at_text(x, y) + " is index " + std::to_string(index);
            if (static_cast<std::size_t>(index) < picture.palette.size() &&
                picture.palette[static_cast<std::size_t>(index)].alpha < 128) {
                throw AssetError(pixel + ", transparent in the picture's palette, but only index " +
                                 "0 of each group of " + std::to_string(size) +
                                 " is transparent (--indexed)");
            }
            const Rgba colour = colour_of(index);
            if (!is_exact_rgb12(colour)) {
                if (options.exact) {
                    throw AssetError(pixel + ", " + hex_colour(colour) +
                                     ", which the console cannot show (nearest " +
                                     hex_rgb12(nearest_rgb12(colour)) + "; --exact)");
                }
                rounded.add(colour, nearest_rgb12(colour));
            }
            // The group is dropped from the key and found again from the picture in group_units.
            // With groups of 16, index 21 is stored as 5, and its group is 1.
            colours.keys.keys[static_cast<std::size_t>(y) * picture.indices.width + x] =
                static_cast<uint16_t>(index % size);
        }
    }
    rounded.count_into(assets);
    group_units(picture, source, options, colours);
    colours.transparent = has_transparent_pixels(colours.keys);
    int groups = 0;
    for (const PaletteUnit& unit : colours.units) {
        // A unit of colour 0 alone has group -1 and so adds nothing to the count.
        groups = std::max(groups, unit.group + 1);
    }
    // Groups are made up to the highest one in use, gaps included, so that a unit's group indexes
    // this list directly: units of groups 0 and 2 give three palettes. A picture with no visible
    // pixel still gets one.
    for (int g = 0; g < std::max(groups, 1); ++g) {
        std::vector<uint16_t> words(static_cast<std::size_t>(size), 0);
        // Word 0 stays 0 here, as the group's first colour is transparent. The others keep their
        // places, used or not, since the keys are numbers into them.
        for (int c = 1; c < size; ++c) {
            words[static_cast<std::size_t>(c)] = nearest_rgb12(colour_of(g * size + c));
        }
        colours.groups.push_back(std::move(words));
    }
    return colours;
}

std::vector<uint16_t> palette_of_colours(const std::vector<uint16_t>& colours, TileFormat format,
                                         uint16_t shared) {
    std::vector<uint16_t> words(static_cast<std::size_t>(palette_size(format)), 0);
    words[0] = shared;
    if (format == TileFormat::k1bpp) {
        // The set bits' colour last, so a one-colour tile's bits are set.
        words[k1bppForeground] = colours.back();
        if (colours.size() > 1) {
            words[k1bppOpaqueBackground] = colours.front();
        }
    } else {
        // The list may hold at most palette_size - 1 colours, since the copy starts after the
        // shared one and does not check for room.
        std::copy(colours.begin(), colours.end(), words.begin() + 1);
    }
    return words;
}

PictureTiles picture_tiles(const PictureColours& colours, const std::vector<int>& palette_of_unit,
                           const PaletteWords& palettes, TileFormat format, uint16_t colours_1bpp) {
    const TileGrid& grid = colours.grid;
    PictureTiles out;
    // Both lists are indexed by tile number, not by unit, so the tiles of a frame land in their
    // places in the picture. A tile in no unit keeps its initial pixels and palette 0.
    out.tiles.resize(static_cast<std::size_t>(grid.columns) * grid.rows);
    out.palettes.resize(out.tiles.size(), 0);
    for (std::size_t u = 0; u < colours.units.size(); ++u) {
        // palette_of_unit runs parallel to the units and must hold a valid palette number for
        // each, even for a wholly transparent unit, because it is used as an index unchecked.
        const int palette = palette_of_unit[u];
        const std::vector<uint16_t>& words = palettes[static_cast<std::size_t>(palette)];
        for (int tile : colours.units[u].tiles) {
            out.palettes[static_cast<std::size_t>(tile)] = palette;
            TilePixels& pixels = out.tiles[static_cast<std::size_t>(tile)];
            for_each_pixel(grid, tile, [&](int x, int y, int p) {
                const uint16_t key = colours.keys.at(x, y);
                if (key == kNoColour) {
                    return;
                }
                // Colour 0 is the shared one, so a palette's colours are numbered from 1 (the
                // colours are distinct, so the zeros of unused entries come after the key); a
                // 1-bit tile has its foreground and, without transparent pixels, a background.
                uint8_t number = 0;
                if (colours.indexed) {
                    number = static_cast<uint8_t>(key);
                } else if (format != TileFormat::k1bpp) {
                    // The search starts after word 0, so a colour equal to the shared one still
                    // gets its opaque number. With words 0, 0x00F, 0x0F0, 0xF00, key 0x0F0 gives
                    // 2. The key must be in the palette, or the result would be the palette's
                    // size.
                    number = static_cast<uint8_t>(std::find(words.begin() + 1, words.end(), key) -
                                                  words.begin());
                } else if (colours_1bpp != k1bppForeground && words[k1bppOpaqueBackground] == key &&
                           words[k1bppForeground] != key) {
                    number = k1bppOpaqueBackground;
                } else {
                    number = k1bppForeground;
                }
                pixels[static_cast<std::size_t>(p)] = number;
            });
        }
    }
    return out;
}

}  // namespace biosrt::assets
