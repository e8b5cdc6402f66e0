// The build of a manifest: every asset prepared, the greys (with shades) numbered across all,
// the palettes packed across all, then each asset's tiles laid out in one tile store.
#include "tools/assets/project.hpp"

#include <algorithm>
#include <bit>
#include <map>
#include <set>

#include "tools/assets/asset_error.hpp"
#include "tools/assets/asset_layout.hpp"
#include "tools/assets/colour_keys.hpp"
#include "tools/assets/picture_colours.hpp"
#include "tools/assets/prepared_asset.hpp"

namespace biosrt::assets {
namespace {

// Turns the lines of a manifest into one Project whose assets share tiles and palettes.
// build_project runs the steps, and their order matters: shade numbers have to agree across assets
// before PalettePlan compares colours, and the palette words have to be final before place_asset
// makes pixels from them. The vectors prepared, project.assets and the plan's result run in
// parallel, one entry a manifest line, and are matched by index. PaletteTable carries the palettes
// from the plan to palette_words_of, and TileStore collects the tiles as each asset is placed. A
// line that cannot be read or does not fit ends the build with an AssetError.
constexpr int kMaxTiles = 512;

std::string at_line(const Project& project, const ManifestLine& line) {
    return project.manifest + ":" + std::to_string(line.number) + ": " + line.name;
}

// "0-2, 5" for the palettes of the bits.
std::string palette_list(uint16_t bits) {
    std::string text;
    for (int p = 0; p < kPaletteCount; ++p) {
        if ((bits >> p & 1) == 0) {
            continue;
        }
        // Finds the end of the run that starts at p. For bits 0x27 the first run goes from 0 to 2
        // and palette 5 stands alone, which gives "0-2, 5".
        int last = p;
        while (last + 1 < kPaletteCount && (bits >> (last + 1) & 1) != 0) {
            ++last;
        }
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about "" + a string.
        text += text.empty() ? "" : ", ";
        text += std::to_string(p);
        if (last > p) {
            text += '-';
            text += std::to_string(last);
        }
        // Goes on after the run; otherwise palette 1 of a run 0-2 would start a run of its own.
        p = last;
    }
    return text.empty() ? "none" : text;
}

uint16_t allowed_palettes(const PreparedAsset& asset, const ProjectOptions& options) {
    // The cast drops the bits shifted past palette 15: a base of 3 gives 0xFFF8. Palette 15 passes
    // both masks below, so a base of 0 to 15 leaves at least one palette.
    auto allowed = static_cast<uint16_t>(0xFFFF << options.palette_base);
    if (asset.options.mode == AssetMode::kSprites) {
        allowed &= 0xFF00;
    }
    // In the 2-plane formats colour 0 is transparent only in palettes 4-7 and 12-15.
    if (palette_size(options.format) == 4 && asset.colours.transparent) {
        // For sprites with base 0 both masks apply and leave 0xF000, palettes 12-15.
        allowed &= 0xF0F0;
    }
    return allowed;
}

// Shade numbers lightest first across all assets; each asset's keys renumbered to them.
void share_the_greys(std::vector<PreparedAsset>& prepared, Project& project) {
    // The set merges equal levels of different assets and keeps them ascending, so reading it
    // backwards gives the highest level number 0. Levels 0, 120 and 255 become numbers 2, 1 and 0.
    std::set<uint8_t> levels;
    for (const PreparedAsset& asset : prepared) {
        for (int s = 0; s < asset.assets.greys; ++s) {
            levels.insert(asset.assets.shade_levels[static_cast<std::size_t>(s)]);
        }
    }
    if (levels.size() > project.space.shade_map.size()) {
        throw AssetError(project.manifest + ": " + std::to_string(levels.size()) +
                         " grey levels across the assets, but the ShadeMap holds 8 shade numbers");
    }
    const std::vector<uint8_t> lightest_first(levels.rbegin(), levels.rend());
    Assets& space = project.space;
    space.greys = static_cast<int>(lightest_first.size());
    for (std::size_t s = 0; s < space.shade_map.size(); ++s) {
        // The numbers already run in order of lightness, so the map leaves each as it is.
        space.shade_map[s] = static_cast<uint8_t>(s);
    }
    std::copy(lightest_first.begin(), lightest_first.end(), space.shade_levels.begin());
    for (PreparedAsset& asset : prepared) {
        auto shared_number = [&](uint16_t local) {
            // Goes by way of the asset's own levels, which place_asset replaces with the shared
            // ones later. If the asset has 255 and 0 and the shared list is 255, 120, 0, its
            // number 1 becomes 2. A number not below the asset's greys may have a level missing
            // from the list.
            const uint8_t level = asset.assets.shade_levels[local & 7];
            return static_cast<uint16_t>(
                std::find(lightest_first.begin(), lightest_first.end(), level) -
                lightest_first.begin());
        };
        for (uint16_t& key : asset.colours.keys.keys) {
            // kNoColour is a marker, and the mask in shared_number would turn it into a shade
            // number.
            if (key != kNoColour) {
                key = shared_number(key);
            }
        }
        for (PaletteUnit& unit : asset.colours.units) {
            for (uint16_t& colour : unit.colours) {
                colour = shared_number(colour);
            }
            // The plan finds equal sets by comparing them as they stand, so the new numbers have
            // to be in order again.
            std::sort(unit.colours.begin(), unit.colours.end());
        }
    }
}

// The palette of each unit of each asset, the table filled.
class PalettePlan {
  public:
    PalettePlan(const Project& project, const std::vector<PreparedAsset>& prepared,
                const ProjectOptions& options)
        : project_(project), prepared_(prepared), options_(options) {}

    // The result is indexed by asset, then by unit. `table` is filled on the way with the colours
    // and the used and fixed bits of each palette.
    std::vector<std::vector<int>> plan(PaletteTable& table, int capacity);

  private:
    // Where the palettes stand once `failed` of asset `a` finds no room.
    [[noreturn]] void no_room(std::size_t a, const std::string& what, uint16_t allowed,
                              const PaletteTable& table,
                              const std::vector<std::vector<int>>& palette_of_unit) const;

    // These are references, so the plan must not outlive what it was given; build_project uses it
    // within one expression.
    const Project& project_;
    const std::vector<PreparedAsset>& prepared_;
    const ProjectOptions& options_;
};

// Works in two passes. Indexed assets come first, since each of their groups needs a palette that
// is still free, and the colour sets of the others are then packed into what remains.
std::vector<std::vector<int>> PalettePlan::plan(PaletteTable& table, int capacity) {
    std::vector<std::vector<int>> palette_of_unit(prepared_.size());
    // An indexed picture's groups keep their colours' places: each takes a palette whole.
    for (std::size_t a = 0; a < prepared_.size(); ++a) {
        const PreparedAsset& asset = prepared_[a];
        const uint16_t allowed = allowed_palettes(asset, options_);
        // Units start with the lowest allowed palette, 4 for 0xF0F0, and those without a group
        // keep it. For no allowed palette countr_zero gives 16, which the mask turns into 0.
        palette_of_unit[a].assign(asset.colours.units.size(), std::countr_zero(allowed) & 15);
        if (!asset.colours.indexed) {
            continue;
        }
        std::map<int, int> palette_of_group;
        for (std::size_t u = 0; u < asset.colours.units.size(); ++u) {
            const int group = asset.colours.units[u].group;
            if (group < 0) {
                continue;
            }
            auto place = palette_of_group.find(group);
            if (place == palette_of_group.end()) {
                const int p = lowest_free_palette(table, allowed);
                if (p < 0) {
                    no_room(a, "group " + std::to_string(group) + " of its palette", allowed, table,
                            palette_of_unit);
                }
                const auto& words = asset.colours.groups[static_cast<std::size_t>(group)];
                // Colour 0 is left out here and put back in front by palette_words_of, so the
                // other colours keep their places.
                table.colours[static_cast<std::size_t>(p)].assign(words.begin() + 1, words.end());
                table.used = static_cast<uint16_t>(table.used | 1 << p);
                // The fixed bit tells palette_words_of to copy the colours in this order instead
                // of arranging them itself.
                table.fixed = static_cast<uint16_t>(table.fixed | 1 << p);
                place = palette_of_group.emplace(group, p).first;
            }
            palette_of_unit[a][u] = place->second;
        }
    }
    // The other assets' units, each set of colours once for the palettes it may take.
    std::map<std::pair<ColourSet, uint16_t>, std::size_t> request_of;
    std::vector<PaletteRequest> requests;
    std::vector<std::pair<std::size_t, std::size_t>> first_unit;  // of each request
    std::vector<std::vector<std::size_t>> request_of_unit(prepared_.size());
    for (std::size_t a = 0; a < prepared_.size(); ++a) {
        const PreparedAsset& asset = prepared_[a];
        if (asset.colours.indexed) {
            continue;
        }
        const uint16_t allowed = allowed_palettes(asset, options_);
        for (std::size_t u = 0; u < asset.colours.units.size(); ++u) {
            const ColourSet& colours = asset.colours.units[u].colours;
            // If the key is already there, emplace changes nothing and `place` gives the earlier
            // request. The allowed palettes are part of the key because a sprite and a map tile
            // with the same colours may not be able to share a palette.
            auto [place, added] =
                request_of.emplace(std::make_pair(colours, allowed), requests.size());
            if (added) {
                requests.push_back({colours, allowed});
                first_unit.emplace_back(a, u);
            }
            // One entry a unit, in unit order. Indexed assets get none, so the loop that copies
            // the results back leaves their palettes alone.
            request_of_unit[a].push_back(place->second);
        }
    }
    std::vector<int> palette_of_request;
    const auto failure = pack_requests(requests, capacity, table, palette_of_request);
    // The results are copied back before the failure is reported, so that no_room can list the
    // palettes already taken.
    for (std::size_t a = 0; a < prepared_.size(); ++a) {
        for (std::size_t u = 0; u < request_of_unit[a].size(); ++u) {
            palette_of_unit[a][u] = palette_of_request[request_of_unit[a][u]];
        }
    }
    if (failure) {
        const auto [a, u] = first_unit[*failure];
        const PreparedAsset& asset = prepared_[a];
        // The unit's first tile stands for it in the message: tile 37 in a grid of 16 columns is
        // tile (5, 2).
        const int tile = asset.colours.units[u].tiles.front();
        const int columns = asset.colours.grid.columns;
        std::string what =
            (asset.options.mode == AssetMode::kSprites ? "the frame at tile (" : "tile (") +
            std::to_string(tile % columns) + ", " + std::to_string(tile / columns) + ") of " +
            asset.source + " and its " + std::to_string(requests[*failure].colours.size()) +
            " colours";
        no_room(a, what, requests[*failure].allowed, table, palette_of_unit);
    }
    return palette_of_unit;
}

void PalettePlan::no_room(std::size_t failed, const std::string& what, uint16_t allowed,
                          const PaletteTable& table,
                          const std::vector<std::vector<int>>& palette_of_unit) const {
    std::string taken;
    for (std::size_t a = 0; a < prepared_.size(); ++a) {
        uint16_t bits = 0;
        for (std::size_t u = 0; u < palette_of_unit[a].size(); ++u) {
            const int p = palette_of_unit[a][u];
            // Leaves out numbers that say nothing about a palette taken: negative ones, those of
            // units without colours, and starting values whose palette is not in use.
            if (p >= 0 && !prepared_[a].colours.units[u].colours.empty() &&
                (table.used >> p & 1) != 0) {
                bits = static_cast<uint16_t>(bits | 1 << p);
            }
        }
        if (bits != 0) {
            taken += taken.empty() ? "" : ", ";
            taken += project_.assets[a].line.name + " " + palette_list(bits);
        }
    }
    throw AssetError(at_line(project_, project_.assets[failed].line) + ": no palette of " +
                     palette_list(allowed) + " has room for " + what +
                     " (taken: " + (taken.empty() ? "none" : taken) + ")");
}

// The palettes by number as they are set; one a palette taken.
PaletteWords palette_words_of(const PaletteTable& table, const Project& project,
                              const ProjectOptions& options) {
    // Colour 0 shows only in the palettes where it is opaque: black, as 0x000 or as the black
    // shade level of a shade number no grey took.
    const uint16_t shared = options.shades && project.space.greys < 8 ? 7 : 0;
    // A palette not in use stays an empty vector, which space_palettes takes as a gap.
    PaletteWords words;
    for (int p = 0; p < kPaletteCount; ++p) {
        if ((table.used >> p & 1) == 0) {
            continue;
        }
        const std::vector<uint16_t>& colours = table.colours[static_cast<std::size_t>(p)];
        std::vector<uint16_t>& palette = words[static_cast<std::size_t>(p)];
        if ((table.fixed >> p & 1) != 0) {
            // Puts colour 0 back in front of the group's colours, so that each has its index in
            // the picture again.
            palette.assign(1, 0);
            palette.insert(palette.end(), colours.begin(), colours.end());
        } else if (!colours.empty()) {
            palette = palette_of_colours(colours, options.format, shared);
        }
    }
    return words;
}

// The palettes from the lowest taken to the highest, black between.
void space_palettes(const PaletteWords& words, const ProjectOptions& options, Assets& space) {
    const uint16_t shared = options.shades && space.greys < 8 ? 7 : 0;
    int low = kPaletteCount;
    int high = -1;
    for (int p = 0; p < kPaletteCount; ++p) {
        if (!words[static_cast<std::size_t>(p)].empty()) {
            low = std::min(low, p);
            high = std::max(high, p);
        }
    }
    // With no palette taken, low is past high, the loop below adds nothing and the base stands as
    // the first palette.
    space.first_palette = high < 0 ? options.palette_base : low;
    space.palettes.clear();
    for (int p = low; p <= high; ++p) {
        const std::vector<uint16_t>& palette = words[static_cast<std::size_t>(p)];
        // The list has to be without gaps, as a palette's number is first_palette plus its index.
        // With 2 and 5 taken, it holds four palettes and those for 3 and 4 are black.
        space.palettes.push_back(
            !palette.empty() ? palette
                             : std::vector<uint16_t>(
                                   static_cast<std::size_t>(palette_size(options.format)), shared));
    }
}

// "the blank tile 1, level 120, hero 40": what the tile space holds so far.
std::string tiles_taken(const Project& project, std::size_t upto) {
    std::string text = project.blank_tile >= 0 ? "the blank tile 1" : "";
    // Stops before `upto`: the assets from there on have not been placed, or are the one that
    // failed.
    for (std::size_t a = 0; a < upto; ++a) {
        text += text.empty() ? "" : ", ";
        text += project.assets[a].line.name + " " +
                std::to_string(project.assets[a].assets.tiles.size());
    }
    return text.empty() ? "none" : text;
}

// Every line's asset read and cut into its palette units, with the build's format; no file
// of any line is read before all are known to be no output.
std::vector<PreparedAsset> prepare_all(const std::vector<ManifestLine>& lines,
                                       const ProjectOptions& options, InputFiles& inputs,
                                       Project& project) {
    const auto at = [&](const ManifestLine& line, const AssetError& error) {
        return AssetError(project.manifest + ":" + std::to_string(line.number) + ": " +
                          error.what());
    };
    for (const ManifestLine& line : lines) {
        try {
            // A line without an input file, such as the debug font, has nothing to check.
            if (!line.input.empty()) {
                inputs.check(line.input, input_role(line.input, line.options));
            }
        } catch (const AssetError& error) {
            throw at(line, error);
        }
    }
    std::vector<PreparedAsset> prepared;
    for (const ManifestLine& line : lines) {
        ConvertOptions convert = line.options;
        // Format and shades come from the build whatever the line says, because the tiles share
        // one store; exact holds if either asks for it.
        convert.format = options.format;
        convert.shades = options.shades;
        convert.exact = convert.exact || options.exact;
        try {
            prepared.push_back(prepare_input(line.input, convert, inputs, true));
        } catch (const AssetError& error) {
            throw at(line, error);
        }
        // Added in the order of `prepared`, so one index serves both. place_asset fills in the
        // rest.
        project.assets.push_back({line, {}, {}});
    }
    return prepared;
}

// The asset's tiles laid out in the store after those before it, with the palettes it takes.
void place_asset(const PreparedAsset& prepared, const std::vector<int>& palette_of_unit,
                 const PaletteWords& words, std::size_t index, TileStore& store, Project& project) {
    const Assets& space = project.space;
    ProjectAsset& asset = project.assets[index];
    Assets& assets = asset.assets;
    // The copy overwrites the whole Assets, so the shared values have to be set after it.
    assets = prepared.assets;
    // Read before the layout adds anything, so that tiles_from below gives just the tiles this
    // asset added. If it shows 40 tiles and 10 of them were in the store already, it counts 30.
    assets.first_tile = store.next_tile();
    assets.colours_1bpp = space.colours_1bpp;
    assets.shade_map = space.shade_map;
    assets.shade_levels = space.shade_levels;
    assets.greys = space.greys;
    lay_out_prepared(
        prepared,
        picture_tiles(prepared.colours, palette_of_unit, words, space.format, space.colours_1bpp),
        true, store, assets);
    assets.tiles = store.tiles_from(assets.first_tile);
    // Checked once the tiles are in the store, so the message can give the full need: from tile
    // 500, an asset that adds 20 ends at 520 and is told that 12 are left.
    if (store.next_tile() > kMaxTiles) {
        throw AssetError(at_line(project, asset.line) + ": needs " +
                         std::to_string(assets.tiles.size()) + " tiles, but " +
                         std::to_string(std::max(kMaxTiles - assets.first_tile, 0)) + " of tiles " +
                         std::to_string(space.first_tile) +
                         " to 511 are left (taken: " + tiles_taken(project, index) + ")");
    }
    // The set sorts the numbers and drops repeats. Units without colours are passed over, as they
    // need no palette.
    std::set<int> numbers;
    for (std::size_t u = 0; u < palette_of_unit.size(); ++u) {
        if (!prepared.colours.units[u].colours.empty()) {
            numbers.insert(palette_of_unit[u]);
        }
    }
    asset.palette_numbers.assign(numbers.begin(), numbers.end());
    assets.first_palette = numbers.empty() ? space.first_palette : *numbers.begin();
    // Unlike the shared list this one leaves gaps out: with palettes 2 and 5 it has two entries,
    // and palette_numbers tells which they are.
    assets.palettes.clear();
    for (int p : asset.palette_numbers) {
        assets.palettes.push_back(words[static_cast<std::size_t>(p)]);
    }
}

}  // namespace

Project build_project(const std::string& manifest, const std::vector<ManifestLine>& lines,
                      const ProjectOptions& options, InputFiles& inputs) {
    Project project;
    project.manifest = manifest;
    std::vector<PreparedAsset> prepared = prepare_all(lines, options, inputs, project);
    project.files_read = inputs.paths();
    Assets& space = project.space;
    space.format = options.format;
    space.shades = options.shades;
    // The first asset's mode stands for the whole build, so there has to be at least one line.
    space.colour_mode = prepared.front().assets.colour_mode;
    space.first_tile = options.first_tile;
    if (options.shades) {
        share_the_greys(prepared, project);
    }
    const bool transparent =
        std::any_of(prepared.begin(), prepared.end(),
                    [](const PreparedAsset& asset) { return asset.colours.transparent; });
    // One transparent asset is enough to keep the 1bpp background transparent for the whole build,
    // since the tiles share one colours_1bpp. Without any, both pixel values show a colour and the
    // plan gets a capacity of 2.
    const bool opaque_1bpp = options.format == TileFormat::k1bpp && !transparent;
    space.colours_1bpp =
        opaque_1bpp ? k1bppForeground | k1bppOpaqueBackground << 2 : k1bppForeground;
    PaletteTable table;
    const std::vector<std::vector<int>> palette_of_unit =
        PalettePlan(project, prepared, options)
            .plan(table, opaque_1bpp ? 2 : palette_capacity(options.format));
    const PaletteWords words = palette_words_of(table, project, options);
    space_palettes(words, options, space);

    TileStore store(options.first_tile);
    if (options.blank_tile) {
        // Added to the empty store, so the blank tile gets the number first_tile, ahead of the
        // assets' tiles.
        project.blank_tile = store.add(TilePixels{});
    }
    // Manifest order decides the numbers: each asset starts at the tile after those stored before
    // it.
    for (std::size_t a = 0; a < prepared.size(); ++a) {
        place_asset(prepared[a], palette_of_unit[a], words, a, store, project);
    }
    // Counts from the build's first tile, so the blank tile is included.
    space.tiles = store.tiles_from(options.first_tile);
    return project;
}

}  // namespace biosrt::assets
