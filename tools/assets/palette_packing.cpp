// Largest first, best overlap: a greedy packing that puts equal and nested sets together.
#include "tools/assets/palette_packing.hpp"

#include <algorithm>
#include <bit>
#include <numeric>

namespace biosrt::assets {
namespace {

// Assigns each colour set to one of 16 palettes, filling a PaletteTable that may already hold
// some. pack_requests counts with missing_colours what each taken palette lacks, joins the one
// lacking least, and turns to lowest_free_palette only when none fits. With capacity 3, the sets
// {1,2,3}, {2,3} and {4} on an empty table open palette 0, join it, and open palette 1.
int missing_colours(const std::vector<uint16_t>& palette, const ColourSet& set) {
    int missing = 0;
    for (uint16_t colour : set) {
        if (std::find(palette.begin(), palette.end(), colour) == palette.end()) {
            ++missing;
        }
    }
    return missing;
}

bool has(uint16_t bits, int palette) {
    return (bits >> palette & 1) != 0;
}

}  // namespace

int lowest_free_palette(const PaletteTable& table, uint16_t allowed) {
    for (int p = 0; p < kPaletteCount; ++p) {
        if (has(allowed, p) && !has(table.used, p)) {
            return p;
        }
    }
    return -1;
}

std::optional<std::size_t> pack_requests(const std::vector<PaletteRequest>& requests, int capacity,
                                         PaletteTable& table, std::vector<int>& palette_of) {
    palette_of.assign(requests.size(), -1);
    std::vector<std::size_t> order(requests.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Larger sets go first so that smaller ones can fall inside them; the stable sort keeps sets
    // of equal size in request order, so the result is repeatable.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return requests[a].colours.size() > requests[b].colours.size();
    });
    for (std::size_t index : order) {
        const PaletteRequest& request = requests[index];
        const ColourSet& set = request.colours;
        if (set.empty()) {
            // countr_zero gives 16 for a mask of 0, which would be no palette, so that case
            // becomes palette 0. An empty set marks nothing as used.
            const int lowest = std::countr_zero(request.allowed);
            palette_of[index] = lowest < kPaletteCount ? lowest : 0;
            continue;
        }
        // Checked before the search, because a newly opened palette is filled below without
        // another look at the capacity.
        if (static_cast<int>(set.size()) > capacity) {
            return index;
        }
        int best = -1;
        int best_missing = capacity + 1;
        for (int p = 0; p < kPaletteCount; ++p) {
            if (!has(table.used, p) || !has(request.allowed, p)) {
                continue;
            }
            const std::vector<uint16_t>& palette = table.colours[static_cast<std::size_t>(p)];
            const int missing = missing_colours(palette, set);
            // With capacity 15, a palette of 12 colours can take 3 missing ones but not 4.
            const bool fits = has(table.fixed, p)
                                  ? missing == 0
                                  : static_cast<int>(palette.size()) + missing <= capacity;
            // The strict comparison leaves a tie with the lowest palette number.
            if (fits && missing < best_missing) {
                best = p;
                best_missing = missing;
            }
        }
        if (best < 0) {
            best = lowest_free_palette(table, request.allowed);
            if (best < 0) {
                // Sets placed before this one stay in the table, so after a failure it is partly
                // filled.
                return index;
            }
            table.used = static_cast<uint16_t>(table.used | 1 << best);
        }
        std::vector<uint16_t>& palette = table.colours[static_cast<std::size_t>(best)];
        // A fixed palette gains nothing here, since it was chosen only with no colour missing.
        for (uint16_t colour : set) {
            if (std::find(palette.begin(), palette.end(), colour) == palette.end()) {
                palette.push_back(colour);
            }
        }
        palette_of[index] = best;
    }
    return std::nullopt;
}

}  // namespace biosrt::assets
