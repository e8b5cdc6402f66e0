// The first step of a conversion: each pixel as the colour a palette holds for it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pc/rgb_image.hpp"
#include "tools/assets/conversion.hpp"

namespace biosrt::assets {

// The key of a transparent pixel, colour 0 of every palette.
inline constexpr uint16_t kNoColour = 0xFFFF;

// One key a pixel: the nearest 12-bit colour word, or with shades the shade number (greys
// lightest first) of the nearest 6-bit grey.
struct ColourKeys {
    int width = 0;
    std::vector<uint16_t> keys;

    uint16_t at(int x, int y) const { return keys[static_cast<std::size_t>(y) * width + x]; }
};

// The colours rounded to what the console shows, each once, and their pixels.
class RoundingCount {
  public:
    // One pixel of `colour`, which became `key`.
    void add(Rgba colour, uint16_t key);
    // Sets the assets' rounded_colours, rounded_pixels and the colours named.
    void count_into(Assets& assets) const;

  private:
    std::map<uint32_t, uint16_t> colours_;  // by RGB value
    int pixels_ = 0;
};

// Counts what was rounded into `assets` and, with shades, fills its ShadeMap and levels.
// Throws AssetError for a colour --exact refuses, a colour that is no grey or too many greys.
ColourKeys colour_keys(const RgbaImage& picture, const std::string& source,
                       const ConvertOptions& options, Assets& assets);

// A key as messages name it: "#RGB", or a grey's "#RRGGBB".
std::string key_name(uint16_t key, const Assets& assets);

}  // namespace biosrt::assets
