// Map cells, sprite tile words and tile lists over a tile store.
#include "tools/assets/asset_layout.hpp"

#include <algorithm>
#include <map>

#include "display/tile_words.hpp"

namespace biosrt::assets {
namespace {

// The word of a sprite's tile with its flips turned over as well.
uint16_t turned(uint16_t word, bool horizontal, bool vertical) {
    // The != works as an exclusive or: a tile already flipped sideways and turned sideways again
    // ends up unflipped. Number and palette stay as they were.
    return make_sprite_tile_word(sprite_tile_number(word), sprite_palette(word),
                                 sprite_hflip(word) != horizontal, sprite_vflip(word) != vertical);
}

// Each frame as drawn and turned: a turned frame's sprites keep their order, each tile turned
// by its flip bits and its offset mirrored in the frame.
void frame_sprites(Assets& assets) {
    const int tiles = assets.frame_columns * assets.frame_rows;
    const int width = assets.frame_columns * 8;
    const int height = assets.frame_rows * 8;
    for (int f = 0; f < assets.frame_count; ++f) {
        // Bit 0 of `turn` mirrors sideways and bit 1 upside down, so each frame is stored four
        // times: as drawn, sideways, upside down, both. With three words a sprite (tile word, x,
        // y), sprite t of a turn starts at word ((f * 4 + turn) * tiles + t) * 3.
        for (int turn = 0; turn < 4; ++turn) {
            const bool horizontal = (turn & 1) != 0;
            const bool vertical = (turn & 2) != 0;
            for (int t = 0; t < tiles; ++t) {
                const int dx = t % assets.frame_columns * 8;
                const int dy = t / assets.frame_columns * 8;
                const uint16_t word = assets.sprite_tiles[static_cast<std::size_t>(f * tiles + t)];
                assets.frame_sprites.push_back(turned(word, horizontal, vertical));
                // The 8 is the tile's own width, as offsets are of its left edge. In a frame 16
                // wide, the tile at 0 moves to 16 - 8 - 0 = 8 and the one at 8 to 0.
                assets.frame_sprites.push_back(
                    static_cast<uint16_t>(horizontal ? width - 8 - dx : dx));
                assets.frame_sprites.push_back(
                    static_cast<uint16_t>(vertical ? height - 8 - dy : dy));
            }
        }
    }
}

}  // namespace

void lay_out_map(const PictureTiles& picture, const TileGrid& grid, TileStore& store,
                 Assets& assets) {
    assets.map_width = grid.columns;
    assets.map_height = grid.rows;
    for (std::size_t t = 0; t < picture.tiles.size(); ++t) {
        // The store may answer with a tile that matches only when turned; the flips it returns
        // must go into the cell with the number, or the cell would show the tile the wrong way
        // round.
        const TileStore::Found found = store.place(picture.tiles[t], true);
        assets.map.push_back(
            make_cell(found.number, picture.palettes[t], found.horizontal, found.vertical));
    }
}

void lay_out_sprites(const PictureTiles& picture, const PictureColours& colours, bool share,
                     bool flips, TileStore& store, Assets& assets) {
    assets.frame_count = static_cast<int>(colours.units.size());
    assets.frame_columns = colours.grid.unit_columns;
    assets.frame_rows = colours.grid.unit_rows;
    for (const PaletteUnit& frame : colours.units) {
        for (int tile : frame.tiles) {
            const TilePixels& pixels = picture.tiles[static_cast<std::size_t>(tile)];
            // Without `share`, each tile is added even when an equal one is stored, so a frame's
            // tiles are numbered in the order they are added.
            const TileStore::Found found =
                share ? store.place(pixels, flips) : TileStore::Found{store.add(pixels)};
            // The picture counts sprite palettes from 8, the sprite word from 0: palette 10 is
            // stored as 2.
            const int sprite_palette =
                picture.palettes[static_cast<std::size_t>(tile)] - kSpritePalettes;
            assets.sprite_tiles.push_back(make_sprite_tile_word(found.number, sprite_palette,
                                                                found.horizontal, found.vertical));
        }
    }
    // Must follow the loop above, as frame_sprites reads the finished sprite_tiles. Frames of one
    // tile leave its list empty.
    if (assets.frame_columns * assets.frame_rows > 1) {
        frame_sprites(assets);
    }
}

void lay_out_tiles(const PictureTiles& picture, const TileGrid& grid, bool dedupe, TileStore& store,
                   Assets& assets) {
    // The palette is part of the key because tile_palettes has one entry a stored tile: equal
    // pixels in two palettes need two tiles. With dedupe, tiles A, B, A give two palettes and
    // three cell_tiles.
    std::map<std::pair<TilePixels, int>, int> known;
    for (std::size_t t = 0; t < picture.tiles.size(); ++t) {
        const auto key = std::make_pair(picture.tiles[t], picture.palettes[t]);
        // Without dedupe the lookup is skipped and counts as not found, so every tile is added.
        auto place = dedupe ? known.find(key) : known.end();
        if (place == known.end()) {
            place = known.insert_or_assign(key, store.add(picture.tiles[t])).first;
            assets.tile_palettes.push_back(static_cast<uint8_t>(picture.palettes[t]));
        }
        if (dedupe) {
            assets.cell_tiles.push_back(static_cast<uint16_t>(place->second));
        }
    }
    if (dedupe) {
        assets.cell_columns = grid.columns;
        assets.cell_rows = grid.rows;
    }
}

// `codes` must not be empty, as the lowest and highest are read at once, and first_tile must be
// set before the call.
void lay_out_chars(const std::vector<uint8_t>& codes, Assets& assets) {
    const auto [low, high] = std::minmax_element(codes.begin(), codes.end());
    assets.first_char = *low;
    assets.char_count = *high - *low + 1;
    const auto space = std::find(codes.begin(), codes.end(), ' ');
    // The place of the space among the codes is also its glyph's: for 'A', 'C', ' ' it is 2, so
    // 'B' shows tile first_tile + 2.
    const int fallback = space != codes.end() ? static_cast<int>(space - codes.begin()) : 0;
    assets.char_tiles.assign(static_cast<std::size_t>(assets.char_count),
                             static_cast<uint16_t>(assets.first_tile + fallback));
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // Glyph i belongs to codes[i], in whatever order the codes come. A code listed twice keeps
        // its last glyph.
        assets.char_tiles[static_cast<std::size_t>(codes[i] - *low)] =
            static_cast<uint16_t>(assets.first_tile + static_cast<int>(i));
    }
}

}  // namespace biosrt::assets
