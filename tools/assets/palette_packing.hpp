// Packing the colour sets of tiles (or sprite frames) into as few palettes as will hold them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace biosrt::assets {

// A colour as the palettes hold it: a 12-bit word, or a shade number; sorted, no repeats.
using ColourSet = std::vector<uint16_t>;

struct PalettePacking {
    // The colours of each palette after the shared colour 0, in the order of their numbers.
    std::vector<std::vector<uint16_t>> palettes;
    // For each set given, the palette it went to.
    std::vector<int> palette_of_set;
};

// Each set into one of at most `max_palettes` palettes of `capacity` colours. The largest
// sets go first, each to the palette that already has most of its colours; an empty set goes
// to palette 0. Returns the index of a set that finds no room instead, when one does not.
struct PackingFailure {
    std::size_t set;
};
std::optional<PackingFailure> pack_palettes(const std::vector<ColourSet>& sets, int capacity,
                                            int max_palettes, PalettePacking& packing);

}  // namespace biosrt::assets
