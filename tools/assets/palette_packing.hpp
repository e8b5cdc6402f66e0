// Packing the colour sets of tiles (or sprite frames) into as few palettes as will hold them,
// each set within the palettes it may take.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace biosrt::assets {

// A colour as the palettes hold it: a 12-bit word, or a shade number; sorted, no repeats.
using ColourSet = std::vector<uint16_t>;

inline constexpr int kPaletteCount = 16;

// Palettes by number, each with its colours after the shared colour 0, in the order of their
// numbers. A fixed palette (an indexed picture's) has its colours where the picture put them
// and takes no more; a set joins it only when it has all of the set's colours.
struct PaletteTable {
    std::array<std::vector<uint16_t>, kPaletteCount> colours;
    uint16_t used = 0;  // bit p: palette p is taken
    uint16_t fixed = 0;
};

// The colours of one tile or sprite frame, and the palettes it may take: bit p for palette p.
struct PaletteRequest {
    ColourSet colours;
    uint16_t allowed = 0xFFFF;
};

// Each request into a palette of at most `capacity` colours: the largest sets first, each to
// the taken palette that already has most of its colours, or else to the lowest free one it
// may take; an empty set goes to the lowest palette it may take. Returns the index of a request
// that finds no room instead, when one does not; `palette_of` then holds what was placed and
// -1 for the rest.
std::optional<std::size_t> pack_requests(const std::vector<PaletteRequest>& requests, int capacity,
                                         PaletteTable& table, std::vector<int>& palette_of);

// The lowest palette of `allowed` that is not taken, or -1.
int lowest_free_palette(const PaletteTable& table, uint16_t allowed);

}  // namespace biosrt::assets
