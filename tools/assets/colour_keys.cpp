// Colours to 12-bit words, greys to shade numbers, and what was rounded on the way.
#include "tools/assets/colour_keys.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "tools/assets/asset_error.hpp"
#include "tools/assets/colour_words.hpp"
#include "tools/assets/place_text.hpp"

namespace biosrt::assets {
namespace {

// Reduces each pixel of a picture to a 16-bit key and records in Assets what the reduction
// changed. colour_keys scans row by row: transparent pixels stay kNoColour, the others become a
// 12-bit word or, with shades, a 6-bit level, and the inexact ones are counted by RoundingCount.
// Shade keys change meaning after the scan, when number_the_greys replaces each level by its place
// among the levels found. key_name reads the levels stored there, so with shades it needs
// colour_keys to have finished first.
Rgba grey(uint8_t level) {
    return {widen_6bit(level), widen_6bit(level), widen_6bit(level), 255};
}

// Shade number and level 0 the lightest, as in the runtime's own table.
void number_the_greys(const std::set<uint16_t>& levels, const std::string& source, ColourKeys& keys,
                      Assets& assets) {
    if (levels.size() > assets.shade_map.size()) {
        throw AssetError(source + ": " + std::to_string(levels.size()) +
                         " grey levels, but the ShadeMap holds 8 shade numbers");
    }
    // The set runs from dark to light, so the reverse iterators put the lightest first: levels 0,
    // 21, 63 become 63, 21, 0.
    const std::vector<uint16_t> lightest_first(levels.rbegin(), levels.rend());
    assets.greys = static_cast<int>(lightest_first.size());
    // The map is the identity, so a shade number is also its index in shade_levels.
    for (std::size_t s = 0; s < assets.shade_map.size(); ++s) {
        assets.shade_map[s] = static_cast<uint8_t>(s);
    }
    for (std::size_t s = 0; s < lightest_first.size(); ++s) {
        assets.shade_levels[s] = static_cast<uint8_t>(lightest_first[s]);
    }
    // With levels 63, 21, 0 a key of 21 becomes 1. kNoColour must be passed over: a search for it
    // would end past the list and give the count of greys as a shade number.
    for (uint16_t& key : keys.keys) {
        if (key != kNoColour) {
            key =
                static_cast<uint16_t>(std::find(lightest_first.begin(), lightest_first.end(), key) -
                                      lightest_first.begin());
        }
    }
}

}  // namespace

void RoundingCount::add(Rgba colour, uint16_t key) {
    colours_.emplace(static_cast<uint32_t>(colour.red << 16 | colour.green << 8 | colour.blue),
                     key);
    ++pixels_;
}

void RoundingCount::count_into(Assets& assets) const {
    assets.rounded_colours = static_cast<int>(colours_.size());
    assets.rounded_pixels = pixels_;
    assets.rounded.clear();
    // The map is ordered by RGB value, so the colours named are those of lowest value, while the
    // two counts above cover the whole picture.
    for (const auto& [rgb, key] : colours_) {
        if (assets.rounded.size() == kRoundedNamed) {
            break;
        }
        assets.rounded.push_back({{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                   static_cast<uint8_t>(rgb), 255},
                                  key});
    }
}

ColourKeys colour_keys(const RgbaImage& picture, const std::string& source,
                       const ConvertOptions& options, Assets& assets) {
    ColourKeys keys{picture.width, std::vector<uint16_t>(picture.pixels.size(), kNoColour)};
    RoundingCount rounded;
    std::set<uint16_t> levels;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            Rgba colour = picture.at(x, y);
            colour.alpha = 255;
            // The transparent colour is matched as the console shows it, so that each colour
            // that rounds to the same word is transparent too.
            if (picture.at(x, y).alpha < 128 ||
                (options.transparent &&
                 nearest_rgb12(colour) == nearest_rgb12(*options.transparent))) {
                // Leaving before the checks below lets a transparent pixel be inexact, or no grey,
                // without an error.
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
                // Grey 128 gives level 32, which widens to 130, so it counts as rounded.
                exact = widen_6bit(static_cast<uint8_t>(key)) == colour.red;
                levels.insert(key);
            } else {
                key = nearest_rgb12(colour);
                exact = is_exact_rgb12(colour);
            }
            if (!exact) {
                if (options.exact) {
                    // The level is named directly, since key_name would read shade_levels, which
                    // are filled after the scan.
                    const std::string nearest =
                        options.shades ? "grey " + hex_colour(grey(static_cast<uint8_t>(key)))
                                       : hex_rgb12(key);
                    throw AssetError(source + ": pixel " + at_text(x, y) + " is " +
                                     hex_colour(colour) + ", which the console cannot show " +
                                     "(nearest " + nearest + "; --exact)");
                }
                // With shades the key recorded here is the 6-bit level, as the renumbering comes
                // later.
                rounded.add(colour, key);
            }
            keys.keys[static_cast<std::size_t>(y) * picture.width + x] = key;
        }
    }
    rounded.count_into(assets);
    if (options.shades) {
        number_the_greys(levels, source, keys, assets);
    }
    return keys;
}

std::string key_name(uint16_t key, const Assets& assets) {
    return assets.shades ? hex_colour(grey(assets.shade_levels[key & 7])) : hex_rgb12(key);
}

}  // namespace biosrt::assets
