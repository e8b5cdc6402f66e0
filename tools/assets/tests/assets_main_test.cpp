// The program: what it writes for a header, a folder and a preview, and the errors a user can
// cause, each one line naming the file, status 2, and no output left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "display/caller_bytes.hpp"
#include "extras/png_file.hpp"
#include "full_disk.hpp"
#include "temp_dir.hpp"
#include "tools/assets/assets_main.hpp"
#include "tools/assets/conversion.hpp"
#include "tools/assets/png_picture.hpp"
#include "tools/assets/tests/png_header.hpp"
#include "tools/assets/tests/run_assets.hpp"

namespace biosrt::assets {
namespace {

using biosrt::testing::png_header_only;
using biosrt::testing::read_file;
using biosrt::testing::TempDir;

// A 16 x 8 picture: a red tile and the same tile turned, with a pixel of #123456 and one of
// #00FF00 in each.
std::string write_picture(const TempDir& dir, const std::string& name, int width = 16,
                          int height = 8) {
    RgbImage image(width, height, Rgb{0xFF, 0, 0});
    // The second pixel of each pair is the mirror image of the first: column 1 of tile 0 answers
    // to column 6 of tile 1 (x 14), and column 5 to column 2 (x 10). At the default width of 16
    // the two tiles are therefore each other's horizontal flip, which the map tests rely on to get
    // one tile for two cells. Moving one pixel alone would break those expectations.
    image.plot(1, 2, Rgb{0x12, 0x34, 0x56});
    image.plot(14, 2, Rgb{0x12, 0x34, 0x56});
    image.plot(5, 5, Rgb{0x00, 0xFF, 0x00});
    image.plot(10, 5, Rgb{0x00, 0xFF, 0x00});
    const std::string path = dir.file(name);
    EXPECT_TRUE(write_png(path.c_str(), image));
    return path;
}

// Lists files and folders alike, by their paths relative to the temporary folder, so a folder left
// behind shows up just as a file does.
std::vector<std::string> folder_listing(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
        names.push_back(std::filesystem::relative(entry.path(), dir.path()).string());
    }
    // A directory iterator gives its entries in no specified order, so they are sorted to make two
    // listings comparable with ==.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AssetsProgram, WritesAHeaderAndAPreviewAndSaysWhatWasRounded) {
    TempDir dir;
    const std::string picture = write_picture(dir, "ball.png");
    const ProgramRun run = run_assets(
        {"map", picture, "-o", dir.file("level-1.h"), "--preview", dir.file("screen.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    // The notices come in a fixed order, the rounding first and the preview's after it. #123456
    // rounds by component to the nearest multiple of 17: 18/17 is about 1, 52/17 about 3 and 86/17
    // about 5, hence #135. It stands in one pixel of each tile, hence 2 pixels but 1 colour. The
    // pure red and green are exact and go unmentioned.
    EXPECT_EQ(run.err, "biosrt-assets: " + picture +
                           ": 1 colour (2 pixels) rounded to the nearest 12-bit colour: "
                           "#123456 to #135\nbiosrt-assets: " +
                           dir.file("screen.png") +
                           ": the grey checkerboard is where the picture is transparent or "
                           "ends\n");
    const std::string header = read_file(dir.file("level-1.h"));
    // The name comes from the file's, made a C name; the turned tile is the first one flipped.
    EXPECT_NE(header.find("LEVEL_1_TILE_COUNT = 1,"), std::string::npos) << header;
    // Both cells name tile 0. The second has bit 14 set, the horizontal flip, since the right half
    // of the picture mirrors the left. The palette bits stay 0 because no --palette-base was
    // given.
    EXPECT_NE(header.find("static const uint16_t level_1_map[LEVEL_1_MAP_WIDTH * "
                          "LEVEL_1_MAP_HEIGHT] = {\n    0x0000, 0x4000,\n};"),
              std::string::npos)
        << header;
    const RgbaImage screen = read_png_picture(dir.file("screen.png"));
    EXPECT_EQ(screen.width, 320);
    EXPECT_EQ(screen.height, 200);
    // (48, 28) is where the console picture starts on the 320 x 200 screen, so this is the
    // picture's top left pixel. Its red is Fh of 4 bits, 60 of 6 bits, and widening that to 8 bits
    // gives 60 * 4 + 3 = F3h, not FFh.
    EXPECT_EQ(screen.at(48, 28), (Rgba{0xF3, 0, 0, 255})) << "#F00 as the screen shows it";
}

TEST(AssetsProgram, AFolderGetsOneFileAnArrayInLittleEndianWords) {
    TempDir dir;
    const std::string picture = write_picture(dir, "ball.png");
    // The slash at the end of the -o value asks for a folder instead of a header. The folder does
    // not exist yet, so the program has to make it. Without a header to name them, the files take
    // their prefix from the picture, ball.
    const ProgramRun run =
        run_assets({"map", "--format=2bpp", "--first-tile", "7", "--palette-base", "4", picture,
                    "-o", dir.file("out") + "/"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The whole listing is compared, so an extra or leftover file fails the test as surely as a
    // missing one.
    EXPECT_EQ(folder_listing(dir),
              (std::vector<std::string>{"ball.png", "out", "out/ball_map.bin",
                                        "out/ball_palettes.bin", "out/ball_tiles.bin"}));
    const std::string map = read_file(dir.file("out/ball_map.bin"));
    // Two cells of one 16-bit word each.
    ASSERT_EQ(map.size(), 4u);
    const auto* bytes = reinterpret_cast<const uint8_t*>(map.data());
    // The shift binds tighter than the bitwise or: 7 | 4 << 9 is tile 7 with palette 4 in the bits
    // from 9 up, 0807h. The second cell adds the horizontal flip, giving 4807h.
    EXPECT_EQ(read_le16(bytes), 7 | 4 << 9);
    EXPECT_EQ(read_le16(bytes + 2), 7 | 4 << 9 | 0x4000);
    // Colour 0, then #0F0, #135 and #F00; a 2-plane tile is 16 bytes.
    const std::string palettes = read_file(dir.file("out/ball_palettes.bin"));
    // The length is given because the string holds zero bytes, at which a plain C string would
    // end. Each pair is a word with its low byte first: F0 00 is 00F0h and 35 01 is 0135h. After
    // colour 0 the colours stand in ascending order of their words.
    EXPECT_EQ(palettes, std::string("\x00\x00\xF0\x00\x35\x01\x00\x0F", 8));
    // Sixteen bytes are one tile, so the mirrored second cell added no tile of its own.
    EXPECT_EQ(read_file(dir.file("out/ball_tiles.bin")).size(), 16u);
}

TEST(AssetsProgram, ThePreviewShowsACheckerboardWhereNothingIsDrawnAndSaysSo) {
    TempDir dir;
    RgbaImage picture(16, 8, Rgba{0xFF, 0, 0, 255});
    picture.at(3, 4).alpha = 0;
    RgbImage image(16, 8, Rgb{0xFF, 0, 0});
    // The one pixel of #123456 is the one that --transparent 123456 takes away. As it is never
    // drawn it is not rounded either, which is why the expected output below holds the
    // checkerboard's notice alone.
    image.at(3, 4) = Rgb{0x12, 0x34, 0x56};
    ASSERT_TRUE(write_png(dir.file("ball.png").c_str(), image));
    const ProgramRun run =
        run_assets({"sprites", dir.file("ball.png"), "--frame", "8x8", "--transparent", "123456",
                    "-o", dir.file("ball.h"), "--preview", dir.file("screen.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "biosrt-assets: " + dir.file("screen.png") +
                           ": the grey checkerboard is where the picture is transparent or ends\n");
    const RgbaImage screen = read_png_picture(dir.file("screen.png"));
    // The squares are 4 x 4 and counted from the console picture's corner: a square is light when
    // its column and row numbers add up to an even number. Pixel (3, 4) is in square (0, 1), dark;
    // (20, 0) in (5, 0), dark; (223, 143) in (55, 35), whose sum is 90, light.
    const Rgba light{0xCC, 0xCC, 0xCC, 255}, dark{0x99, 0x99, 0x99, 255};
    EXPECT_EQ(screen.at(48 + 3, 28 + 4), dark) << "the transparent pixel";
    EXPECT_EQ(screen.at(48 + 4, 28 + 4), (Rgba{0xF3, 0, 0, 255}));
    EXPECT_EQ(screen.at(48 + 20, 28), dark) << "beyond the picture, squares of 4 x 4";
    EXPECT_EQ(screen.at(48 + 223, 28 + 143), light);
    // One pixel to the left of the console picture. Had the pattern covered the whole host screen,
    // it could have reached here.
    EXPECT_NE(screen.at(47, 28), light) << "outside the console picture";
    // A picture that fills the screen has no checkerboard, and nothing is said.
    RgbImage full(224, 144, Rgb{0, 0, 0xFF});
    // 224 x 144 is the whole console picture, so no part of it is left bare, and #0000FF is exact
    // on the console, so there is no rounding notice to get in the way of the empty output.
    ASSERT_TRUE(write_png(dir.file("full.png").c_str(), full));
    const ProgramRun filled = run_assets(
        {"map", dir.file("full.png"), "-o", dir.file("full.h"), "--preview", dir.file("f.png")});
    EXPECT_EQ(filled.err, "");
}

TEST(AssetsProgram, TheRoundingNoticeNamesTenColoursAndCountsTheRest) {
    TempDir dir;
    RgbImage image(8, 8);
    for (int p = 0; p < 64; ++p) {
        // Twelve reds, F1h, E1h and so on down to 41h, none a multiple of 17, so that each one has
        // to be rounded. The picture meets them from the brightest to the darkest, the reverse of
        // the order the notice lists them in.
        image.at(p % 8, p / 8) = {static_cast<uint8_t>(0xF1 - p % 12 * 0x10), 0, 0};
    }
    ASSERT_TRUE(write_png(dir.file("reds.png").c_str(), image));
    const ProgramRun run = run_assets({"map", dir.file("reds.png"), "-o", dir.file("reds.h")});
    ASSERT_EQ(run.status, 0) << run.err;
    // Colours are counted before rounding: #910000 (145/17 is about 8.5) and #A10000 (161/17 about
    // 9.5) both become #900 and still count as two. The ten smallest values are named, and #E10000
    // and #F10000 are the 2 more. All 64 pixels count, also those of the colours not named.
    EXPECT_EQ(run.err, "biosrt-assets: " + dir.file("reds.png") +
                           ": 12 colours (64 pixels) rounded to the nearest 12-bit colour: "
                           "#410000 to #400, #510000 to #500, #610000 to #600, #710000 to #700, "
                           "#810000 to #800, #910000 to #900, #A10000 to #900, #B10000 to #A00, "
                           "#C10000 to #B00, #D10000 to #C00 and 2 more\n");
}

struct PaletteZeroCase {
    const char* name;
    // At most 16, since the picture's red is 17 * (colour number) and has to fit in a byte.
    int colours;  // in the one tile
    std::vector<std::string> options;
    std::string notice;  // "" for none
};

// Each case is a one-tile picture converted as a map, differing in its number of colours and its
// options. The outcome is a single notice or silence.
class PaletteZeroNotice : public ::testing::TestWithParam<PaletteZeroCase> {};

TEST_P(PaletteZeroNotice, ColourFifteenOfPaletteZeroIsTheBorderInTheFourBitModes) {
    const PaletteZeroCase& c = GetParam();
    TempDir dir;
    RgbImage image(8, 8);
    for (int p = 0; p < 64; ++p) {
        // The components are multiples of 17, so no rounding notice can mix with the one under
        // test. Fifteen colours run from #030 to #E30; in ascending order they take numbers 1 to
        // 15, which makes #E30 the colour 15 that the notice names.
        image.at(p % 8, p / 8) = {static_cast<uint8_t>(17 * (p % c.colours)), 0x33, 0};
    }
    ASSERT_TRUE(write_png(dir.file("pic.png").c_str(), image));
    std::vector<std::string> args = {"map", dir.file("pic.png"), "-o", dir.file("pic.h")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProgramRun run = run_assets(args);
    ASSERT_EQ(run.status, 0) << run.err;
    // A case gives the text after the picture's path; the program's name and the path, which
    // changes with the temporary folder, are put before it here.
    EXPECT_EQ(run.err, c.notice.empty() ? "" : "biosrt-assets: " + dir.file("pic.png") + c.notice);
}

// The first two cases fill all 15 places, and the ColourMode in the notice follows the format: 3
// for the packed default, 2 for the planar one. The other three must stay silent, each for its own
// reason: the colours go to palette 1, fourteen colours stop at number 14, and a 2bpp palette has
// no colour 15 at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteZeroNotice,
    ::testing::Values(
        PaletteZeroCase{"Packed",
                        15,
                        {},
                        ": palette 0's colour 15, #E30, is also the border around the picture "
                        "and the debug text's colour 0Fh in ColourMode 3 (--palette-base 1 "
                        "leaves palette 0 alone)\n"},
        PaletteZeroCase{"Planar",
                        15,
                        {"--format", "4bpp-planar"},
                        ": palette 0's colour 15, #E30, is also the border around the picture "
                        "and the debug text's colour 0Fh in ColourMode 2 (--palette-base 1 "
                        "leaves palette 0 alone)\n"},
        PaletteZeroCase{"FromPalette1", 15, {"--palette-base", "1"}, ""},
        PaletteZeroCase{"FourteenColours", 14, {}, ""},
        PaletteZeroCase{"TwoPlanes", 3, {"--format", "2bpp"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssetsProgram, TheHeaderNamesPalettesByTheirOwnNumbers) {
    TempDir dir;
    const std::string picture = write_picture(dir, "ball.png");
    // --dedupe merges equal tiles but not flipped ones when the command is tiles: the two halves
    // mirror each other and still become tiles 0 and 1, as the cell array below shows. In a map
    // the same picture needs one tile.
    ASSERT_EQ(
        run_assets({"tiles", picture, "--palette-base", "5", "--dedupe", "-o", dir.file("ball.h")})
            .status,
        0);
    const std::string header = read_file(dir.file("ball.h"));
    // The palette array must hold 5, the number the palette has on the console after
    // --palette-base 5, and not 0, its index within the data.
    for (const char* text :
         {" * The tiles go to FIRST_TILE on and the palettes, PALETTE_COLOURS colours each, to\n"
          " * FIRST_PALETTE on; the arrays below name palettes by these numbers.",
          "/* The palette of each tile, by its number (FIRST_PALETTE and on). */\n"
          "static const uint8_t ball_tile_palettes[BALL_TILE_COUNT] = {\n    0x05, 0x05,\n};",
          "static const uint16_t ball_cell_tiles[BALL_CELL_COLUMNS * BALL_CELL_ROWS] = {\n"
          "    0x0000, 0x0001,\n};"}) {
        EXPECT_NE(header.find(text), std::string::npos) << text << "\n" << header;
    }
}

TEST(AssetsProgram, EveryHelpFitsEightyColumns) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                                 {"tiles", "--help"},
                                                 {"map", "-h"},
                                                 {"sprites", "--help"},
                                                 {"font", "--help"},
                                                 {"build", "--help"}}) {
        const ProgramRun run = run_assets(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.err.empty());
        std::istringstream lines(run.out);
        // The length is checked line by line, with the newline already taken off by getline, so 80
        // characters of text are still allowed.
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 80u) << args.front() << ": " << line;
        }
    }
}

// Each command's --help lists the options it takes, those of the other commands left out,
// each option's text in one column.
TEST(AssetsProgram, EachHelpListsItsCommandsOptions) {
    // The options shared by the four picture commands, in the order the help lists them. A
    // command's own options come between this list and the next one, so a new shared option has to
    // be added at its place in one of the two.
    const std::vector<std::string> first = {"--output",     "--format",      "--shades",
                                            "--exact",      "--transparent", "--palette-base",
                                            "--first-tile", "--indexed"};
    const std::vector<std::string> last = {"--name", "--preview", "--depfile", "--help"};
    const struct {
        const char* command;
        std::vector<std::string> own;  // listed between the first and the last
    } cases[] = {{"tiles", {"--dedupe"}},
                 {"map", {}},
                 {"sprites", {"--dedupe", "--frame"}},
                 {"font", {"--chars", "--codes", "--fg", "--bg"}}};
    for (const auto& c : cases) {
        const ProgramRun run = run_assets({c.command, "--help"});
        ASSERT_EQ(run.status, 0) << c.command;
        const std::size_t options = run.out.find("\nOptions:\n");
        ASSERT_NE(options, std::string::npos) << run.out;
        std::vector<std::string> listed;
        // 10 is the length of "\nOptions:\n", so reading starts at the first option. All that
        // follows is taken for option lines: a section added after the options would fail the
        // column check below.
        std::istringstream lines(run.out.substr(options + 10));
        for (std::string line; std::getline(lines, line);) {
            // The text of an option starts in column 24, after two blanks at 22 and 23. That also
            // holds for lines which merely continue a text, as their first 24 characters are
            // blank.
            EXPECT_TRUE(line.size() > 24 && line.substr(22, 2) == "  " && line[24] != ' ')
                << c.command << ": " << line;
            // Two blanks and a dash mark the start of an option; continuation lines are passed
            // over. The long name is cut out from its "--" to the next blank, so a short form
            // before it and a value's name after it do not matter.
            if (line.starts_with("  -")) {
                const std::size_t name = line.find("--");
                listed.push_back(line.substr(name, line.find(' ', name) - name));
            }
        }
        std::vector<std::string> expected = first;
        expected.insert(expected.end(), c.own.begin(), c.own.end());
        expected.insert(expected.end(), last.begin(), last.end());
        // Compared as ordered lists, so an option missing, listed twice, out of order or belonging
        // to another command fails.
        EXPECT_EQ(listed, expected) << c.command;
    }
}

TEST(AssetsProgram, APictureWhoseTilesCannotFitIsRefusedFromItsHeader) {
    TempDir dir;
    // The files hold a PNG header without a usable picture behind it. A refusal that names sizes
    // therefore proves that the pixels were not needed: reading them would give the error for a
    // damaged picture instead, as the last run of this test does.
    const std::string huge = dir.write("huge.png", png_header_only(4096, 4096));
    const std::string indexed = dir.write("indexed.png", png_header_only(4096, 4096, 3));
    // 4096 / 8 is 512 tiles each way and 512 * 512 is 262144. The map is refused by its size in
    // cells before tiles are counted, because repeated and flipped tiles could make the count
    // smaller.
    const struct {
        std::vector<std::string> args;  // the picture last
        std::string message;
    } cases[] = {
        {{"tiles", huge}, ": needs 262144 tiles, but tiles 0 to 511 are only 512"},
        {{"tiles", "--indexed", indexed}, ": needs 262144 tiles, but tiles 0 to 511 are only 512"},
        {{"sprites", "--frame", "16x16", huge},
         ": needs 262144 tiles, but tiles 0 to 511 are only 512"},
        {{"map", huge}, ": 4096 x 4096 pixels, larger than a map's 256 x 256 (32 x 32 cells)"},
    };
    for (const auto& c : cases) {
        // The picture stays last in the case's own list, from which the expected message takes its
        // path; -o is added to a copy.
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", dir.file("out.h")});
        const ProgramRun run = run_assets(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "biosrt-assets: " + c.args.back() + c.message + "\n");
    }
    // Where repeated tiles may make it fit, the pixels are read: here there are none.
    const ProgramRun deduped = run_assets({"tiles", "--dedupe", huge, "-o", dir.file("out.h")});
    EXPECT_EQ(deduped.status, 2);
    EXPECT_NE(deduped.err.find("a damaged PNG picture"), std::string::npos) << deduped.err;
    // Checked once after all the runs, which shared this output name, so a header left by an
    // earlier one would be caught as well.
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.h")));
}

TEST(AssetsProgram, AFullDiskPartWayThroughAFolderLeavesNoneOfItsFiles) {
    TempDir dir;
    // 8 x 8 in two greys: files of 8, 2, 4, 64 and 1 bytes, so the disk that takes 10 bytes a
    // file fills at the fourth.
    RgbImage image(8, 8, Rgb{0, 0, 0});
    // One white pixel on black gives the two greys that a 1bpp tile can hold.
    image.plot(0, 0, Rgb{0xFF, 0xFF, 0xFF});
    const std::string picture = dir.file("bw.png");
    ASSERT_TRUE(write_png(picture.c_str(), image));
    std::filesystem::create_directory(dir.file("out"));
    // The same failure twice: into a folder that is there already, which must survive it empty,
    // and into one the program has to make, which must be gone again.
    for (const std::string& folder : {dir.file("out") + "/", dir.file("new") + "/"}) {
        SCOPED_TRACE(folder);
        const std::optional<int> status = biosrt::testing::on_a_full_disk([&] {
            return run_assets({"tiles", "--format", "1bpp", "--shades", picture, "-o", folder})
                .status;
        });
        // The helper returns no value when it could not give the run a status, so this has to hold
        // before the value is read.
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 2);
    }
    EXPECT_EQ(folder_listing(dir), (std::vector<std::string>{"bw.png", "out"}))
        << "neither a file nor the folder made for them";
    // The same command with room on the disk succeeds. That shows it was the space that stopped
    // the runs above, and the 64 bytes of the shade file confirm that one file is larger than the
    // 10 bytes allowed.
    ASSERT_EQ(
        run_assets({"tiles", "--format", "1bpp", "--shades", picture, "-o", dir.file("out") + "/"})
            .status,
        0);
    EXPECT_EQ(read_file(dir.file("out/bw_shade_rgb.bin")).size(), 64u);
}

TEST(AssetsProgram, APictureNamedAfterDashDashMayStartWithADash) {
    TempDir dir;
    write_picture(dir, "-ball.png");
    const std::filesystem::path before = std::filesystem::current_path();
    // The argument itself has to begin with a dash, which a path with its folder in front would
    // not, so the runs use names relative to the working folder.
    std::filesystem::current_path(dir.file(""));
    const ProgramRun named = run_assets({"map", "-o", "ball.h", "--", "-ball.png"});
    const ProgramRun unnamed = run_assets({"map", "-o", "ball2.h", "-ball.png"});
    // The working folder belongs to the whole process. It is put back before the first
    // expectation, so that later tests do not start in a folder that is deleted with this test.
    std::filesystem::current_path(before);
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("ball.h")));
    EXPECT_EQ(unnamed.err,
              "biosrt-assets: -ball.png: no such option of map (biosrt-assets map --help)\n");
}

// An output stream whose every write fails, as a full disk's or a closed pipe's does.
class RefusingBuffer : public std::streambuf {
  protected:
    // No buffer area is ever set, so single characters come here and strings go to xsputn.
    // Returning end-of-file from one and a count of 0 from the other makes the stream set its bad
    // state, which is how the program can notice.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(AssetsProgram, HelpThatCannotBeWrittenIsStatus1WithTheReason) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"tiles", "--help"},
          std::vector<std::string>{"build", "--help"}}) {
        std::vector<std::string> words = {"biosrt-assets"};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers lead into the strings held by words, so the loop takes them by reference
        // and words must not grow or change until assets_main has returned.
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        RefusingBuffer refusing;
        std::ostream out(&refusing);
        std::ostringstream err;
        // Status 1 is for output that could not be written; the mistakes a user can make in the
        // arguments or files give 2.
        EXPECT_EQ(assets_main(static_cast<int>(argv.size()), argv.data(), out, err), 1);
        // rfind with position 0 can match at the start alone, so this tests the beginning of the
        // message. The reason after it comes from the system and is not compared.
        EXPECT_EQ(err.str().rfind("biosrt-assets: cannot write the standard output: ", 0), 0u)
            << err.str();
    }
}

TEST(AssetsProgram, HelpIntoAClosedPipeOrAFullDiskIsStatus1) {
    // The program itself, with SIGPIPE at its default as a shell leaves it.
    int ends[2];
    // Closing the read end below leaves a pipe that has no reader, so that writing to it raises
    // SIGPIPE or, where the signal is ignored, fails. The close-on-exec flag keeps these
    // descriptors out of the program that is started; the copy dup2 makes as its standard output
    // does not carry the flag.
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    // Every write to this Linux device fails for want of space. Where it cannot be opened, the
    // loop skips it and the pipe is still tested.
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    for (const int out : {ends[1], full}) {
        if (out < 0) {
            continue;
        }
        // A separate process is needed because the default action of SIGPIPE ends the process that
        // gets it, which here would be the test program. The child exits with 127 if the program
        // cannot be started, so that too fails the expectation of 1.
        const pid_t child = ::fork();
        if (child == 0) {
            ::signal(SIGPIPE, SIG_DFL);
            ::dup2(out, 1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            ::execl(BIOSRT_ASSETS_PROGRAM, "biosrt-assets", "--help", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child ended by SIGPIPE has no exit status; it is reported here with the signal's
        // number instead.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 1);
    }
    ::close(ends[1]);
    if (full >= 0) {
        ::close(full);
    }
}

struct ErrorCase {
    const char* name;
    std::vector<std::string> args;  // "@/" starts a path in the case's folder
    std::string message;            // "@/" as in args
};

// Each case runs one command line in a fresh folder that holds a good picture, one of 12 x 8
// pixels, a text file and two links to the good picture.
class AssetsErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(AssetsErrors, OneLineStatus2AndNothingWritten) {
    const ErrorCase& c = GetParam();
    TempDir dir;
    const std::string ok = write_picture(dir, "ok.png");
    write_picture(dir, "odd.png", 12, 8);
    dir.write("text.png", "not a picture\n");
    // The target of a symbolic link is read relative to the link's own folder, so the bare name is
    // enough. The hard link is a second name for the same file, which comparing paths, even with
    // links resolved, would not reveal.
    std::filesystem::create_symlink("ok.png", dir.file("link.png"));
    std::filesystem::create_hard_link(ok, dir.file("hard.png"));
    // Taken after the setup and compared at the end: the run may leave no output and no temporary
    // file, and may not remove what was there.
    const std::vector<std::string> before = folder_listing(dir);
    auto in_dir = [&](std::string text) {
        // A message can hold more than one path, as that for two pictures does, so the search goes
        // on after each replacement. dir.file("") has to end in a slash, since both characters of
        // "@/" are replaced.
        for (std::size_t at = text.find("@/"); at != std::string::npos; at = text.find("@/", at)) {
            text.replace(at, 2, dir.file(""));
        }
        return text;
    };
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
        args.push_back(in_dir(arg));
    }
    const ProgramRun run = run_assets(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "biosrt-assets: " + in_dir(c.message) + "\n");
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(folder_listing(dir), before);
}

// Used by default for the cases that have no outputs of their own, so that these also check that
// neither a header nor a preview appears.
const std::vector<std::string> kOut = {"-o", "@/out.h", "--preview", "@/out.png"};

std::vector<std::string> plus(std::vector<std::string> args,
                              const std::vector<std::string>& more = kOut) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The good picture is 16 x 8: two tiles or glyphs and three colours. So --first-tile 511 leaves
// one place for two tiles, three characters find 2 glyphs, and three colours exceed the two of a
// 1bpp palette. Several cases stop before a picture is read, and some give none at all: font needs
// none. Where two outputs are named and the preview fails, the unchanged listing proves that the
// header or folder was not left behind either.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetsErrors,
    ::testing::Values(
        ErrorCase{"NoSuchFile", plus({"map", "@/none.png"}),
                  "@/none.png: cannot be read (No such file or directory)"},
        ErrorCase{"NotAPng", plus({"map", "@/text.png"}),
                  "@/text.png: not a PNG picture (Not a PNG file)"},
        ErrorCase{"NotWholeTiles", plus({"tiles", "@/odd.png"}),
                  "@/odd.png: 12 x 8 pixels, not a whole number of 8 x 8 tiles"},
        ErrorCase{"TooManyColours", plus({"map", "@/ok.png", "--format", "1bpp"}),
                  "@/ok.png: tiles (0, 0), (1, 0) have 3 colours (#0F0 #135 #F00), but a 1bpp "
                  "palette holds 2 colours besides colour 0"},
        ErrorCase{"TooManyTiles", plus({"tiles", "@/ok.png", "--first-tile", "511"}),
                  "@/ok.png: needs 2 tiles, but tiles 511 to 511 are only 1"},
        ErrorCase{"InexactColour", plus({"map", "@/ok.png", "--exact"}),
                  "@/ok.png: pixel (1, 2) is #123456, which the console cannot show (nearest "
                  "#135; --exact)"},
        ErrorCase{"UnknownOption", plus({"map", "@/ok.png", "--bogus"}),
                  "--bogus: no such option of map (biosrt-assets map --help)"},
        ErrorCase{"OptionOfAnotherCommand", plus({"map", "@/ok.png", "--frame", "8x8"}),
                  "--frame is not an option of map"},
        ErrorCase{"FontOptionOfAPictureCommand", plus({"tiles", "@/ok.png", "--fg", "FFFFFF"}),
                  "--fg is not an option of tiles"},
        ErrorCase{"BadFormat", plus({"map", "@/ok.png", "--format", "3bpp"}),
                  "--format 3bpp: not 1bpp, 2bpp, 4bpp-planar or 4bpp-packed"},
        ErrorCase{"BadNumber", plus({"map", "@/ok.png", "--first-tile", "1x"}),
                  "--first-tile 1x: not a number"},
        ErrorCase{"BadNumberAfterEquals", plus({"map", "@/ok.png", "--palette-base=x"}),
                  "--palette-base x: not a number"},
        ErrorCase{"BadColour", plus({"map", "@/ok.png", "--transparent", "red"}),
                  "--transparent red: not a colour RRGGBB"},
        ErrorCase{"MissingValue", {"map", "@/ok.png", "-o"}, "-o needs a value"},
        ErrorCase{"NoOutput", {"map", "@/ok.png"}, "map needs -o OUT, NAME.h or DIR/"},
        ErrorCase{"NoPicture", plus({"sprites", "--frame", "8x8"}),
                  "sprites needs a picture, INPUT.png"},
        ErrorCase{"TwoPictures", plus({"map", "@/ok.png", "@/odd.png"}),
                  "@/odd.png: one picture at a time (@/ok.png came first)"},
        ErrorCase{"FontPictureWithoutChars", plus({"font", "@/ok.png"}),
                  "@/ok.png: a font's picture needs --chars TEXT or --codes FIRST-LAST"},
        ErrorCase{"FontWithFewerGlyphs", plus({"font", "@/ok.png", "--chars", "ABC"}),
                  "@/ok.png: 2 glyphs, but the font has 3 characters"},
        ErrorCase{"CharsTwice", plus({"font", "@/ok.png", "--chars", "ABA"}), "--chars: 'A' twice"},
        ErrorCase{"CharsNotAscii", plus({"font", "@/ok.png", "--chars", "A\tB"}),
                  "--chars takes the printable ASCII characters, codes 32 to 126 (--codes "
                  "FIRST-LAST for others)"},
        ErrorCase{"CodesBackwards", plus({"font", "@/ok.png", "--codes", "0x41-0x30"}),
                  "--codes 0x41-0x30: not a range FIRST-LAST of codes 0 to 255"},
        ErrorCase{"CodesOfAnotherCommand", plus({"map", "@/ok.png", "--codes", "1-2"}),
                  "--codes is not an option of map"},
        ErrorCase{"SpritesWithoutFrame", plus({"sprites", "@/ok.png"}),
                  "sprites needs --frame WxH, the size of a frame in pixels"},
        ErrorCase{"IndexedOfAnRgbPicture", plus({"map", "@/ok.png", "--indexed"}),
                  "@/ok.png: --indexed takes a palette PNG, and this one is not"},
        ErrorCase{"IndexedInOneBit", plus({"font", "--indexed", "--format", "1bpp"}),
                  "--indexed takes --format 2bpp, 4bpp-planar or 4bpp-packed, without --shades"},
        ErrorCase{"FrameWithoutSize", plus({"sprites", "@/ok.png", "--frame", "16"}),
                  "--frame 16: not a size WxH"},
        ErrorCase{"BadFrame", plus({"sprites", "@/ok.png", "--frame", "12x8"}),
                  "--frame 12x8: a frame is a multiple of 8 pixels wide and high"},
        ErrorCase{"ShadesOfFourBits", plus({"font", "--shades", "--format", "4bpp-packed"}),
                  "--shades takes --format 1bpp or 2bpp, the formats of ColourMode 0"},
        ErrorCase{"NoCommand", {}, "no command (biosrt-assets --help)"},
        ErrorCase{"BadCommand",
                  {"maps"},
                  "maps: not a command; tiles, map, sprites, font or build (biosrt-assets "
                  "--help)"},
        // The header could be written, the preview cannot: neither is.
        ErrorCase{"PreviewNotWritable",
                  {"map", "@/ok.png", "-o", "@/out.h", "--preview", "@/none/out.png"},
                  "@/none/out.png: cannot be written (No such file or directory)"},
        ErrorCase{"FolderNotWritable",
                  {"map", "@/ok.png", "-o", "@/text.png/x/"},
                  "@/text.png/x/: the folder cannot be made (Not a directory)"},
        // A folder to be made is not made when the preview cannot be written.
        ErrorCase{"FolderAndPreviewNotWritable",
                  {"map", "@/ok.png", "-o", "@/new/", "--preview", "@/none/out.png"},
                  "@/none/out.png: cannot be written (No such file or directory)"},
        // Two names for one file, also through links, before the picture is read.
        ErrorCase{"OutputOverThePicture",
                  {"tiles", "@/ok.png", "-o", "@/ok.png"},
                  "the picture and -o name one file, \"@/ok.png\""},
        ErrorCase{"OutputOverThePictureThroughALink",
                  {"tiles", "@/ok.png", "-o", "@/link.png"},
                  "the picture and -o name one file, \"@/link.png\""},
        ErrorCase{"OutputOverThePictureThroughAHardLink",
                  {"tiles", "@/ok.png", "-o", "@/hard.png"},
                  "the picture and -o name one file, \"@/hard.png\""},
        ErrorCase{"PreviewOverThePicture",
                  plus({"map", "@/ok.png"}, {"-o", "@/out.h", "--preview", "@/ok.png"}),
                  "the picture and option --preview name one file, \"@/ok.png\""},
        ErrorCase{"PreviewOverTheHeader",
                  plus({"map", "@/ok.png"}, {"-o", "@/z.h", "--preview", "@/z.h"}),
                  "-o and option --preview name one file, \"@/z.h\""},
        ErrorCase{"FolderOutputThatIsAFile",
                  {"map", "@/ok.png", "-o", "@/text.png/"},
                  "@/text.png/: a file, not a folder"},
        ErrorCase{"PictureThatIsAFolder", plus({"tiles", "@/"}), "@/: a folder, not a PNG picture"},
        // The preview fails in place; the header, complete beside its name, is not written.
        ErrorCase{"PreviewIntoAFullDevice",
                  plus({"map", "@/ok.png"}, {"-o", "@/out.h", "--preview", "/dev/full"}),
                  "/dev/full: cannot be written (No space left on device)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace biosrt::assets
