// Indexed pictures with --indexed: the groups of their palette are the palettes, colour i of
// a group colour i of its palette; what does not fit is named; and a palette PNG is read
// with its indexes and palette in the file's order.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "temp_dir.hpp"
#include "tools/assets/asset_error.hpp"
#include "tools/assets/conversion.hpp"
#include "tools/assets/png_picture.hpp"
#include "tools/assets/preview.hpp"

namespace biosrt::assets {
namespace {

using biosrt::testing::read_file;
using biosrt::testing::TempDir;

// 32 colours, group 0 and group 1; index 0 and 16 transparent, the rest in an order no
// sorting would give.
std::vector<Rgba> artist_palette() {
    // Each channel is a multiple of 17, a four-bit value written twice, so it reaches twelve bits
    // without rounding: 238 is 0xEE and becomes 0xE.
    std::vector<Rgba> palette;
    for (int i = 0; i < 32; ++i) {
        // Runs downwards within a group, from 238 at colour 1 to 0 at colour 15, so a converter
        // that sorted the colours would change their places.
        const auto v = static_cast<uint8_t>(17 * (15 - i % 16));
        // Green is zero throughout group 0 and equals red in group 1, which tells the groups apart
        // except at colour 15, where entries 15 and 31 are the same colour.
        palette.push_back(i % 16 == 0 ? Rgba{0xFF, 0, 0xFF, 0}
                                      : Rgba{v, static_cast<uint8_t>(i < 16 ? 0 : v), 0x11, 255});
    }
    return palette;
}

// 16 x 8: the left tile of group 0's colours 1-15, the right one of group 1's, and a
// transparent pixel in each.
IndexedImage two_tiles() {
    IndexedImage picture{PixelImage<uint8_t>(16, 8), artist_palette()};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Stays within 1 to 15, so no pixel is transparent until the two set below. Pixel (6,
            // 0) gives 7; pixel (9, 1) gives (1 + 8) % 15 + 1 = 10, stored as 26 in the right
            // tile.
            const int colour = (x % 8 + y * 8) % 15 + 1;
            picture.indices.at(x, y) = static_cast<uint8_t>(x < 8 ? colour : 16 + colour);
        }
    }
    picture.indices.at(3, 3) = 0;
    // Index 16 is colour 0 of group 1, so the right tile has a transparent pixel without leaving
    // its own group.
    picture.indices.at(12, 4) = 16;
    return picture;
}

ConvertOptions indexed(AssetMode mode = AssetMode::kMap) {
    ConvertOptions options;
    options.mode = mode;
    options.indexed = true;
    return options;
}

TEST(Indexed, EachGroupIsAPaletteInThePicturesOrder) {
    ConvertOptions options = indexed();
    // A base other than zero shows that the group number is added to it: group 0 becomes palette 3
    // and group 1 palette 4.
    options.palette_base = 3;
    const IndexedImage picture = two_tiles();
    const Assets assets = convert_indexed_picture(picture, "pic.png", options);
    ASSERT_EQ(assets.palettes.size(), 2u);
    EXPECT_EQ(assets.first_palette, 3);
    for (std::size_t g = 0; g < 2; ++g) {
        // The source entry is magenta with alpha 0, so a zero here also shows that the colour of a
        // transparent entry is not carried over.
        EXPECT_EQ(assets.palettes[g][0], 0) << "colour 0 is black, as it is in every palette";
        for (std::size_t c = 1; c < 16; ++c) {
            const Rgba colour = picture.palette[g * 16 + c];
            // Packs red, green and blue into four bits each. Colour 1 of group 1 is EE, EE, 11 and
            // must come out as 0xEE1.
            EXPECT_EQ(assets.palettes[g][c],
                      (colour.red / 17) << 8 | (colour.green / 17) << 4 | colour.blue / 17)
                << "group " << g << " colour " << c;
        }
    }
    // Index i of a group is colour i of its palette; index 0 is transparent.
    ASSERT_EQ(assets.map.size(), 2u);
    // Bits 9 to 12 of a map word hold the palette; the shift binds tighter than the mask.
    EXPECT_EQ(assets.map[0] >> 9 & 15, 3);
    EXPECT_EQ(assets.map[1] >> 9 & 15, 4);
    // The low nine bits are the tile number, used directly as the place in the tile list, so this
    // relies on tiles numbered from zero.
    const TilePixels& left = assets.tiles[static_cast<std::size_t>(assets.map[0] & 0x1FF)];
    EXPECT_EQ(left[3 * 8 + 3], 0);
    EXPECT_EQ(left[5], picture.indices.at(5, 0));
    // The picture shows through the runtime's renderer, transparent pixels aside.
    const PreviewScreen preview = compose_preview(assets);
    // Picture pixel (9, 1), with the picture's corner expected at (48, 28) on a screen 320 wide.
    // It lies in the group 1 tile, where green is not zero, so drawing it with group 0's palette
    // would fail the check below.
    const HostColour shown = preview.colours[preview.screen[(28 + 1) * 320 + 48 + 9]];
    const Rgba expected = picture.palette[picture.indices.at(9, 1)];
    // Index 26 has red 85, so the four-bit value 5 must appear as 20 in the preview.
    EXPECT_EQ(shown.red, expected.red / 17 * 4);
    EXPECT_EQ(shown.green, expected.green / 17 * 4);
}

// The name becomes the suffix of the test's name, so it must be unique and hold only characters
// googletest accepts there. The message is compared whole.
struct IndexedRefusal {
    const char* name;
    IndexedImage picture;
    ConvertOptions options;
    std::string message;
};

class IndexedRefusals : public ::testing::TestWithParam<IndexedRefusal> {};

TEST_P(IndexedRefusals, NameThePixelOrTile) {
    const IndexedRefusal& c = GetParam();
    // Caught by hand because the text matters as well as the type; an exception of another type
    // escapes and googletest reports it as a failure.
    try {
        convert_indexed_picture(c.picture, "pic.png", c.options);
        ADD_FAILURE() << "converted";
    } catch (const AssetError& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

// Each case starts from the picture that the first test converts and departs from it just enough
// to meet one refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexedRefusals,
    ::testing::Values(
        IndexedRefusal{"TwoGroupsInATile",
                       [] {
                           IndexedImage picture = two_tiles();
                           // Pixel (10, 2) is in the right tile, whose first pixel has index 17,
                           // so the message names 17 before 5.
                           picture.indices.at(10, 2) = 5;
                           return picture;
                       }(),
                       indexed(),
                       "pic.png: tile (1, 0) has indexes 17 and 5, of groups 1 and 0 of 16 "
                       "colours, but a tile shows one palette"},
        IndexedRefusal{"TwoGroupsInASpriteFrame", two_tiles(),
                       [] {
                           ConvertOptions options = indexed(AssetMode::kSprites);
                           // One frame spans both tiles. Each tile keeps to one group, so only the
                           // rule for whole frames can refuse this.
                           options.frame_width = 16;
                           options.frame_height = 8;
                           return options;
                       }(),
                       "pic.png: the frame at tile (0, 0) has indexes 1 and 17, of groups 0 and 1 "
                       "of 16 colours, but a frame shows one palette"},
        IndexedRefusal{"ATransparentColourNotColourZero",
                       [] {
                           IndexedImage picture = two_tiles();
                           // Index 7 first occurs at (6, 0), the pixel the message must name.
                           picture.palette[7].alpha = 0;
                           return picture;
                       }(),
                       indexed(),
                       "pic.png: pixel (6, 0) is index 7, transparent in the picture's palette, "
                       "but only index 0 of each group of 16 is transparent (--indexed)"},
        IndexedRefusal{"GroupsPastPalette15", two_tiles(),
                       [] {
                           ConvertOptions options = indexed();
                           options.palette_base = 15;
                           return options;
                       }(),
                       "pic.png: its tiles take 2 groups of 16 colours of its palette, but "
                       "palettes 15 to 15 are only 1"},
        IndexedRefusal{"AnInexactColourWithExact",
                       [] {
                           IndexedImage picture = two_tiles();
                           // 0xF0 is 240, not a multiple of 17; the nearest is 238, or 0xEE, hence
                           // #E01 in the message.
                           picture.palette[1] = {0xF0, 0, 0x11, 255};
                           return picture;
                       }(),
                       [] {
                           ConvertOptions options = indexed();
                           options.exact = true;
                           return options;
                       }(),
                       "pic.png: pixel (0, 0) is index 1, #F00011, which the console cannot show "
                       "(nearest #E01; --exact)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Indexed, TwoPlaneGroupsAreOfFourColours) {
    IndexedImage picture{PixelImage<uint8_t>(8, 8), artist_palette()};
    for (std::size_t p = 0; p < 64; ++p) {
        // Indexes run 5, 6, 7 and repeat, which are colours 1 to 3 of the second group of four.
        picture.indices.pixels[p] = static_cast<uint8_t>(4 + 1 + p % 3);  // group 1 of 4
    }
    ConvertOptions options = indexed();
    options.format = TileFormat::k2bpp;
    const Assets assets = convert_indexed_picture(picture, "pic.png", options);
    // No pixel uses group 0, yet it still gets a palette, so group numbers and palette numbers
    // keep in step. The palette's 32 entries would make eight groups, but those after the last one
    // used are left out.
    ASSERT_EQ(assets.palettes.size(), 2u) << "groups 0 and 1";
    EXPECT_EQ(assets.map[0] >> 9 & 15, 1);
    EXPECT_EQ(assets.tiles[0][0], 1);
    EXPECT_EQ(assets.tiles[0][2], 3);
}

// A palette PNG written by libpng from the colour map, as a paint program writes one.
void write_palette_png(const std::string& path, const IndexedImage& picture) {
    // Zeroing the structure matters: libpng's simplified interface expects its opaque pointer to
    // be null before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.indices.width);
    image.height = static_cast<png_uint_32>(picture.indices.height);
    // With this format libpng reads the palette as raw bytes, so Rgba must be exactly four bytes
    // in the order red, green, blue, alpha.
    image.format = PNG_FORMAT_RGBA_COLORMAP;
    image.colormap_entries = static_cast<png_uint_32>(picture.palette.size());
    // A row stride of 0 tells libpng that rows follow each other without padding. A failed
    // assertion returns only from this helper, and the calling test goes on.
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, picture.indices.pixels.data(), 0,
                                      picture.palette.data()),
              0)
        << image.message;
}

TEST(Indexed, APalettePngIsReadWithItsIndexesAndPaletteInTheFilesOrder) {
    TempDir dir;
    const IndexedImage picture = two_tiles();
    write_palette_png(dir.file("pic.png"), picture);
    const IndexedImage read = read_indexed_png_picture(dir.file("pic.png"));
    // Entries 0 and 16 are equal, as are 15 and 31, so a reader that found indexes again by
    // matching colours would merge them and fail here.
    EXPECT_EQ(read.indices.pixels, picture.indices.pixels);
    ASSERT_EQ(read.palette.size(), picture.palette.size());
    for (std::size_t i = 0; i < read.palette.size(); ++i) {
        EXPECT_EQ(read.palette[i], picture.palette[i]) << "entry " << i;
    }
    // Read as colours, the same file gives each pixel its palette entry.
    const RgbaImage colours = read_png_picture(dir.file("pic.png"));
    EXPECT_EQ(colours.at(9, 1), picture.palette[picture.indices.at(9, 1)]);
}

// A chunk as a PNG file holds it; its CRC is left 0, which only a chunk kept would be checked by.
std::string png_chunk(const char* type, uint32_t declared, const std::string& data) {
    // The length goes first, high byte first, and is given apart from the data so that a chunk can
    // claim more than it holds.
    std::string chunk;
    for (const int shift : {24, 16, 8, 0}) {
        chunk += static_cast<char>(declared >> shift & 0xFF);
    }
    return chunk + type + data + std::string(4, '\0');
}

long peak_kilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // This is the highest resident size since the process began, so it never falls; Linux gives it
    // in kilobytes.
    return usage.ru_maxrss;
}

// The read that keeps the indexes walks the file's chunks as the others do: what no picture
// needs is passed over unread, and image data past the picture's size is refused.
TEST(Indexed, APalettePngsChunksTakeNoMoreMemoryThanItsPicture) {
    TempDir dir;
    const IndexedImage picture = two_tiles();
    write_palette_png(dir.file("pic.png"), picture);
    const std::string bytes = read_file(dir.file("pic.png"));
    // IHDR takes 25 bytes: 4 of length, 4 of type, 13 of data and 4 of CRC. Chunks inserted here
    // come before the palette and the image data.
    const std::size_t after_header = 8 + 25;  // the signature and IHDR
    const auto with = [&](const std::string& chunk) {
        return dir.write("with.png",
                         bytes.substr(0, after_header) + chunk + bytes.substr(after_header));
    };
    const IndexedImage texted =
        read_indexed_png_picture(with(png_chunk("tEXt", 1 << 20, std::string(1 << 20, 't'))));
    EXPECT_EQ(texted.indices.pixels, picture.indices.pixels);
    EXPECT_EQ(texted.palette.size(), picture.palette.size());
    // Taken after the good reads, so the megabyte strings and ordinary decoding already count in
    // the peak and only growth beyond them is measured.
    const long before = peak_kilobytes();
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "iCCP", "prVt"}) {
        SCOPED_TRACE(type);
        // Eleven bytes keep the length, the type and three bytes of data, and then the file ends.
        // The declared length is the largest PNG allows, just under 2 GiB, so a reader that filled
        // a buffer of that size would show in the peak.
        const std::string bomb =
            dir.write("bomb.png", bytes.substr(0, after_header) +
                                      png_chunk(type, 0x7FFFFFFF, "AAAA").substr(0, 11));
        EXPECT_THROW(read_indexed_png_picture(bomb), AssetError);
    }
    // The limit of 64 MiB covers all six reads together.
    EXPECT_LT(peak_kilobytes() - before, 64 * 1024) << "kilobytes taken at the peak";
    try {
        // These bytes are no valid compressed stream, so the expected message also shows that the
        // amount of data is what gets refused, not a failure to decode it.
        read_indexed_png_picture(with(png_chunk("IDAT", 1 << 20, std::string(1 << 20, 'x'))));
        ADD_FAILURE() << "image data past the picture's size was read";
    } catch (const AssetError& error) {
        EXPECT_NE(std::string(error.what()).find("more image data than a 16 x 8 picture holds"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace biosrt::assets
