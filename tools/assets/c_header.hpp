// The C header of a conversion: constants in an enum, static const arrays of the data.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/assets/conversion.hpp"

namespace biosrt::assets {

using HeaderConstants = std::vector<std::pair<std::string, long>>;

// `name` is a C name: it prefixes the arrays (name_tiles) and, in capitals, the constants
// (NAME_TILE_COUNT). `made_by` says in the header's first comment how it was made.
std::string header_text(const Assets& assets, const std::string& name, const std::string& made_by);

// The pieces of a header: the enum of `constants` followed by the mode's own constants; the
// tiles; the palettes (with shades the ShadeMap and ShadeRgbTable); the mode's own arrays.
std::string kind_enum(const Assets& assets, const std::string& name, HeaderConstants constants);
std::string tiles_array(const Assets& assets, const std::string& name);
std::string palettes_array(const Assets& assets, const std::string& name);
std::string kind_arrays(const Assets& assets, const std::string& name);

// NAME in capitals, as the constants are named.
std::string upper(std::string text);

}  // namespace biosrt::assets
