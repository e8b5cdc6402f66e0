// The conversion of one picture: colours to the console's colour words, tiles grouped into
// palettes, then the tiles, map cells or sprite tile words of the mode.
#include "tools/assets/conversion.hpp"

#include <algorithm>
#include <map>

#include "tools/assets/asset_error.hpp"
#include "tools/assets/asset_layout.hpp"
#include "tools/assets/colour_keys.hpp"
#include "tools/assets/palette_packing.hpp"
#include "tools/assets/picture_colours.hpp"
#include "tools/assets/place_text.hpp"
#include "tools/assets/prepared_asset.hpp"

namespace biosrt::assets {
namespace {

// In the 2-plane formats colour 0 is transparent only in palettes 4-7 and 12-15, so the
// palettes of a picture with transparent pixels start in such a group and stay in it.
bool see_through_2_plane(const PictureColours& colours, const ConvertOptions& options) {
    // A palette of four colours is what marks a 2-plane format here.
    return palette_size(options.format) == 4 && colours.transparent;
}

// How many palettes the data may take from `first` on.
int palettes_from(int first, const PictureColours& colours, const std::string& source,
                  const ConvertOptions& options) {
    if (!see_through_2_plane(colours, options)) {
        return kPaletteCount - first;
    }
    // Bit 2 of the number is set in 4-7 and 12-15: palette 5 passes, palette 8 does not.
    if ((first & 4) == 0) {
        throw AssetError(source + ": transparent pixels, but colour 0 is drawn in palette " +
                         std::to_string(first) +
                         " in the 2-plane modes; --palette-base 4-7 or 12-15 keeps it clear");
    }
    // The palettes left in the group of four: from 5 these are 5, 6 and 7, so 4 - 1 = 3.
    return 4 - first % 4;
}

// The palettes a picture's units take, by number, with each unit's palette.
struct UnitPalettes {
    // Indexed by palette number, unlike the assets' palettes, which list the ones taken without
    // their numbers.
    PaletteWords words;
    std::vector<int> palette_of_unit;
};

// Turns a failed packing into an error and does not return. `failed` is an index into the distinct
// colour sets, and set_of_unit leads back from it to the places in the picture.
void throw_no_room(const ColourSet& set, const std::vector<PaletteUnit>& units,
                   const std::vector<std::size_t>& set_of_unit, std::size_t failed,
                   const TileGrid& grid, int capacity, int max_palettes, const std::string& source,
                   const ConvertOptions& options, const Assets& assets) {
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
        if (set_of_unit[u] != failed) {
            continue;
        }
        // Four places are written out; a fifth match ends the list with dots, however many follow.
        if (++named > 4) {
            where += ", ...";
            break;
        }
        // A unit is named by its first tile, counted in reading order: with 10 columns, tile 23 is
        // at column 3, row 2.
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
    // Two causes need different cures. A set larger than a palette can fit nowhere, while a
    // smaller one failed because the palettes allowed were already taken up.
    if (static_cast<int>(set.size()) > capacity) {
        throw AssetError(source + ": " + what + where + (several ? " have " : " has ") +
                         std::to_string(set.size()) + " colours (" + colours + "), but a " +
                         std::string(tile_format_name(options.format)) + " palette holds " + room);
    }
    throw AssetError(source + ": the colours do not fit in " + std::to_string(max_palettes) +
                     " palettes of " + room + ": no room for " + what + where + " (" + colours +
                     ")");
}

// The palette of each unit; fills the assets' palettes. Units of equal colours share one.
UnitPalettes pack_units(const PictureColours& picture, const std::string& source,
                        const ConvertOptions& options, Assets& assets) {
    std::map<ColourSet, std::size_t> set_index;
    std::vector<PaletteRequest> requests;
    std::vector<std::size_t> set_of_unit;
    const int max_palettes = palettes_from(assets.first_palette, picture, source, options);
    // One bit for each palette that may be used: four palettes from number 4 on give 15 << 4,
    // which is 0xF0.
    const auto allowed = static_cast<uint16_t>(((1 << max_palettes) - 1) << assets.first_palette);
    for (const PaletteUnit& unit : picture.units) {
        // The number offered is the position the new request is about to take in `requests`. For a
        // colour set seen before, emplace changes nothing and returns the earlier position, so the
        // units share one request.
        auto [place, added] = set_index.emplace(unit.colours, requests.size());
        if (added) {
            requests.push_back({unit.colours, allowed});
        }
        set_of_unit.push_back(place->second);
    }
    // With no transparent pixel, a 1bpp tile can use its background for a colour as well, so a
    // palette serves two colours instead of the format's usual capacity.
    const bool opaque_1bpp = options.format == TileFormat::k1bpp && !picture.transparent;
    const int capacity = opaque_1bpp ? 2 : palette_capacity(options.format);
    // The background's number is stored two bits above the foreground's. picture_tiles receives
    // this value later, so it must be set before the tiles are made.
    assets.colours_1bpp =
        opaque_1bpp ? k1bppForeground | k1bppOpaqueBackground << 2 : k1bppForeground;
    PaletteTable table;
    std::vector<int> palette_of_set;
    // A failure carries the index of the request that found no room. Past this block each set has
    // a palette in palette_of_set.
    if (auto failure = pack_requests(requests, capacity, table, palette_of_set)) {
        throw_no_room(requests[*failure].colours, picture.units, set_of_unit, *failure,
                      picture.grid, capacity, max_palettes, source, options, assets);
    }
    UnitPalettes out;
    // Colour 0 shows only in the palettes where it is opaque: black, as 0x000 or as the black
    // shade level of a shade number no grey took.
    const uint16_t shared = assets.greys < 8 && options.shades ? 7 : 0;
    // Goes through the palettes by rising number, so the assets' list is in that order too, with
    // unused numbers left out.
    for (int p = 0; p < kPaletteCount; ++p) {
        if ((table.used >> p & 1) != 0) {
            out.words[static_cast<std::size_t>(p)] = palette_of_colours(
                table.colours[static_cast<std::size_t>(p)], options.format, shared);
            assets.palettes.push_back(out.words[static_cast<std::size_t>(p)]);
        }
    }
    // Two steps lead from a unit to its palette: unit to colour set, then set to palette.
    for (std::size_t set : set_of_unit) {
        out.palette_of_unit.push_back(palette_of_set[set]);
    }
    return out;
}

// Group g of an indexed picture's palette is palette first_palette + g.
UnitPalettes place_groups(const PictureColours& picture, const std::string& source,
                          const ConvertOptions& options, Assets& assets) {
    const int room = palettes_from(assets.first_palette, picture, source, options);
    const int groups = static_cast<int>(picture.groups.size());
    // A transparent 2bpp picture placed from palette 6 has room for two groups, 6 and 7; a third
    // one throws.
    if (groups > room) {
        throw AssetError(source + ": its tiles take " + std::to_string(groups) + " groups of " +
                         std::to_string(palette_size(options.format)) +
                         " colours of its palette, but palettes " +
                         std::to_string(assets.first_palette) + " to " +
                         std::to_string(assets.first_palette + room - 1) + " are only " +
                         std::to_string(room));
    }
    UnitPalettes out;
    for (int g = 0; g < groups; ++g) {
        out.words[static_cast<std::size_t>(assets.first_palette + g)] =
            picture.groups[static_cast<std::size_t>(g)];
        assets.palettes.push_back(picture.groups[static_cast<std::size_t>(g)]);
    }
    for (const PaletteUnit& unit : picture.units) {
        // With first palette 4, a unit of group 2 takes palette 6. A negative group counts as
        // group 0, so it takes the first palette.
        out.palette_of_unit.push_back(assets.first_palette + std::max(unit.group, 0));
    }
    return out;
}

}  // namespace

Assets convert_prepared(const PreparedAsset& asset) {
    const PictureColours& picture = asset.colours;
    const ConvertOptions& options = asset.options;
    // A copy, because the prepared asset is const; it carries along what the preparation has
    // already filled in.
    Assets assets = asset.assets;
    const bool sprites = options.mode == AssetMode::kSprites;
    // By default the first palettes of the kind whose colour 0 the picture needs.
    const int first_see_through = sprites ? 12 : 4;
    // This must come before the packing, since pack_units and place_groups both read
    // first_palette. A base given by the user wins over the defaults, and palettes_from then
    // checks it against transparency.
    assets.first_palette =
        options.palette_base.value_or(see_through_2_plane(picture, options) ? first_see_through
                                      : sprites                             ? kSpritePalettes
                                                                            : 0);
    // Either way assets.palettes is filled. pack_units also settles colours_1bpp, so the tiles
    // below can be made only after this step.
    const UnitPalettes palettes = picture.indexed
                                      ? place_groups(picture, asset.source, options, assets)
                                      : pack_units(picture, asset.source, options, assets);
    // The store and tiles_from below have to be given the same first tile, so that the list taken
    // out begins where the numbering does.
    TileStore store(options.first_tile);
    lay_out_prepared(asset,
                     picture_tiles(picture, palettes.palette_of_unit, palettes.words,
                                   options.format, assets.colours_1bpp),
                     false, store, assets);
    assets.tiles = store.tiles_from(options.first_tile);
    // The count is known only now, after the tiles have been laid out in the store.
    check_tile_room(static_cast<int>(assets.tiles.size()), assets.first_tile, asset.source);
    return assets;
}

Assets convert_picture(const RgbaImage& picture, const std::string& source,
                       const ConvertOptions& options) {
    return convert_prepared(prepare_picture(picture, source, options));
}

Assets convert_indexed_picture(const IndexedImage& picture, const std::string& source,
                               const ConvertOptions& options) {
    return convert_prepared(prepare_indexed(picture, source, options));
}

Assets convert_font(const ConvertOptions& options) {
    return convert_prepared(prepare_debug_font(options));
}

// The tiles follow each other in the order of assets.tiles, each encoded onto the end of the same
// buffer.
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
            // Four shade numbers go into one word, colour 0 in the lowest four bits: 7, 0, 1, 2
            // give 0x2107. Each palette must therefore hold at least four entries here.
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
        // Four entries a word, the first in the lowest bits. The identity map that
        // number_the_greys writes gives 0x3210 and 0x7654.
        words[s / 4] =
            static_cast<uint16_t>(words[s / 4] | (assets.shade_map[s] & 15) << (4 * (s % 4)));
    }
    return words;
}

std::array<uint8_t, 64> shade_rgb_bytes(const Assets& assets) {
    std::array<uint8_t, 64> bytes{};
    for (std::size_t level = 0; level < assets.shade_levels.size(); ++level) {
        // An entry is four bytes, red, green and blue alike, with the fourth left at zero: level 0
        // with intensity 63 is 63, 63, 63, 0. The 6-bit value is stored as it is, not widened to 8
        // bits.
        bytes[level * 4] = assets.shade_levels[level];
        bytes[level * 4 + 1] = assets.shade_levels[level];
        bytes[level * 4 + 2] = assets.shade_levels[level];
    }
    return bytes;
}

}  // namespace biosrt::assets
