// The notices' texts; each is a line after "biosrt-assets: ".
#include "tools/assets/notices.hpp"

#include "tools/assets/colour_words.hpp"

namespace biosrt::assets {

// Builds the notice texts from finished Assets without changing them. The two that depend on the
// data return nullopt when there is nothing to tell, so a caller must test the result before
// printing it.
std::optional<std::string> rounding_notice(const Assets& assets, const std::string& what) {
    if (assets.rounded_colours == 0) {
        return std::nullopt;
    }
    std::string text =
        what + ": " + std::to_string(assets.rounded_colours) +
        (assets.shades ? " grey" : " colour") + (assets.rounded_colours > 1 ? "s" : "") + " (" +
        std::to_string(assets.rounded_pixels) + " pixel" + (assets.rounded_pixels > 1 ? "s" : "") +
        ") rounded to the nearest " + (assets.shades ? "6-bit grey" : "12-bit colour") + ":";
    for (std::size_t i = 0; i < assets.rounded.size(); ++i) {
        const RoundedColour& rounded = assets.rounded[i];
        // Meaningful only with shades, where the key is a 6-bit grey; a 12-bit key loses its high
        // bits in the cast, but then the level goes unused.
        const uint8_t level = widen_6bit(static_cast<uint8_t>(rounded.key));
        text += (i == 0 ? " " : ", ") + hex_colour(rounded.colour) + " to " +
                (assets.shades ? hex_colour({level, level, level, 255}) : hex_rgb12(rounded.key));
    }
    // The list holds only the colours to be named while the count covers them all: 12 rounded with
    // 10 listed ends in "and 2 more".
    const int more = assets.rounded_colours - static_cast<int>(assets.rounded.size());
    if (more > 0) {
        text += " and " + std::to_string(more) + " more";
    }
    return text;
}

std::optional<std::string> palette_zero_notice(const Assets& assets, const std::string& what) {
    // The order of the tests matters: entry 15 is read only once the mode is 2 or 3 and a palette
    // exists. A word of 0 there gives no notice.
    if ((assets.colour_mode != 2 && assets.colour_mode != 3) || assets.first_palette != 0 ||
        assets.palettes.empty() || assets.palettes.front()[15] == 0) {
        return std::nullopt;
    }
    return what + ": palette 0's colour 15, " + hex_rgb12(assets.palettes.front()[15]) +
           ", is also the border around the picture and the debug text's colour 0Fh in "
           "ColourMode " +
           std::to_string(assets.colour_mode) + " (--palette-base 1 leaves palette 0 alone)";
}

std::string checkerboard_notice(const std::string& preview) {
    return preview + ": the grey checkerboard is where the picture is transparent or ends";
}

}  // namespace biosrt::assets
