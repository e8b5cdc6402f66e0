// biosrt-assets build: a manifest's assets in one tile space, tiles shared (also flipped) and
// palettes packed across them, their header, folder and previews; its words; and each line or
// build it cannot take named in one line with the manifest's file and line.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "extras/png_file.hpp"
#include "full_disk.hpp"
#include "temp_dir.hpp"
#include "tools/assets/assets_main.hpp"
#include "tools/assets/input_files.hpp"
#include "tools/assets/manifest.hpp"
#include "tools/assets/preview.hpp"
#include "tools/assets/project.hpp"
#include "tools/assets/tests/png_header.hpp"
#include "tools/assets/tests/run_assets.hpp"

namespace biosrt::assets {
namespace {

using biosrt::testing::png_header_only;
using biosrt::testing::read_file;
using biosrt::testing::TempDir;

// The manifest's build as the build command makes it, with no outputs to keep its files from.
Project build_manifest(const std::string& manifest, const ProjectOptions& options) {
    InputFiles inputs;
    inputs.add(manifest, "the manifest");
    return build_project(manifest, read_manifest(manifest), options, inputs);
}

// Tile t of colours colours[t] repeated, a diagonal of the first colour when `diagonal`, so
// that its flips differ; `clear` tiles transparent.
void write_tiles(const TempDir& dir, const std::string& name,
                 const std::vector<std::vector<Rgb>>& colours, bool diagonal = false) {
    RgbImage image(static_cast<int>(colours.size()) * 8, 8);
    for (std::size_t t = 0; t < colours.size(); ++t) {
        for (int p = 0; p < 64; ++p) {
            const bool mark = diagonal && p % 8 > p / 8;
            image.at(static_cast<int>(t) * 8 + p % 8, p / 8) =
                mark ? colours[t][0] : colours[t][static_cast<std::size_t>(p) % colours[t].size()];
        }
    }
    ASSERT_TRUE(write_png(dir.file(name).c_str(), image));
}

// n tiles of three colours each, no colour in two tiles, from colour `from` on.
std::vector<std::vector<Rgb>> distinct_tiles(int n, int from = 0) {
    std::vector<std::vector<Rgb>> tiles;
    for (int t = 0; t < n; ++t) {
        tiles.push_back({});
        for (int c = 0; c < 3; ++c) {
            const int i = from + t * 3 + c;
            tiles.back().push_back(
                {static_cast<uint8_t>(17 * (i % 16)), static_cast<uint8_t>(17 * (i / 16)), 0x00});
        }
    }
    return tiles;
}

TEST(Manifest, WordsArePartedByBlanksQuotedAndEndAtAComment) {
    EXPECT_EQ(manifest_words("  a  map\tb.png --chars \"x \\\" y\\\\\"  # a comment"),
              (std::vector<std::string>{"a", "map", "b.png", "--chars", "x \" y\\"}));
    EXPECT_EQ(manifest_words("font font f#.png --chars \"#1\" #"),
              (std::vector<std::string>{"font", "font", "f#.png", "--chars", "#1"}));
    EXPECT_TRUE(manifest_words("   # nothing").empty());
}

TEST(Build, AssetsShareOneTileSpaceAndOnePaletteSet) {
    TempDir dir;
    const Rgb red{0xFF, 0, 0}, blue{0, 0, 0xFF}, white{0xFF, 0xFF, 0xFF};
    // The map's second tile is its first mirrored; the sprite sheet's tile is the map's first
    // and its colours, so nothing of it is stored again.
    write_tiles(dir, "level.png", {{red, blue}, {white}}, true);
    RgbImage mirrored(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            mirrored.at(x, y) = 7 - x > y ? red : (7 - x) % 2 == 0 ? red : blue;
        }
    }
    ASSERT_TRUE(write_png(dir.file("hero.png").c_str(), mirrored));
    dir.write("game.assets",
              "# two assets\n"
              "level  map      level.png\n"
              "\n"
              "hero   sprites  hero.png --frame 8x8\n"
              "text   font     - --fg FFFFFF\n");
    ProjectOptions options;
    options.blank_tile = true;
    const Project project = build_manifest(dir.file("game.assets"), options);
    ASSERT_EQ(project.assets.size(), 3u);
    EXPECT_EQ(project.blank_tile, 0);
    const ProjectAsset& level = project.assets[0];
    const ProjectAsset& hero = project.assets[1];
    const ProjectAsset& text = project.assets[2];
    EXPECT_EQ(level.line.number, 2);
    EXPECT_EQ(hero.line.number, 4);
    EXPECT_EQ(level.assets.first_tile, 1);
    EXPECT_EQ(level.assets.tiles.size(), 2u);
    EXPECT_TRUE(hero.assets.tiles.empty()) << "the hero's tile is the level's, flipped";
    ASSERT_EQ(hero.assets.sprite_tiles.size(), 1u);
    EXPECT_EQ(hero.assets.sprite_tiles[0] & 0x1FF, 1);
    EXPECT_EQ(hero.assets.sprite_tiles[0] & 0x4000, 0x4000);
    EXPECT_GE(hero.palette_numbers.front(), 8) << "sprites take palettes 8-15";
    EXPECT_EQ(text.assets.first_tile, 3);
    EXPECT_EQ(text.assets.tiles.size(), 95u) << "a font's tiles are its own, in order";
    EXPECT_EQ(project.space.tiles.size(), 1u + 2 + 95);
    EXPECT_EQ(project.files_read,
              (std::vector<std::string>{dir.file("game.assets"), dir.file("level.png"),
                                        dir.file("hero.png")}));
    // The previews show each asset through the shared tiles and palettes.
    const PreviewScreen screen = compose_preview(project.space, hero.assets);
    const HostColour corner = screen.colours[screen.screen[28 * 320 + 48 + 7]];
    EXPECT_EQ(corner.red, 60) << "#F00, the mirrored tile's top-right pixel";
}

TEST(Build, TheHeaderNamesEachAssetsTilesPalettesAndSize) {
    TempDir dir;
    write_tiles(dir, "a.png", distinct_tiles(2));
    write_tiles(dir, "b.png", distinct_tiles(1, 30));
    dir.write("g.assets", "first map a.png\nsecond tiles b.png --dedupe\n");
    const ProgramRun run =
        run_assets({"build", dir.file("g.assets"), "--palette-base", "2", "-o", dir.file("g.h"),
                    "--preview", dir.file("previews"), "--depfile", dir.file("g.d")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string header = read_file(dir.file("g.h"));
    for (const char* line :
         {"/* g: made by biosrt-assets build --format 4bpp-packed from g.assets; do not edit. */",
          "    G_FIRST_PALETTE = 2,", "    G_PALETTE_COUNT = 1,", "    FIRST_TILE_COUNT = 2,",
          "    FIRST_PALETTE_0 = 2,", "    FIRST_WIDTH = 16,", "    SECOND_FIRST_TILE = 2,",
          "    SECOND_CELL_COLUMNS = 1,", "/* second: tiles from b.png */",
          "static const uint16_t first_map[FIRST_MAP_WIDTH * FIRST_MAP_HEIGHT] = {"}) {
        EXPECT_NE(header.find(line), std::string::npos) << line << "\n" << header;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.file("previews/first.png")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("previews/second.png")));
    EXPECT_EQ(read_file(dir.file("g.d")), dir.file("g.h") + ": \\\n  " + dir.file("g.assets") +
                                              " \\\n  " + dir.file("a.png") + " \\\n  " +
                                              dir.file("b.png") + "\n");
    // Into a folder: the shared arrays under the header's name, each asset's under its own.
    ASSERT_EQ(run_assets({"build", dir.file("g.assets"), "-o", dir.file("out/")}).status, 0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("out"))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"first_map.bin", "g_palettes.bin", "g_tiles.bin",
                                        "second_cell_tiles.bin", "second_tile_palettes.bin"}));
}

TEST(Build, AnIndexedPicturesGroupIsAPaletteThatOthersOfItsColoursShare) {
    TempDir dir;
    // Group 0 of the palette: colours 1-3 red, green, blue, in that order.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 8;
    image.height = 8;
    image.format = PNG_FORMAT_RGBA_COLORMAP;
    image.colormap_entries = 4;
    const uint8_t palette[] = {0, 0, 0, 0, 0xFF, 0, 0, 255, 0, 0xFF, 0, 255, 0, 0, 0xFF, 255};
    std::vector<uint8_t> indexes(64);
    for (std::size_t p = 0; p < indexes.size(); ++p) {
        indexes[p] = static_cast<uint8_t>(p % 4);
    }
    ASSERT_NE(
        png_image_write_to_file(&image, dir.file("gem.png").c_str(), 0, indexes.data(), 0, palette),
        0);
    write_tiles(dir, "grass.png", {{{0, 0xFF, 0}, {0, 0, 0xFF}}});
    dir.write("g.assets", "grass map grass.png\ngem map gem.png --indexed\n");
    const Project project = build_manifest(dir.file("g.assets"), ProjectOptions{});
    ASSERT_EQ(project.space.palettes.size(), 1u) << "the grass's colours are the gem's";
    EXPECT_EQ(project.space.palettes[0][1], 0xF00);
    EXPECT_EQ(project.space.palettes[0][2], 0x0F0);
    EXPECT_EQ(project.space.palettes[0][3], 0x00F);
    const TilePixels& grass = project.space.tiles[project.assets[0].assets.map[0] & 0x1FF];
    EXPECT_EQ(grass[0], 2) << "green is the gem's colour 2";
    EXPECT_EQ(grass[1], 3);
}

TEST(Build, ShadesAreNumberedAcrossTheAssets) {
    TempDir dir;
    const Rgb white{0xFF, 0xFF, 0xFF}, grey{0x82, 0x82, 0x82}, black{0, 0, 0};
    write_tiles(dir, "light.png", {{white, grey}});
    write_tiles(dir, "dark.png", {{grey, black}});
    dir.write("g.assets", "light map light.png\ndark map dark.png\n");
    ProjectOptions options;
    options.shades = true;
    options.format = TileFormat::k2bpp;
    const Project project = build_manifest(dir.file("g.assets"), options);
    EXPECT_EQ(project.space.greys, 3);
    for (const ProjectAsset& asset : project.assets) {
        const PreviewScreen screen = compose_preview(project.space, asset.assets);
        const HostColour first = screen.colours[screen.screen[28 * 320 + 48]];
        const HostColour second = screen.colours[screen.screen[28 * 320 + 48 + 1]];
        EXPECT_EQ(first.red, asset.line.name == "light" ? 63 : 32) << asset.line.name;
        EXPECT_EQ(second.red, asset.line.name == "light" ? 32 : 0) << asset.line.name;
    }
}

struct BuildCase {
    const char* name;
    std::string manifest;           // "" for none written
    std::vector<std::string> args;  // after build; "@/" starts a path in the case's folder
    std::string message;            // "@/" as in args
};

class BuildErrors : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildErrors, OneLineStatus2AndNothingWritten) {
    const BuildCase& c = GetParam();
    TempDir dir;
    write_tiles(dir, "a.png", distinct_tiles(10));
    write_tiles(dir, "b.png", distinct_tiles(7, 30));
    if (!c.manifest.empty()) {
        dir.write("g.assets", c.manifest);
    }
    auto in_dir = [&](std::string text) {
        for (std::size_t at = text.find("@/"); at != std::string::npos; at = text.find("@/", at)) {
            text.replace(at, 2, dir.file(""));
        }
        return text;
    };
    std::vector<std::string> args = {"build"};
    for (const std::string& arg : c.args) {
        args.push_back(in_dir(arg));
    }
    const ProgramRun run = run_assets(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "biosrt-assets: " + in_dir(c.message) + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("g.h")));
}

const std::vector<std::string> kBuild = {"@/g.assets", "-o", "@/g.h"};

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildErrors,
    ::testing::Values(
        BuildCase{"UnknownKind", "a map a.png\nb maps b.png\n", kBuild,
                  "@/g.assets:2: maps: not a kind; tiles, map, sprites or font"},
        BuildCase{"NotACName", "2d map a.png\n", kBuild,
                  "@/g.assets:1: 2d: not a C name (letters, digits and _, not first a digit)"},
        BuildCase{"ANameTwice", "a map a.png\n# b\na tiles b.png\n", kBuild,
                  "@/g.assets:3: a: a name an earlier line has"},
        BuildCase{"TheBuildsOption", "a map a.png --format=2bpp\n", kBuild,
                  "@/g.assets:1: --format is the build's option, not a line's"},
        BuildCase{"AShortLine", "a map\n", kBuild,
                  "@/g.assets:1: a: a line is NAME KIND FILE [OPTION]..."},
        BuildCase{"AQuoteLeftOpen", "a font a.png --chars \"AB\n", kBuild,
                  "@/g.assets:1: a quote \" left open"},
        BuildCase{"ALinesOptionRefused", "a sprites a.png --frame 12x8\n", kBuild,
                  "@/g.assets:1: --frame 12x8: a frame is a multiple of 8 pixels wide and high"},
        BuildCase{"TwoFiles", "a map a.png b.png\n", kBuild,
                  "@/g.assets:1: b.png: one FILE a line (a.png came first)"},
        BuildCase{"TheDebugFontsDash", "a map -\n", kBuild,
                  "@/g.assets:1: a: FILE - is the debug font's alone"},
        BuildCase{"AFileMissing", "a map a.png\nb map none.png\n", kBuild,
                  "@/g.assets:2: @/none.png: cannot be read (No such file or directory)"},
        BuildCase{"NothingListed", "# nothing\n", kBuild,
                  "@/g.assets: lists no asset (NAME KIND FILE [OPTION]... a line)"},
        BuildCase{"NoManifestFile", "", kBuild,
                  "@/g.assets: cannot be read (No such file or directory)"},
        BuildCase{"ANameTheHeaderHas", "g map a.png\n", kBuild,
                  "@/g.assets:1: g: its G_FIRST_TILE is also declared by the header's own "
                  "(--name g)"},
        BuildCase{"TooManyTiles",
                  "a tiles a.png\nb tiles b.png\n",
                  {"@/g.assets", "--first-tile", "500", "-o", "@/g.h"},
                  "@/g.assets:2: b: needs 7 tiles, but 2 of tiles 500 to 511 are left (taken: a "
                  "10)"},
        BuildCase{"TooManyPalettes",
                  "a map a.png\nb map b.png\n",
                  {"@/g.assets", "--format", "2bpp", "-o", "@/g.h"},
                  "@/g.assets:2: b: no palette of 0-15 has room for tile (6, 0) of @/b.png and "
                  "its 3 colours (taken: a 0-9, b 10-15)"},
        BuildCase{"NoBuildOption",
                  "a map a.png\n",
                  {"@/g.assets", "--frame", "8x8"},
                  "--frame: no such option of build (biosrt-assets build --help)"},
        BuildCase{"BadPaletteBase",
                  "a map a.png\n",
                  {"@/g.assets", "--palette-base", "16", "-o", "@/g.h"},
                  "--palette-base 16: palettes are 0 to 15"},
        BuildCase{
            "NoOutput", "a map a.png\n", {"@/g.assets"}, "build needs -o OUT, NAME.h or DIR/"},
        BuildCase{"NoManifest", "", {"-o", "@/g.h"}, "build needs a MANIFEST"}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> folder_listing(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
        names.push_back(std::filesystem::relative(entry.path(), dir.path()).string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A build's files, its manifest, the files that lists and those a map names, are no outputs
// (also through links), each refused before anything is read; an output that cannot be
// written leaves none new, nor a folder made for them.
class BuildFiles : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildFiles, OneLineStatus2AndNothingNew) {
    const BuildCase& c = GetParam();
    TempDir dir;
    write_tiles(dir, "a.png", distinct_tiles(2));
    write_tiles(dir, "a_map.bin", distinct_tiles(2));
    std::filesystem::create_symlink("a.png", dir.file("link.png"));
    std::filesystem::create_hard_link(dir.file("a.png"), dir.file("hard.png"));
    dir.write("huge.png", png_header_only(4096, 4096));
    dir.write("m.tmj", R"({"width": 1, "height": 1, "tilewidth": 8, "tileheight": 8,
        "tilesets": [{"firstgid": 1, "image": "a.png", "tilewidth": 8, "tileheight": 8}],
        "layers": [{"type": "tilelayer", "name": "g", "data": [1]}]})");
    dir.write("g.assets", c.manifest);
    const std::vector<std::string> before = folder_listing(dir);
    const std::string picture = read_file(dir.file("a.png"));
    auto in_dir = [&](std::string text) {
        for (std::size_t at = text.find("@/"); at != std::string::npos; at = text.find("@/", at)) {
            text.replace(at, 2, dir.file(""));
        }
        return text;
    };
    std::vector<std::string> args = {"build"};
    for (const std::string& arg : c.args) {
        args.push_back(in_dir(arg));
    }
    const ProgramRun run = run_assets(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "biosrt-assets: " + in_dir(c.message) + "\n");
    EXPECT_EQ(folder_listing(dir), before);
    EXPECT_EQ(read_file(dir.file("g.assets")), c.manifest);
    EXPECT_EQ(read_file(dir.file("a.png")), picture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BuildFiles,
    ::testing::Values(
        BuildCase{"OutputOverTheManifest",
                  "a map a.png\n",
                  {"@/g.assets", "-o", "@/g.assets"},
                  "the manifest and -o name one file, \"@/g.assets\""},
        BuildCase{"DepfileOverTheManifest",
                  "a map a.png\n",
                  {"@/g.assets", "-o", "@/g.h", "--depfile", "@/g.assets"},
                  "the manifest and option --depfile name one file, \"@/g.assets\""},
        BuildCase{"OutputOverAPicture",
                  "a map a.png\n",
                  {"@/g.assets", "-o", "@/a.png"},
                  "@/g.assets:1: the picture and -o name one file, \"@/a.png\""},
        BuildCase{"OutputOverAPictureThroughALink",
                  "a map a.png\n",
                  {"@/g.assets", "-o", "@/link.png"},
                  "@/g.assets:1: the picture and -o name one file, \"@/link.png\""},
        BuildCase{"OutputOverAPictureThroughAHardLink",
                  "a map hard.png\n",
                  {"@/g.assets", "-o", "@/a.png"},
                  "@/g.assets:1: the picture and -o name one file, \"@/a.png\""},
        // Every line's file before the first is read, which could not be.
        BuildCase{"PreviewOverAPicture",
                  "big tiles huge.png\na map a.png\n",
                  {"@/g.assets", "-o", "@/g.h", "--preview", "@/"},
                  "@/g.assets:2: the picture and option --preview name one file, \"@/a.png\""},
        BuildCase{"FolderFileOverAPicture",
                  "a map a_map.bin\n",
                  {"@/g.assets", "-o", "@/"},
                  "@/g.assets:1: the picture and -o name one file, \"@/a_map.bin\""},
        BuildCase{"OutputOverATileSetsPicture",
                  "m map m.tmj\n",
                  {"@/g.assets", "-o", "@/a.png"},
                  "@/g.assets:1: the tile set's picture and -o name one file, \"@/a.png\""},
        BuildCase{"OutputFolderThatIsAFile",
                  "a map a.png\n",
                  {"@/g.assets", "-o", "@/a.png/"},
                  "@/a.png/: a file, not a folder"},
        BuildCase{"PreviewFolderThatIsAFile",
                  "a map a.png\n",
                  {"@/g.assets", "-o", "@/g.h", "--preview", "@/a.png"},
                  "@/a.png/: a file, not a folder"},
        BuildCase{"ManifestThatIsAFolder",
                  "a map a.png\n",
                  {"@/", "-o", "@/g.h"},
                  "@/: a folder, not a manifest"},
        BuildCase{"TilesThatCannotFitByTheHeader", "huge tiles huge.png\n", kBuild,
                  "@/g.assets:1: @/huge.png: needs 262144 tiles, but tiles 0 to 511 are only 512"},
        BuildCase{"AMapLargerThanALayerByTheHeader", "huge map huge.png\n", kBuild,
                  "@/g.assets:1: @/huge.png: 4096 x 4096 pixels, larger than a map's 256 x 256 "
                  "(32 x 32 cells)"},
        BuildCase{"DepfileIntoAFullDevice",
                  "a map a.png\n",
                  {"@/g.assets", "-o", "@/new/", "--preview", "@/shots/", "--depfile", "/dev/full"},
                  "/dev/full: cannot be written (No space left on device)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Build, AFullDiskPartWayLeavesNoneOfItsFilesNorTheFoldersMadeForThem) {
    TempDir dir;
    write_tiles(dir, "a.png", distinct_tiles(2));
    dir.write("g.assets", "a map a.png\n");
    for (const std::string& output : {dir.file("g.h"), dir.file("new") + "/"}) {
        SCOPED_TRACE(output);
        const std::optional<int> status = biosrt::testing::on_a_full_disk([&] {
            return run_assets({"build", dir.file("g.assets"), "-o", output, "--preview",
                               dir.file("shots") + "/"})
                .status;
        });
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 2);
        EXPECT_EQ(folder_listing(dir), (std::vector<std::string>{"a.png", "g.assets"}));
    }
}

TEST(Build, AManifestNamedAfterDashDashMayStartWithADash) {
    TempDir dir;
    write_tiles(dir, "a.png", distinct_tiles(1));
    dir.write("-g.assets", "a map a.png\n");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.file(""));
    const ProgramRun named = run_assets({"build", "-o", "g.h", "--", "-g.assets"});
    const ProgramRun unnamed = run_assets({"build", "-o", "g2.h", "-g.assets"});
    std::filesystem::current_path(before);
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("g.h")));
    EXPECT_EQ(unnamed.err,
              "biosrt-assets: -g.assets: no such option of build (biosrt-assets build --help)\n");
}

}  // namespace
}  // namespace biosrt::assets
