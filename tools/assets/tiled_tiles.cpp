// Tile sets cut from their pictures, and the cells of the layers from the tile ids.
#include "tools/assets/tiled_tiles.hpp"

#include "display/tile_words.hpp"
#include "tools/assets/asset_error.hpp"
#include "tools/assets/place_text.hpp"

namespace biosrt::assets {
namespace {

// Palette 4's colour 0 is transparent in every ColourMode, so an empty cell shows nothing.
constexpr int kEmptyCellPalette = 4;

// The tile set's columns and count, filled in from the picture's size where the file leaves
// them out; throws when the picture does not hold them.
TiledTileset fitted(const TiledTileset& given, int width, int height) {
    // Works on a copy, so that check_tileset_size can ask the question without changing its tile
    // set.
    TiledTileset tileset = given;
    const int step = 8 + tileset.spacing;
    // The last tile of a row has no spacing after it, so one spacing is added before dividing.
    // With a margin and a spacing of 1, a width of 37 gives (37 - 2 + 1) / 9 = 4 columns, while 36
    // gives 3.
    const int fit_columns = (width - 2 * tileset.margin + tileset.spacing) / step;
    const int fit_rows = (height - 2 * tileset.margin + tileset.spacing) / step;
    if (tileset.columns == 0) {
        tileset.columns = fit_columns;
    }
    // Never 0, as it is divided by below.
    const int columns = std::max(tileset.columns, 1);
    if (tileset.tile_count == 0) {
        tileset.tile_count = columns * std::max(fit_rows, 0);
    }
    // Rounded up for a last row that is not full: 5 tiles in 4 columns take (5 + 3) / 4 = 2 rows.
    const int rows = (tileset.tile_count + columns - 1) / columns;
    if (tileset.columns > fit_columns || rows > fit_rows || tileset.tile_count == 0) {
        throw AssetError(tileset.image + ": " + std::to_string(width) + " x " +
                         std::to_string(height) + " pixels hold " +
                         std::to_string(std::max(fit_columns, 0)) + " x " +
                         std::to_string(std::max(fit_rows, 0)) + " tiles, not the tile set's " +
                         std::to_string(tileset.tile_count) + " in " +
                         std::to_string(tileset.columns) + " columns");
    }
    return tileset;
}

// Copies the tiles into a picture of their own, edge to edge without margin or spacing, so that
// tile t sits at column t % columns and row t / columns. Places after the last tile keep `clear`.
template <typename Pixel>
PixelImage<Pixel> cut_tiles(TiledTileset& tileset, const PixelImage<Pixel>& picture, Pixel clear) {
    // Writes the filled-in columns and count back to the caller's tile set; the sizes below and
    // later lay_out_tiled depend on them.
    tileset = fitted(tileset, picture.width, picture.height);
    const int step = 8 + tileset.spacing;
    const int columns = std::max(tileset.columns, 1);
    const int rows = (tileset.tile_count + columns - 1) / columns;
    PixelImage<Pixel> tiles(columns * 8, rows * 8, clear);
    for (int t = 0; t < tileset.tile_count; ++t) {
        // With a margin and a spacing of 1 and 4 columns, tile 5 is in column 1 and row 1: it is
        // read from (10, 10) and written to (8, 8).
        const int left = tileset.margin + t % columns * step;
        const int top = tileset.margin + t / columns * step;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                tiles.at(t % columns * 8 + x, t / columns * 8 + y) = picture.at(left + x, top + y);
            }
        }
    }
    return tiles;
}

}  // namespace

// Needs only the picture's size, so a picture that is too small can be refused from its header;
// the fitted tile set is dropped.
void check_tileset_size(const TiledTileset& tileset, int width, int height) {
    static_cast<void>(fitted(tileset, width, height));
}

RgbaImage tileset_picture(TiledTileset& tileset, const RgbaImage& picture) {
    RgbaImage tiles = cut_tiles(tileset, picture, Rgba{0, 0, 0, 0});
    if (tileset.transparent) {
        for (Rgba& pixel : tiles.pixels) {
            // The pixel is compared as if it were opaque, so its colour alone decides. A match
            // loses its alpha and keeps its colour.
            if (Rgba{pixel.red, pixel.green, pixel.blue, 255} == *tileset.transparent) {
                pixel.alpha = 0;
            }
        }
    }
    return tiles;
}

// Pixels stay palette indexes, with index 0 in the places no tile fills; `transparent` plays no
// part here.
IndexedImage tileset_picture(TiledTileset& tileset, const IndexedImage& picture) {
    return {cut_tiles(tileset, picture.indices, uint8_t{0}), picture.palette};
}

// Turns the tile set into cells first and the layers' ids into cells after that, since each id
// looks up its tile's finished cell. `tileset` must have been through tileset_picture, so that its
// count is filled in, and `tiles` must hold at least that many tiles and palettes.
void lay_out_tiled(const TiledMap& map, const std::string& source, const PictureTiles& tiles,
                   TileStore& store, Assets& assets) {
    const TiledTileset& tileset = map.tileset;
    for (int t = 0; t < tileset.tile_count; ++t) {
        const TileStore::Found found = store.place(tiles.tiles[static_cast<std::size_t>(t)], true);
        // Cell t has to belong to tile t, because the layers index this list by id less first_gid;
        // equal or mirrored tiles therefore get a cell each, even though they share a stored tile.
        assets.tileset_cells.push_back(make_cell(found.number,
                                                 tiles.palettes[static_cast<std::size_t>(t)],
                                                 found.horizontal, found.vertical));
    }
    // Made at the first empty cell and shared by both layers, so a map without empty cells stores
    // no blank tile on their account.
    std::optional<uint16_t> empty;
    assets.map_width = map.width;
    assets.map_height = map.height;
    for (std::size_t l = 0; l < map.layers.size(); ++l) {
        const TiledLayer& layer = map.layers[l];
        std::vector<uint16_t>& cells = l == 0 ? assets.map : assets.layer2_map;
        for (std::size_t c = 0; c < layer.gids.size(); ++c) {
            const uint32_t gid = layer.gids[c];
            const uint32_t id = gid & kTiledIdMask;
            const std::string cell =
                source + ": layer \"" + layer.name + "\", cell " +
                at_text(static_cast<int>(c) % map.width, static_cast<int>(c) / map.width);
            if (id == 0) {
                if (!empty) {
                    // A blank tile looks the same when turned, so it is searched for without
                    // flips; one the tile set has already stored is used again.
                    empty = make_cell(store.place(TilePixels{}, false).number, kEmptyCellPalette);
                }
                cells.push_back(*empty);
                continue;
            }
            // The lower bound comes first because the subtraction is unsigned and would wrap
            // around for an id below first_gid.
            if (id < tileset.first_gid ||
                id - tileset.first_gid >= static_cast<uint32_t>(tileset.tile_count)) {
                throw AssetError(cell + ": tile id " + std::to_string(id) +
                                 " is not of the tile set, whose ids are " +
                                 std::to_string(tileset.first_gid) + " to " +
                                 std::to_string(tileset.first_gid + tileset.tile_count - 1));
            }
            if ((gid & (kTiledDiagonalFlip | kTiledTurnedHexagon)) != 0) {
                throw AssetError(cell + ": tile " + std::to_string(id - tileset.first_gid) +
                                 " is turned (flipped diagonally), which a map cell cannot show");
            }
            // The tile id's flips turn the tile set's cell over once more.
            const uint16_t word = assets.tileset_cells[id - tileset.first_gid];
            // Two flips in one direction cancel, hence the !=. If the tile set's cell is already
            // mirrored and the id asks for a horizontal flip, true != true gives an unflipped
            // cell.
            cells.push_back(make_cell(cell_tile(word), cell_palette(word),
                                      cell_hflip(word) != ((gid & kTiledHorizontalFlip) != 0),
                                      cell_vflip(word) != ((gid & kTiledVerticalFlip) != 0)));
        }
    }
}

}  // namespace biosrt::assets
