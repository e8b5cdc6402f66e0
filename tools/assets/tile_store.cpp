// Finding a tile among the stored ones, as it is and turned, before storing it anew.
#include "tools/assets/tile_store.hpp"

namespace biosrt::assets {

TileStore::Found TileStore::place(const TilePixels& tile, bool flips) {
    for (int turn = 0; turn < (flips ? 4 : 1); ++turn) {
        const bool horizontal = (turn & 1) != 0;
        const bool vertical = (turn & 2) != 0;
        const auto place = known_.find(flipped(tile, horizontal, vertical));
        if (place != known_.end()) {
            return {place->second, horizontal, vertical};
        }
    }
    return {add(tile), false, false};
}

int TileStore::add(const TilePixels& tile) {
    const int number = next_tile();
    known_.emplace(tile, number);
    tiles_.push_back(tile);
    return number;
}

std::vector<TilePixels> TileStore::tiles_from(int from) const {
    const auto skip = static_cast<std::ptrdiff_t>(from - first_);
    return {tiles_.begin() + skip, tiles_.end()};
}

}  // namespace biosrt::assets
