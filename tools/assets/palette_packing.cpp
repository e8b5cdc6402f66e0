// Largest first, best overlap: a greedy packing that puts equal and nested sets together.
#include "tools/assets/palette_packing.hpp"

#include <algorithm>
#include <numeric>

namespace biosrt::assets {
namespace {

// Puts each colour set into the palette that has room for it and lacks the fewest of its colours,
// and opens a new palette when none has room. Going by falling size means a set contained in an
// earlier one finds a palette lacking nothing. With capacity 3, the sets {1,2}, {2,3} and {4} give
// {1,2,3} and {4}.
int missing_colours(const std::vector<uint16_t>& palette, const ColourSet& set) {
    int missing = 0;
    for (uint16_t colour : set) {
        if (std::find(palette.begin(), palette.end(), colour) == palette.end()) {
            ++missing;
        }
    }
    return missing;
}

}  // namespace

// Stops at the first set that cannot be placed and returns its index in `sets`, with `packing`
// left partly filled; use it only when nothing is returned.
std::optional<PackingFailure> pack_palettes(const std::vector<ColourSet>& sets, int capacity,
                                            int max_palettes, PalettePacking& packing) {
    packing = {};
    packing.palette_of_set.assign(sets.size(), 0);
    std::vector<std::size_t> order(sets.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The stable sort keeps sets of equal size in input order, so equal input gives an equal
    // packing.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return sets[a].size() > sets[b].size(); });
    for (std::size_t index : order) {
        const ColourSet& set = sets[index];
        // An empty set keeps palette 0 from the assign above and opens none, so `palettes` may end
        // up empty.
        if (set.empty()) {
            continue;
        }
        if (static_cast<int>(set.size()) > capacity) {
            return PackingFailure{index};
        }
        int best = -1;
        int best_missing = capacity + 1;
        for (std::size_t p = 0; p < packing.palettes.size(); ++p) {
            const int missing = missing_colours(packing.palettes[p], set);
            // Only the missing colours take room; on a tie the earlier palette stays.
            if (static_cast<int>(packing.palettes[p].size()) + missing <= capacity &&
                missing < best_missing) {
                best = static_cast<int>(p);
                best_missing = missing;
            }
        }
        if (best < 0) {
            if (static_cast<int>(packing.palettes.size()) >= max_palettes) {
                return PackingFailure{index};
            }
            best = static_cast<int>(packing.palettes.size());
            packing.palettes.emplace_back();
        }
        std::vector<uint16_t>& palette = packing.palettes[static_cast<std::size_t>(best)];
        for (uint16_t colour : set) {
            if (std::find(palette.begin(), palette.end(), colour) == palette.end()) {
                palette.push_back(colour);
            }
        }
        packing.palette_of_set[index] = best;
    }
    return std::nullopt;
}

}  // namespace biosrt::assets
