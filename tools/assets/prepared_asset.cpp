// From files and options to an asset's palette units, and from its tiles in colour numbers to
// the arrays of its mode.
#include "tools/assets/prepared_asset.hpp"

#include "extras/debug_font.hpp"
#include "tools/assets/asset_error.hpp"
#include "tools/assets/asset_layout.hpp"
#include "tools/assets/png_picture.hpp"
#include "tools/assets/tiled_tiles.hpp"

namespace biosrt::assets {
namespace {

// Prepares an asset up to the point where palettes are chosen, then lays its finished tiles out.
// prepare_input sends the debug font, a Tiled map or a plain picture down its own path, and all of
// them end in prepare_picture or prepare_indexed, which check the options, convert the colours and
// trim a font's units. The caller then picks palettes, numbers the tiles and hands them to
// lay_out_prepared. The font and Tiled paths convert under tiles mode and set the real mode
// afterwards, so the mode seen during conversion is not always the final one.
constexpr int kMaxTiles = 512;

uint16_t colour_mode_of(const ConvertOptions& options) {
    // Shades decide the mode before the format does, so a 2bpp asset gives 0 with shades and 1
    // without.
    if (options.shades) {
        return 0;
    }
    switch (options.format) {
        case TileFormat::k1bpp:
        case TileFormat::k2bpp:
            return 1;
        case TileFormat::k4bppPlanar:
            return 2;
        case TileFormat::k4bppPacked:
            return 3;
    }
    return 0;
}

void check_options(const ConvertOptions& options) {
    const bool sprites = options.mode == AssetMode::kSprites;
    // Sprites start at palette 8 unless told otherwise. The range test below uses the resolved
    // value, so --palette-base 7 is refused for sprites and accepted for the other modes.
    const int first_palette = options.palette_base.value_or(sprites ? kSpritePalettes : 0);
    if (options.shades && palette_size(options.format) != 4) {
        throw AssetError("--shades takes --format 1bpp or 2bpp, the formats of ColourMode 0");
    }
    if (options.indexed && (options.shades || options.format == TileFormat::k1bpp)) {
        throw AssetError(
            "--indexed takes --format 2bpp, 4bpp-planar or 4bpp-packed, without --shades");
    }
    if (options.indexed && options.transparent) {
        throw AssetError("--transparent: with --indexed, index 0 of each group is transparent");
    }
    if (first_palette < (sprites ? kSpritePalettes : 0) || first_palette >= kPaletteCount) {
        throw AssetError("--palette-base " + std::to_string(first_palette) + ": " +
                         (sprites ? "sprites use palettes 8 to 15" : "palettes are 0 to 15"));
    }
    if (options.first_tile < 0 || options.first_tile >= kMaxTiles) {
        throw AssetError("--first-tile " + std::to_string(options.first_tile) +
                         ": tiles are 0 to 511");
    }
    // Both sizes at 0 are treated as no frame given, which has its own message. A single 0 falls
    // through to the next test.
    if (sprites && options.frame_width == 0 && options.frame_height == 0) {
        throw AssetError("sprites needs --frame WxH, the size of a frame in pixels");
    }
    // Zero and negative sizes are tested first because 0 % 8 is 0. tile_grid divides by these
    // sizes, so this check has to come before it.
    if (sprites && (options.frame_width <= 0 || options.frame_height <= 0 ||
                    options.frame_width % 8 != 0 || options.frame_height % 8 != 0)) {
        throw AssetError("--frame " + std::to_string(options.frame_width) + "x" +
                         std::to_string(options.frame_height) +
                         ": a frame is a multiple of 8 pixels wide and high");
    }
}

PreparedAsset started(const std::string& source, const ConvertOptions& options, int width,
                      int height) {
    // Each conversion passes here before it touches a pixel, so options are checked even for
    // callers that did not come through prepare_input.
    check_options(options);
    PreparedAsset asset;
    asset.source = source;
    asset.options = options;
    Assets& assets = asset.assets;
    assets.mode = options.mode;
    assets.format = options.format;
    assets.shades = options.shades;
    assets.colour_mode = colour_mode_of(options);
    assets.first_tile = options.first_tile;
    assets.width = width;
    assets.height = height;
    return asset;
}

// A font's glyphs are the tiles of its picture up to its last character's.
void keep_glyphs(PreparedAsset& asset) {
    const std::size_t codes = asset.options.font_codes.size();
    if (asset.options.mode != AssetMode::kFont) {
        return;
    }
    // The debug font does not reach this error: it is converted in tiles mode and leaves this
    // function above.
    if (codes == 0) {
        throw AssetError(asset.source +
                         ": a font's picture needs --chars TEXT or --codes FIRST-LAST");
    }
    if (asset.colours.units.size() < codes) {
        throw AssetError(asset.source + ": " + std::to_string(asset.colours.units.size()) +
                         " glyphs, but the font has " + std::to_string(codes) + " characters");
    }
    // Font units are single tiles, so the unit count is the glyph count. A picture of 32 tiles
    // with 10 characters keeps its first 10, and the colours of the other 22 ask for no palette.
    asset.colours.units.resize(codes);
}

// The tile set's picture in its columns, converted as tiles; the map's cells come later.
PreparedAsset prepare_tiled(const std::string& path, const ConvertOptions& options,
                            InputFiles& inputs) {
    TiledMap map = read_tiled_map(path, inputs);
    const std::string image = map.tileset.image;
    inputs.add(image, "the tile set's picture");
    ConvertOptions tiles = options;
    // In map mode tile_grid would hold the tile set's picture to 32 x 32 cells, a limit meant for
    // the map itself.
    tiles.mode = AssetMode::kTiles;
    // A transparent colour from the options wins over the one the tile set names.
    if (!tiles.transparent) {
        tiles.transparent = map.tileset.transparent;
    }
    // The check holds a reference to the map, so the map must not be moved away until the picture
    // has been read.
    const SizeCheck holds_the_tiles = [&map](int width, int height) {
        check_tileset_size(map.tileset, width, height);
    };
    PreparedAsset asset =
        options.indexed
            ? prepare_indexed(
                  tileset_picture(map.tileset, read_indexed_png_picture(image, holds_the_tiles)),
                  image, tiles)
            : prepare_picture(
                  tileset_picture(map.tileset, read_png_picture(image, holds_the_tiles)), image,
                  tiles);
    // The units are held to the tile set's own count, so spare cells at the picture's end take no
    // part in the palettes; lay_out_prepared cuts the tiles to match.
    asset.colours.units.resize(static_cast<std::size_t>(map.tileset.tile_count));
    asset.options.mode = AssetMode::kMap;
    asset.assets.mode = AssetMode::kMap;
    // The size so far was the tile set picture's. The asset reports the map's, in pixels: 20 x 18
    // cells become 160 x 144.
    asset.assets.width = map.width * 8;
    asset.assets.height = map.height * 8;
    asset.tiled = std::move(map);
    asset.map_path = path;
    return asset;
}

}  // namespace

PreparedAsset prepare_picture(const RgbaImage& picture, const std::string& source,
                              const ConvertOptions& options) {
    PreparedAsset asset = started(source, options, picture.width, picture.height);
    // The conversion also records what it rounded in asset.assets, so started must have set that
    // up first. The glyphs are trimmed last, as they are counted in units.
    asset.colours = picture_colours(picture, source, options, asset.assets);
    keep_glyphs(asset);
    return asset;
}

PreparedAsset prepare_indexed(const IndexedImage& picture, const std::string& source,
                              const ConvertOptions& options) {
    PreparedAsset asset = started(source, options, picture.indices.width, picture.indices.height);
    asset.colours = indexed_colours(picture, source, options, asset.assets);
    keep_glyphs(asset);
    return asset;
}

PreparedAsset prepare_debug_font(const ConvertOptions& options) {
    const Rgba clear{0, 0, 0, 0};
    // The glyphs stand in one row, a tile each, so a glyph's place in the row is its tile number.
    // Without a background option the clear pixels are transparent.
    RgbaImage picture(kFontChars * 8, 8, options.font_background.value_or(clear));
    for (int c = 0; c < kFontChars; ++c) {
        const DebugGlyph& glyph = debug_glyph(static_cast<uint8_t>(kFontFirstChar + c));
        for (int y = 0; y < kDebugGlyphRows; ++y) {
            for (int x = 0; x < 6; ++x) {
                // The top bit of a row is its leftmost pixel: 0x80 sets x = 0 and 0x20 sets x = 2.
                // Only six columns are read, so the last two of each tile stay background.
                if (glyph[static_cast<std::size_t>(y)] >> (7 - x) & 1) {
                    picture.at(c * 8 + x, y) = options.font_foreground;
                }
            }
        }
    }
    ConvertOptions tiles = options;
    tiles.mode = AssetMode::kTiles;
    tiles.dedupe = false;  // tile first_tile + code - 32 is the glyph of the code
    // Only the background's own alpha decides what is transparent here, so a --transparent colour
    // cannot clear the glyphs.
    tiles.transparent.reset();
    PreparedAsset asset = prepare_picture(picture, "the font", tiles);
    // Both copies of the mode are put back: lay_out_prepared switches on the one in options, while
    // assets carries its own.
    asset.options.mode = AssetMode::kFont;
    asset.assets.mode = AssetMode::kFont;
    return asset;
}

std::string_view input_role(const std::string& input, const ConvertOptions& options) {
    return options.mode == AssetMode::kMap && is_tiled_map_path(input) ? "the map" : "the picture";
}

void check_tile_room(int needed, int first_tile, const std::string& source) {
    // The sum is one past the last tile used, so reaching 512 is allowed: from tile 500, 12 tiles
    // fit and 13 do not.
    if (first_tile + needed > kMaxTiles) {
        throw AssetError(source + ": needs " + std::to_string(needed) + " tiles, but tiles " +
                         std::to_string(first_tile) + " to 511 are only " +
                         std::to_string(kMaxTiles - first_tile));
    }
}

void check_picture_size(int width, int height, const std::string& source,
                        const ConvertOptions& options, bool shared_space) {
    // The options go first because tile_grid divides by the frame size.
    check_options(options);
    const TileGrid grid = tile_grid(width, height, source, options);
    // Where every tile is kept, the header tells how many there are.
    const bool sprites_kept = options.mode == AssetMode::kSprites && !shared_space;
    // With duplicates removed the final count depends on the pixels, so the header cannot settle
    // it. A font is left out too, since its picture may hold more tiles than it has characters.
    if (!options.dedupe && (options.mode == AssetMode::kTiles || sprites_kept)) {
        check_tile_room(grid.columns * grid.rows, options.first_tile, source);
    }
}

PreparedAsset prepare_input(const std::string& input, const ConvertOptions& options,
                            InputFiles& inputs, bool shared_space) {
    // An empty input stands for the debug font, which reads no file and so adds none to inputs.
    if (input.empty()) {
        return prepare_debug_font(options);
    }
    inputs.add(input, input_role(input, options));
    if (options.mode == AssetMode::kMap && is_tiled_map_path(input)) {
        return prepare_tiled(input, options, inputs);
    }
    // This runs inside the PNG read, between the header and the pixels, so a picture that cannot
    // fit is refused before it is decoded.
    const SizeCheck size = [&](int width, int height) {
        check_picture_size(width, height, input, options, shared_space);
    };
    return options.indexed ? prepare_indexed(read_indexed_png_picture(input, size), input, options)
                           : prepare_picture(read_png_picture(input, size), input, options);
}

void lay_out_prepared(const PreparedAsset& asset, PictureTiles tiles, bool shared_space,
                      TileStore& store, Assets& assets) {
    // Tiles of the picture past those of its units (a font's last glyph, a tile set's count)
    // are no part of it.
    if (asset.colours.grid.unit_columns * asset.colours.grid.unit_rows == 1 &&
        asset.colours.units.size() < tiles.tiles.size()) {
        tiles.tiles.resize(asset.colours.units.size());
        tiles.palettes.resize(asset.colours.units.size());
    }
    // A Tiled asset has map mode as well, so it must leave before the switch, which would lay out
    // the tile set's picture as if it were the map.
    if (asset.tiled) {
        lay_out_tiled(*asset.tiled, asset.map_path, tiles, store, assets);
        return;
    }
    switch (asset.options.mode) {
        case AssetMode::kMap:
            lay_out_map(tiles, asset.colours.grid, store, assets);
            break;
        case AssetMode::kSprites:
            // A shared space always looks for equal tiles, even when the asset itself did not ask
            // for --dedupe.
            lay_out_sprites(tiles, asset.colours, shared_space || asset.options.dedupe,
                            shared_space, store, assets);
            break;
        case AssetMode::kTiles:
            lay_out_tiles(tiles, asset.colours.grid, asset.options.dedupe, store, assets);
            break;
        case AssetMode::kFont:
            // Duplicates stay whatever the options say, so that a glyph's tile follows from its
            // place in the font.
            lay_out_tiles(tiles, asset.colours.grid, false, store, assets);
            // The debug font may come without codes, and then no character table is laid out.
            if (!asset.options.font_codes.empty()) {
                lay_out_chars(asset.options.font_codes, assets);
            }
            break;
    }
}

}  // namespace biosrt::assets
