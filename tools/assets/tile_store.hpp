// The tile space converted pictures store their tiles in, from a first tile number on: each
// tile once where asked, also found turned by the flip bits of map cells and sprite tiles.
#pragma once

#include <map>
#include <vector>

#include "tools/assets/tile_formats.hpp"

namespace biosrt::assets {

class TileStore {
  public:
    explicit TileStore(int first_tile) : first_(first_tile) {}

    // A stored tile and the flips that show the tile asked for.
    struct Found {
        int number = 0;
        bool horizontal = false;
        bool vertical = false;
    };
    // The first stored tile equal to `tile` (with `flips`, also turned); a new one when none is.
    Found place(const TilePixels& tile, bool flips);
    // A new tile, whether or not an equal one is stored.
    int add(const TilePixels& tile);

    int first_tile() const { return first_; }
    // The number the next new tile gets.
    int next_tile() const { return first_ + static_cast<int>(tiles_.size()); }
    // From tile number `from` on.
    std::vector<TilePixels> tiles_from(int from) const;

  private:
    int first_;
    std::vector<TilePixels> tiles_;
    std::map<TilePixels, int> known_;
};

}  // namespace biosrt::assets
