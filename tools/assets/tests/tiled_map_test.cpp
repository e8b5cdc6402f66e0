// Maps of the Tiled map editor: their layers as layers 1 and 2, the tile ids' flip flags as
// the cells' flips, the tile set's tiles each stored once; and each map the converter cannot
// take named in one line with the layer, the cell or the tile set.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "extras/png_file.hpp"
#include "temp_dir.hpp"
#include "tools/assets/assets_main.hpp"
#include "tools/assets/prepared_asset.hpp"
#include "tools/assets/tests/png_header.hpp"

namespace biosrt::assets {
namespace {

using biosrt::testing::png_header_only;
using biosrt::testing::read_file;
using biosrt::testing::TempDir;

// Four tiles in a row: tile 1 is tile 0 mirrored, tile 3 all the transparent colour.
void write_tileset_picture(const TempDir& dir, const std::string& name, bool colourful = false) {
    // The whole picture starts in the transparent colour and the loop fills only columns 0 to 23,
    // so tile 3, columns 24 to 31, stays blank.
    RgbImage image(32, 8, Rgb{0xFF, 0, 0xFF});
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Rgb red{0xFF, 0, 0};
            const Rgb blue{0, 0, 0xFF};
            // Red below the diagonal and blue on and above it: the pattern differs from each of
            // its own flips, so a missing or wrong flip bit shows up in the cells.
            image.at(x, y) = x < y ? red : blue;
            image.at(8 + 7 - x, y) = x < y ? red : blue;
            // Four values of red times four of green make 16 colours in one tile, one more than
            // the 15 a 4bpp-packed palette holds besides colour 0.
            const Rgb many{static_cast<uint8_t>(x % 4 * 0x44), static_cast<uint8_t>(y % 4 * 0x44),
                           0x11};
            image.at(16 + x, y) = colourful ? many : (x + y) % 2 == 0 ? Rgb{0, 0xFF, 0} : red;
        }
    }
    // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
    ASSERT_TRUE(write_png(dir.file(name).c_str(), image));
}

// With a firstgid of 1 the tile ids 1 to 4 are the tiles 0 to 3. The same object serves embedded
// in a map and, written to a file by itself, as a .tsj tile set.
std::string tileset_json(const std::string& image = "tiles.png", int tile_count = 4) {
    return R"({"firstgid": 1, "name": "ground", "image": ")" + image +
           R"(", "tilewidth": 8, "tileheight": 8, "columns": 4, "tilecount": )" +
           std::to_string(tile_count) + R"(, "transparentcolor": "#ff00ff"})";
}

// `data` is pasted in as JSON text, so it is either an array or a string with its own quotes.
// `more` follows it directly and has to begin with a comma.
std::string layer_json(const std::string& name, const std::string& data,
                       const std::string& more = "") {
    return R"({"type": "tilelayer", "name": ")" + name + R"(", "width": 4, "height": 2, "data": )" +
           data + more + "}";
}

// A 4 x 2 map of 8 x 8 tiles unless `fields` say otherwise.
std::string map_json(const std::string& layers, const std::string& tilesets = "",
                     const std::string& fields = R"("width": 4, "height": 2)") {
    // The tile size is added only where `fields` has none; otherwise the object would hold the key
    // "tilewidth" twice, and BigTiles could not count on its 16 being the one read.
    return R"({"type": "map", "orientation": "orthogonal", )" + fields +
           (fields.find("tilewidth") == std::string::npos ? R"(, "tilewidth": 8, "tileheight": 8)"
                                                          : "") +
           R"(, "tilesets": [)" + (tilesets.empty() ? tileset_json() : tilesets) +
           R"(], "layers": [)" + layers + "]}";
}

// The flags are unsigned so that 2 | kH is written as 2147483650; as a negative number it would be
// refused as no tile id.
constexpr uint32_t kH = 0x80000000;
constexpr uint32_t kV = 0x40000000;

// Takes one good map all the way from JSON to console cells: an array layer and a Base64 layer,
// ids with and without flips, an empty cell, and a tile set in which one tile mirrors another.
TEST(TiledMap, LayersFlipsAndEmptyCellsBecomeTheConsolesMapCells) {
    TempDir dir;
    write_tileset_picture(dir, "tiles.png");
    // Layer 2 as Base64 of little-endian words: cell 0 tile 3 (gid 3), the rest empty.
    const std::string layer2 = R"("AwAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=")";
    // Row 0 holds tile 0, tile 1, tile 1 flipped horizontally and tile 0 flipped vertically; row 1
    // holds tile 2 twice, tile 3 and an empty cell. The object group is passed over and does not
    // count as a third tile layer.
    dir.write("level.tmj",
              map_json(layer_json("ground", "[1, 2, " + std::to_string(2 | kH) + ", " +
                                                std::to_string(1 | kV) + ", 3, 3, 4, 0]") +
                       ", " + layer_json("top", layer2, R"(, "encoding": "base64")") +
                       R"(, {"type": "objectgroup", "name": "spawns", "objects": []})"));
    InputFiles read;
    ConvertOptions options;
    // A first tile other than 0 shows that the cells carry numbers of the tile space and not
    // positions in the tile set.
    options.first_tile = 20;
    const Assets assets = convert_prepared(prepare_input(dir.file("level.tmj"), options, read));
    // The map comes before the picture because the picture's name is known only once the map has
    // been read.
    EXPECT_EQ(read.paths(),
              (std::vector<std::string>{dir.file("level.tmj"), dir.file("tiles.png")}));
    EXPECT_EQ(assets.map_width, 4);
    EXPECT_EQ(assets.map_height, 2);
    // Tile 1 is tile 0 mirrored, tile 3 blank: three tiles stored, tile 20 the first.
    ASSERT_EQ(assets.tileset_cells.size(), 4u);
    const uint16_t first = assets.tileset_cells[0];
    // The low nine bits of a cell are its tile number; 0x4000 is its horizontal flip and 0x8000
    // its vertical one.
    EXPECT_EQ(first & 0x1FF, 20);
    EXPECT_EQ(assets.tileset_cells[1], first | 0x4000);
    EXPECT_EQ(assets.tiles.size(), 3u);
    const uint16_t blank = assets.tileset_cells[3];
    ASSERT_EQ(assets.map.size(), 8u);
    // The first four cells run through the flips: as stored, mirrored by the tile set's own cell,
    // mirrored twice and so back to the plain cell, and flipped vertically by the id alone.
    EXPECT_EQ(assets.map[0], first);
    EXPECT_EQ(assets.map[1], first | 0x4000);
    EXPECT_EQ(assets.map[2], first) << "the mirrored tile flipped back";
    EXPECT_EQ(assets.map[3], first | 0x8000);
    EXPECT_EQ(assets.map[4], assets.tileset_cells[2]);
    EXPECT_EQ(assets.map[6], blank);
    // An empty cell shows the blank tile in palette 4, transparent in every ColourMode.
    EXPECT_EQ(assets.map[7], (blank & 0x1FF) | 4 << 9);
    ASSERT_EQ(assets.layer2_map.size(), 8u);
    // The first Base64 word is 3, and 3 less the firstgid of 1 is tile 2. The next word is 0, and
    // gives the same empty cell as layer 1 has.
    EXPECT_EQ(assets.layer2_map[0], assets.tileset_cells[2]);
    EXPECT_EQ(assets.layer2_map[1], assets.map[7]);
}

struct TiledCase {
    // Becomes the test's name through the lambda at the end of the suite, so it has to be unique
    // and made of letters and digits.
    const char* name;
    std::string map;  // "@/" for the case's folder
    // What stands between the "biosrt-assets: " prefix and the newline, both of which the test
    // adds itself.
    std::string message;
};

class TiledRefusals : public ::testing::TestWithParam<TiledCase> {};

// Runs the whole command line on one bad map, and compares the status and the complete error text,
// so a second line or a stray word fails the case too.
TEST_P(TiledRefusals, OneLineNamingWhatCannotBeTaken) {
    const TiledCase& c = GetParam();
    TempDir dir;
    write_tileset_picture(dir, "tiles.png");
    // Both pictures are there in every case; the map's JSON alone decides which one is read.
    write_tileset_picture(dir, "colourful.png", true);
    dir.write("m.tmj", c.map);
    std::vector<std::string> args = {"biosrt-assets", "map", dir.file("m.tmj"), "-o",
                                     dir.file("m.h")};
    // The pointers lead into the strings of `args`, which therefore must not grow or change until
    // assets_main has returned.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(assets_main(static_cast<int>(argv.size()), argv.data(), out, err), 2);
    std::string message = c.message;
    // Puts the folder, with its closing separator, in place of each "@/". The search starts from
    // the front again each time, so the folder's own path must not contain "@/".
    for (std::size_t at = message.find("@/"); at != std::string::npos; at = message.find("@/")) {
        message.replace(at, 2, dir.file(""));
    }
    EXPECT_EQ(err.str(), "biosrt-assets: " + message + "\n");
}

// Eight cells for the 4 x 2 map, each tile twice and none flipped. It stands before the suite
// because namespace-scope objects of one source file are initialised in the order of their
// definitions.
const std::string kGround = layer_json("ground", "[1, 2, 3, 4, 1, 2, 3, 4]");

// Each map breaks the one rule its case is about before it can meet another. The 33 x 2 map, for
// instance, still has a layer of 8 cells, but its size is refused before the layers are read. In
// AnIdOfNoTile the 9 is element 4 of the data, which in a map 4 wide is cell (4 % 4, 4 / 4) = (0,
// 1).
INSTANTIATE_TEST_SUITE_P(
    Cases, TiledRefusals,
    ::testing::Values(
        TiledCase{"LargerThanALayer", map_json(kGround, "", R"("width": 33, "height": 2)"),
                  "@/m.tmj: 33 x 2 cells; a layer's map is 1 to 32 cells wide and high"},
        TiledCase{"ThreeTileLayers", map_json(kGround + ", " + kGround + ", " + kGround),
                  "@/m.tmj: 3 tile layers; the console has layers 1 and 2"},
        TiledCase{"ATurnedTile",
                  map_json(layer_json("ground", "[1, " + std::to_string(2 | 0x20000000u) +
                                                    ", 3, 4, 1, 2, 3, 4]")),
                  "@/m.tmj: layer \"ground\", cell (1, 0): tile 1 is turned (flipped "
                  "diagonally), which a map cell cannot show"},
        TiledCase{"AnIdOfNoTile", map_json(layer_json("ground", "[1, 2, 3, 4, 9, 2, 3, 4]")),
                  "@/m.tmj: layer \"ground\", cell (0, 1): tile id 9 is not of the tile set, "
                  "whose ids are 1 to 4"},
        TiledCase{"CellsMissing", map_json(layer_json("ground", "[1, 2, 3]")),
                  "@/m.tmj: layer \"ground\": 3 cells, not the map's 8"},
        TiledCase{"CompressedData",
                  map_json(layer_json("ground", R"("eJxjYGBgAAAABAAB")",
                                      R"(, "encoding": "base64", "compression": "zlib")")),
                  "@/m.tmj: layer \"ground\": zlib-compressed data; save the map's tile layers "
                  "as CSV or as Base64 uncompressed"},
        TiledCase{
            "BigTiles",
            map_json(kGround, "", R"("width": 4, "height": 2, "tilewidth": 16, "tileheight": 8)"),
            "@/m.tmj: tiles of 16 x 8 pixels; the console's are 8 x 8"},
        TiledCase{"AnXmlTileSet", map_json(kGround, R"({"firstgid": 1, "source": "t.tsx"})"),
                  "@/m.tmj: the tile set t.tsx is Tiled's XML; save it as a JSON tile set "
                  "(.tsj) or embed it"},
        TiledCase{"TwoTileSets", map_json(kGround, tileset_json() + ", " + tileset_json()),
                  "@/m.tmj: 2 tile sets; the converter takes a map of one tile set"},
        TiledCase{"InfiniteMap",
                  map_json(kGround, "", R"("width": 4, "height": 2, "infinite": true)"),
                  "@/m.tmj: an infinite map; the converter takes a map of a fixed size"},
        TiledCase{"GroupLayer", map_json(R"({"type": "group", "name": "g", "layers": []})"),
                  "@/m.tmj: layer \"g\" is a group; the converter takes tile layers outside "
                  "groups"},
        TiledCase{"NotJson", "{\"width\": 4,", "@/m.tmj: not JSON (at byte 13)"},
        TiledCase{"AFieldOfAnotherKind",
                  map_json(kGround, "", R"("width": 4, "height": 2, "infinite": "no")"),
                  "@/m.tmj: a field of a kind Tiled does not write ([json.exception.type_error."
                  "302] type must be boolean, but is string)"},
        TiledCase{"ATileSetOfMoreTilesThanItsPicture",
                  map_json(kGround, tileset_json("tiles.png", 8)),
                  "@/tiles.png: 32 x 8 pixels hold 4 x 1 tiles, not the tile set's 8 in 4 "
                  "columns"},
        TiledCase{"ATileSetThatDoesNotFit", map_json(kGround, tileset_json("colourful.png")),
                  "@/colourful.png: tile (2, 0) has 16 colours (#001 #041 #081 #0C1 #401 #441 "
                  "#481 #4C1 #801 #841 #881 #8C1 #C01 #C41 #C81 #CC1), but a 4bpp-packed "
                  "palette holds 15 colours besides colour 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The map, its tile set file and its tile set's picture are inputs no output may name, each
// refused before it is read; the tile set's picture must hold its tiles by its header's size;
// a folder is no map.
TEST(TiledMap, ItsFilesAreNoOutputsAndItsPictureHoldsItsTilesByItsHeader) {
    TempDir dir;
    write_tileset_picture(dir, "tiles.png");
    // The picture has no pixels to decode, so the message about its 4 x 1 tiles can only come from
    // the size in its header.
    dir.write("empty.png", png_header_only(32, 8));
    // Kept for the comparison at the end: the first case names this picture as its output, and the
    // refusal must leave it as it was.
    const std::string tiles = read_file(dir.file("tiles.png"));
    dir.write("t.tsj", tileset_json());
    dir.write("m.tmj", map_json(kGround));
    dir.write("f.tmj", map_json(kGround, R"({"firstgid": 1, "source": "t.tsj"})"));
    // Eight tiles in 4 columns need two rows, and a picture 8 pixels high has one.
    dir.write("e.tmj", map_json(kGround, tileset_json("empty.png", 8)));
    // The folder's name ends in .tmj, so the converter takes it for a Tiled map by its extension
    // and gets as far as the folder check.
    std::filesystem::create_directory(dir.file("folder.tmj"));
    const struct {
        std::vector<std::string> args;  // after map; "@/" starts a path in the folder
        std::string message;
    } cases[] = {
        {{"@/m.tmj", "-o", "@/tiles.png"},
         "the tile set's picture and -o name one file, \"@/tiles.png\""},
        {{"@/m.tmj", "-o", "@/m.h", "--preview", "@/m.tmj"},
         "the map and option --preview name one file, \"@/m.tmj\""},
        {{"@/f.tmj", "-o", "@/m.h", "--depfile", "@/t.tsj"},
         "the tile set and option --depfile name one file, \"@/t.tsj\""},
        {{"@/e.tmj", "-o", "@/m.h"},
         "@/empty.png: 32 x 8 pixels hold 4 x 1 tiles, not the tile set's 8 in 4 columns"},
        {{"@/folder.tmj", "-o", "@/m.h"}, "@/folder.tmj: a folder, not a Tiled JSON file"},
    };
    // Takes its text by value, since it edits it; it serves the arguments and the expected
    // messages alike, so both name the same paths.
    const auto in_dir = [&](std::string text) {
        for (std::size_t at = text.find("@/"); at != std::string::npos; at = text.find("@/")) {
            text.replace(at, 2, dir.file(""));
        }
        return text;
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"biosrt-assets", "map"};
        for (const std::string& arg : c.args) {
            args.push_back(in_dir(arg));
        }
        // Element 2 is the map's path, the first argument after the program's name and "map"; it
        // tells the cases apart in a failure.
        SCOPED_TRACE(args[2]);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(assets_main(static_cast<int>(argv.size()), argv.data(), out, err), 2);
        EXPECT_EQ(err.str(), "biosrt-assets: " + in_dir(c.message) + "\n");
    }
    EXPECT_EQ(read_file(dir.file("tiles.png")), tiles);
    // The four cases with m.h as their output were refused before anything was written to it.
    EXPECT_FALSE(std::filesystem::exists(dir.file("m.h")));
}

}  // namespace
}  // namespace biosrt::assets
