// --dump-state from a program that sets a small known state: three tiles, a map block, three
// sprites and three palettes in ColourMode 1, a scroll and a line override. Chosen pixels of
// each picture and the fields of state.json must show what was set.
#include <biosrt/biosrt.h>
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/state_dump.hpp"
#include "extras/state_views.hpp"
#include "run_biosrt.hpp"
#include "runtime_fixture.hpp"
#include "temp_dir.hpp"

namespace {

using biosrt::Rgb;
using biosrt::testing::read_file;
using biosrt::testing::RunResult;
using biosrt::testing::TempDir;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    Rgb at(int x, int y) const {
        const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

std::optional<Picture> read_png(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGB;
    Picture picture{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    picture.rgb.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    return picture;
}

// A 12-bit client colour as the pictures show it: each 4-bit component stored times 4, then
// the 6-bit value widened to 8 bits.
Rgb shown(uint16_t rgb12) {
    const auto widen = [](int four_bits) {
        const int v = 4 * four_bits;
        return static_cast<uint8_t>((v << 2) | (v >> 4));
    };
    return {widen((rgb12 >> 8) & 15), widen((rgb12 >> 4) & 15), widen(rgb12 & 15)};
}

bool is_checker(Rgb colour) {
    return colour == biosrt::kCheckerLight || colour == biosrt::kCheckerDark;
}

constexpr std::array<uint16_t, 4> kPalette0 = {0x123, 0x456, 0x789, 0xABC};
constexpr std::array<uint16_t, 4> kPalette5 = {0x000, 0xF00, 0x0F0, 0x00F};  // 0 transparent
constexpr std::array<uint16_t, 4> kPalette9 = {0x111, 0x333, 0x555, 0x777};  // sprite palette 1

// Colour numbers of the three tiles.
int tile1(int x, int y) {
    return (x + y) & 3;
}
int tile2(int x, int) {
    return x / 2;
}
int tile3(int, int y) {
    return y & 3;
}

// One tile in the 2-plane format: per row a plane 0 byte, then a plane 1 byte.
std::array<uint8_t, 16> planes(int (*colour)(int, int)) {
    std::array<uint8_t, 16> bytes{};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int c = colour(x, y);
            bytes[2 * y] = static_cast<uint8_t>(bytes[2 * y] | (c & 1) << (7 - x));
            bytes[2 * y + 1] = static_cast<uint8_t>(bytes[2 * y + 1] | (c >> 1) << (7 - x));
        }
    }
    return bytes;
}

uint16_t cell(int tile, int palette, bool hflip = false, bool vflip = false) {
    return static_cast<uint16_t>(tile | palette << 9 | (hflip ? 0x4000 : 0) | (vflip ? 0x8000 : 0));
}

void set_known_state(void) {
    biosrt_start_runtime(0, 0);
    set_colour_mode(1);
    for (int c = 0; c < 4; ++c) {
        set_palette_colour(0, static_cast<uint16_t>(c), kPalette0[c]);
        set_palette_colour(5, static_cast<uint16_t>(c), kPalette5[c]);
        set_palette_colour(9, static_cast<uint16_t>(c), kPalette9[c]);
    }
    const auto first = planes(tile1);
    const auto second = planes(tile2);
    const auto third = planes(tile3);
    disp_set_tiles_2bpp(1, 1, first.data());
    disp_set_tiles_2bpp(2, 1, second.data());
    disp_set_tiles_2bpp(3, 1, third.data());
    // Map cells (2, 1) to (3, 2) of layer 1; the rest of both maps is tile 0, palette 0.
    const std::array<uint16_t, 4> block = {cell(1, 0), cell(2, 5, true), cell(1, 0, false, true),
                                           cell(0, 0)};
    disp_set_map_block(0, 2, 1, 2, 2, block.data());
    disp_set_scroll(0, 4, 2);
    set_line_override(1, 20, 64, 0xFFFF, 0xFFFF, 0xFFFF);
    disp_set_sprite(0, 3 | 1 << 9, 10, 20);
    disp_set_sprite(1, 3 | 1 << 9 | 14 << 12, 30, 40);  // both flips, in front of layer 2
    disp_set_sprite(2, 1 | 1 << 9, 250, 100);
    disp_set_sprite_range(0, 2);
    disp_set_layer2_window(16, 8, 100, 50);
    disp_set_sprite_window(200, 10, 100, 20);
    // Layers, sprites, the sprite window, layer 2 outside its window; background palette 5.
    disp_set_control(0x503F);
    for (;;) {
        sys_wait_frames(1);
    }
}

RunResult run_biosrt(std::vector<std::string> args) {
    return biosrt::testing::run_biosrt(std::move(args), set_known_state);
}

class StateDumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const RunResult run = run_biosrt({"--headless", "--frames", "3", "--dump-palette", "5",
                                          "--dump-state", dir.file("state")});
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.err, "");
    }

    Picture picture(const std::string& name) const {
        const std::optional<Picture> png = read_png(dir.file("state/" + name));
        EXPECT_TRUE(png.has_value()) << name;
        return png.value_or(Picture{});
    }

    TempDir dir;
};

TEST_F(StateDumpTest, TheTileSheetShowsEachTileInTheChosenPaletteAtTwiceItsSize) {
    const Picture tiles = picture("tiles.png");
    ASSERT_EQ(tiles.width, 598);
    ASSERT_EQ(tiles.height, 300);
    // Tile n lies at (20 + 2 (1 + 9 (n % 32)), 10 + 2 (1 + 9 (n / 32))), after the row numbers
    // and under the column numbers; the gaps are the background.
    EXPECT_EQ(tiles.at(0, 0), biosrt::kViewBackground);
    EXPECT_EQ(tiles.at(20 + 19, 10 + 2), biosrt::kViewBackground);
    using Colour = int (*)(int, int);
    for (const auto& [tile, colour] : {std::pair<int, Colour>{1, tile1}, {2, tile2}, {3, tile3}}) {
        const int left = 20 + 2 * (1 + 9 * tile);
        for (const auto& [x, y] : {std::pair{1, 0}, {3, 5}, {7, 7}, {0, 0}}) {
            const int c = colour(x, y);
            for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 1}}) {
                const Rgb got = tiles.at(left + 2 * x + dx, 10 + 2 + 2 * y + dy);
                if (c == 0) {
                    EXPECT_TRUE(is_checker(got)) << "tile " << tile << " pixel " << x << ',' << y;
                } else {
                    EXPECT_EQ(got, shown(kPalette5[c])) << "tile " << tile << ' ' << x << ',' << y;
                }
            }
        }
    }
}

TEST_F(StateDumpTest, TheLayerMapsShowTheCellsWithFlipsAndTheScrollAndOverrideOutlines) {
    const Picture layer1 = picture("layer1.png");
    ASSERT_EQ(layer1.width, 256);
    ASSERT_EQ(layer1.height, 256);
    // Cell (2, 1): tile 1 in palette 0, where colour 0 is drawn.
    EXPECT_EQ(layer1.at(16 + 1, 8 + 0), shown(kPalette0[tile1(1, 0)]));
    EXPECT_EQ(layer1.at(16 + 0, 8 + 0), shown(kPalette0[0]));
    // Cell (3, 1): tile 2 turned left to right in palette 5, whose colour 0 is transparent.
    EXPECT_EQ(layer1.at(24 + 0, 8 + 3), shown(kPalette5[tile2(7, 3)]));
    EXPECT_TRUE(is_checker(layer1.at(24 + 7, 8 + 3)));
    // Cell (2, 2): tile 1 upside down.
    EXPECT_EQ(layer1.at(16 + 2, 16 + 1), shown(kPalette0[tile1(2, 6)]));
    // Everywhere else tile 0: colour 0 of palette 0.
    EXPECT_EQ(layer1.at(200, 200), shown(kPalette0[0]));
    // The screen at scroll (4, 2): columns 4 to 227, rows 2 to 145; from line 20 on the
    // override moves the lines to column 64, so they end at column 287 - 256 = 31.
    for (const auto& [x, y] : {std::pair{4, 100}, {227, 100}, {40, 145}}) {
        EXPECT_EQ(layer1.at(x, y), biosrt::kScrollOutline) << x << ',' << y;
    }
    for (const auto& [x, y] : {std::pair{100, 22}, {64, 100}, {31, 100}, {10, 145}}) {
        EXPECT_EQ(layer1.at(x, y), biosrt::kOverrideOutline) << x << ',' << y;
    }

    const Picture layer2 = picture("layer2.png");
    ASSERT_EQ(layer2.width, 256);
    EXPECT_EQ(layer2.at(100, 100), shown(kPalette0[0]));
    EXPECT_EQ(layer2.at(0, 50), biosrt::kScrollOutline);
    EXPECT_EQ(layer2.at(64, 100), shown(kPalette0[0])) << "an override of layer 1 only";
}

TEST_F(StateDumpTest, TheSpriteTableShowsEachSpritesTileAndFramesTheRange) {
    const Picture sprites = picture("sprites.png");
    ASSERT_EQ(sprites.width, 16 * 22);
    ASSERT_EQ(sprites.height, 8 * 28);
    // Sprite n's cell is 22 x 28 at (22 (n % 16), 28 (n / 16)); its tile at twice its size
    // from (2, 2) of the cell, in a frame from (1, 1) when the sprite is in the range.
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(sprites.at(2 + 2 * 3, 2 + 2 * y), shown(kPalette9[tile3(3, y)])) << y;
        EXPECT_EQ(sprites.at(22 + 2 + 2 * 3, 2 + 2 * y + 1), shown(kPalette9[tile3(4, 7 - y)]))
            << "sprite 1, both flips, row " << y;
    }
    EXPECT_EQ(sprites.at(44 + 2 + 2 * 5, 2 + 2 * 1), shown(kPalette9[tile1(5, 1)]));
    EXPECT_EQ(sprites.at(1, 1), biosrt::kRangeFrame);
    EXPECT_EQ(sprites.at(22 + 18, 1 + 17), biosrt::kRangeFrame);
    EXPECT_EQ(sprites.at(44 + 1, 1), biosrt::kViewBackground) << "sprite 2 is not in the range";
    // Each cell's number below its tile: white in the range, grey outside.
    const auto label_has = [&sprites](int n, Rgb colour) {
        for (int y = 28 * (n / 16) + 21; y < 28 * (n / 16) + 27; ++y) {
            for (int x = 22 * (n % 16); x < 22 * (n % 16) + 22; ++x) {
                if (sprites.at(x, y) == colour) {
                    return true;
                }
            }
        }
        return false;
    };
    const Rgb white{255, 255, 255};
    const Rgb grey{130, 130, 130};
    EXPECT_TRUE(label_has(1, white));
    EXPECT_FALSE(label_has(1, grey));
    for (const int n : {2, 127}) {
        EXPECT_TRUE(label_has(n, grey)) << n;
        EXPECT_FALSE(label_has(n, white)) << n;
    }
}

TEST_F(StateDumpTest, ThePalettesShowTheColourTablesAndTheHostTable) {
    const Picture palettes = picture("palettes.png");
    ASSERT_EQ(palettes.width, 534);
    // Swatches of 10 x 10 every 11 pixels, from row 14; after the row numbers, the 2BPP section
    // from column 66, the host table's from column 354 (host entry 40h + i is 2bpp entry i in
    // ColourMode 1).
    EXPECT_EQ(palettes.at(66 + 11 * 1 + 5, 14 + 11 * 5 + 5), shown(kPalette5[1]));
    EXPECT_EQ(palettes.at(66 + 11 * 2 + 5, 14 + 11 * 9 + 5), shown(kPalette9[2]));
    EXPECT_EQ(palettes.at(354 + 11 * 5 + 5, 14 + 11 * 5 + 5), shown(kPalette5[1]));
    EXPECT_EQ(palettes.at(354 + 11 * 0 + 5, 14 + 11 * 4 + 5), shown(kPalette0[0]));
}

TEST_F(StateDumpTest, StateJsonNamesTheFieldsThatWereSet) {
    const nlohmann::json state = nlohmann::json::parse(read_file(dir.file("state/state.json")));
    EXPECT_EQ(state["control"]["value"], 0x503F);
    EXPECT_EQ(state["control"]["layer1_shown"], true);
    EXPECT_EQ(state["control"]["layer2_shown"], true);
    EXPECT_EQ(state["control"]["sprites_shown"], true);
    EXPECT_EQ(state["control"]["sprite_window"], true);
    EXPECT_EQ(state["control"]["layer2_window_mode"], 3);
    EXPECT_EQ(state["control"]["layer2_window"], "outside");
    EXPECT_EQ(state["control"]["background"], 0x50);
    EXPECT_EQ(state["layer2_window"],
              (nlohmann::json{{"left", 16}, {"top", 8}, {"right", 116}, {"bottom", 58}}));
    // 200 + 100 wraps to 44: no column is inside.
    EXPECT_EQ(state["sprite_window"],
              (nlohmann::json{{"left", 200}, {"top", 10}, {"right", 44}, {"bottom", 30}}));
    EXPECT_EQ(state["colour_mode"], 1);
    EXPECT_EQ(state["scroll"]["layer1"], (nlohmann::json{{"x", 4}, {"y", 2}}));
    EXPECT_EQ(state["scroll"]["layer2"], (nlohmann::json{{"x", 0}, {"y", 0}}));
    EXPECT_EQ(state["sprite_range"], (nlohmann::json{{"first", 0}, {"count", 2}}));
    ASSERT_EQ(state["sprites"].size(), 128u);
    const nlohmann::json& sprite1 = state["sprites"][1];
    EXPECT_EQ(sprite1["tile"], 3);
    EXPECT_EQ(sprite1["palette"], 9);
    EXPECT_EQ(sprite1["palette_field"], 1);
    EXPECT_EQ(sprite1["x"], 30);
    EXPECT_EQ(sprite1["y"], 40);
    EXPECT_EQ(sprite1["hflip"], true);
    EXPECT_EQ(sprite1["vflip"], true);
    EXPECT_EQ(sprite1["in_front"], true);
    EXPECT_EQ(sprite1["window_side"], "inside");
    EXPECT_EQ(sprite1["in_range"], true);
    EXPECT_EQ(state["sprites"][2]["x"], 250);
    EXPECT_EQ(state["sprites"][2]["in_range"], false);
    ASSERT_EQ(state["line_overrides"].size(), 1u);
    const nlohmann::json& line = state["line_overrides"][0];
    EXPECT_EQ(line["line"], 20);
    EXPECT_EQ(line["layer1_x"], 64);
    EXPECT_TRUE(line["layer1_y"].is_null());
    EXPECT_TRUE(line["layer2_x"].is_null());
    EXPECT_EQ(state["output"]["layout"], 0);
    EXPECT_EQ(state["output"]["column_drop_phase"], 6);
    EXPECT_EQ(state["key_word"]["latched"], 0);
    EXPECT_TRUE(state["tick_count"].is_number_unsigned());
}

TEST_F(StateDumpTest, StateJsonHoldsTheMapsColourTablesAndTilesInHex) {
    const nlohmann::json state = nlohmann::json::parse(read_file(dir.file("state/state.json")));
    const nlohmann::json& layer1 = state["maps"]["layer1"];
    ASSERT_EQ(layer1.size(), 32u);
    ASSERT_EQ(layer1[1].size(), 32u);
    // Row 1 holds the block's upper cells at columns 2 and 3; rows run down the map.
    EXPECT_EQ(layer1[1][2], "0001");
    EXPECT_EQ(layer1[1][3], "4A02");
    EXPECT_EQ(layer1[2][2], "8001");
    EXPECT_EQ(layer1[0][2], "0000");
    EXPECT_EQ(state["maps"]["layer2"][31][31], "0000");
    const nlohmann::json& tables = state["colour_tables"];
    EXPECT_EQ(tables["rgb_2bpp"][5][1], "0F00");
    EXPECT_EQ(tables["rgb_2bpp"][9][3], "0777");
    EXPECT_EQ(tables["rgb_4bpp"].size(), 16u);
    // Each colour also as its 6-bit components and the 8-bit colour the screen shows.
    EXPECT_EQ(tables["rgb_2bpp_colours"][5][1],
              (nlohmann::json{{"word", "0F00"}, {"rgb", {60, 0, 0}}, {"rgb8", "#F30000"}}));
    EXPECT_EQ(tables["rgb_2bpp_colours"][9][3]["rgb8"], "#717171");
    EXPECT_EQ(tables["rgb_4bpp_colours"].size(), 16u);
    EXPECT_EQ(tables["rgb_4bpp_colours"][15].size(), 16u);
    EXPECT_EQ(tables["shade_palettes"][0]["word"], "6420");
    EXPECT_EQ(tables["shade_palettes"][0]["shades"], (nlohmann::json{0, 2, 4, 6}));
    EXPECT_EQ(tables["shade_map"]["low"], "6420");
    EXPECT_EQ(tables["shade_map"]["high"], "ECA8");
    EXPECT_EQ(tables["shade_rgb"][0], (nlohmann::json{28, 36, 26}));
    EXPECT_EQ(state["colours_1bpp"]["word"], "0003");
    ASSERT_EQ(state["tiles"].size(), 512u);
    EXPECT_EQ(state["tiles"][1][0], "01230123");
    EXPECT_EQ(state["tiles"][2][5], "00112233");
    EXPECT_EQ(state["tiles"][3][6], "22222222");
}

TEST(StateDumpOptions, ABadFolderOrPaletteIsOneLineAndStatus2) {
    TempDir dir;
    const std::string file = dir.write("file", "x");
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--headless", "--dump-state", file},
         "biosrt-demo: cannot write \"" + file + "\": Not a directory"},
        {{"--headless", "--dump-state", dir.file("a/b")},
         "biosrt-demo: cannot write \"" + dir.file("a/b") + "\": No such file or directory"},
        {{"--headless", "--dump-palette", "16"},
         "biosrt-demo: bad value \"16\" for --dump-palette: expected a palette number from 0 "
         "to 15, or auto"},
    };
    for (const auto& c : cases) {
        const RunResult run = run_biosrt(c.args);
        EXPECT_EQ(run.status, 2) << c.line;
        EXPECT_EQ(run.err, c.line + "\n");
    }
}

}  // namespace

namespace biosrt {
namespace {

TEST(StateDumpMessageTest, TheFolderAnF8DumpNamesIsQuotedWhole) {
    const TempDir dir;
    testing::RuntimeFixture fixture;
    const std::string root = dir.file(std::string(60, 'r') + "\nbiosrt-demo: \x1b[2Jforged");
    RuntimeViewSource source(fixture.runtime, 0, root, "biosrt-demo");
    const std::string said = source.dump_now();
    EXPECT_EQ(said, "biosrt-demo: state written to \"" + dir.file(std::string(60, 'r')) +
                        "\\nbiosrt-demo: \\x1B[2Jforged/001\"");
    EXPECT_TRUE(std::filesystem::exists(root + "/001/state.json"));
}

}  // namespace
}  // namespace biosrt
