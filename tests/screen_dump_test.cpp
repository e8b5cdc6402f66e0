// The screen dumps: the raw bytes with the colour table, and the PNG read back with libpng
// pixel for pixel through the colour table.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>

#include <cstdio>
#include <vector>

#include "app/screen_dump.hpp"
#include "extras/png_file.hpp"
#include "temp_dir.hpp"

namespace biosrt {
namespace {

using testing::read_file;
using testing::TempDir;

// A screen of every index in turn and a table whose components cover 0-63.
struct Picture {
    Picture() {
        for (std::size_t i = 0; i < screen.size(); ++i) {
            // 7 and 256 share no factor, so 256 pixels in a row go through all the indices. The
            // row number is added because 320 * 7 leaves 192 modulo 256, and without it the rows
            // would repeat after four.
            screen[i] = static_cast<uint8_t>(i * 7 + i / kHostWidth);
        }
        for (int i = 0; i < 256; ++i) {
            // Red holds the low six bits of the index and blue the high six, so no two entries are
            // equal and a wrong index shows as a wrong colour.
            colours[i] =
                HostColour{static_cast<uint8_t>(i & 63), static_cast<uint8_t>(63 - (i & 63)),
                           static_cast<uint8_t>(i >> 2)};
        }
    }
    HostScreen screen{};
    HostColourTable colours{};
};

// Takes a component of 0 to 63 and repeats its top two bits at the bottom. 32 becomes 128 + 2 =
// 130, and 63 becomes 252 + 3 = 255; a shift alone would stop at 252, short of full brightness.
uint8_t widen(uint8_t v) {
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

TEST(ScreenDumpTest, RawIsTheScreenRowByRowThenTheColourTable) {
    const Picture picture;
    const TempDir dir;
    ASSERT_TRUE(write_screen_raw(dir.file("s.raw").c_str(), picture.screen, picture.colours));
    const std::string raw = read_file(dir.file("s.raw"));
    // 320 x 200 index bytes, then 256 entries of three bytes.
    ASSERT_EQ(raw.size(), 64000u + 768u);
    EXPECT_EQ(raw.compare(0, 64000, std::string(picture.screen.begin(), picture.screen.end())), 0);
    for (int i = 0; i < 256; ++i) {
        const HostColour& c = picture.colours[i];
        // The components are stored as they stand in the table, 0 to 63, not widened as in the
        // PNG.
        EXPECT_EQ(raw.substr(64000 + 3 * i, 3),
                  std::string({static_cast<char>(c.red), static_cast<char>(c.green),
                               static_cast<char>(c.blue)}))
            << "entry " << i;
    }
    // The directory "no" was not made, so the file cannot be opened, and that is reported by the
    // return value.
    EXPECT_FALSE(write_screen_raw(dir.file("no/s.raw").c_str(), picture.screen, picture.colours));
}

TEST(ScreenDumpTest, PngIs320By200RgbThroughTheColourTableWidenedTo8Bits) {
    const Picture picture;
    const TempDir dir;
    const std::string path = dir.file("s.png");
    ASSERT_TRUE(write_screen_png(path.c_str(), picture.screen, picture.colours));

    png_image image{};
    // libpng's simplified reader refuses an image whose version is not set beforehand.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
    // These two look at the format found in the file, so they must come before the format is
    // overwritten: from then on libpng converts to RGB, which would hide a grey file or an alpha
    // channel.
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_COLOR, PNG_FORMAT_FLAG_COLOR);
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    image.format = PNG_FORMAT_RGB;
    // The size follows from the format, so it is taken after the format is set.
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));

    // Mismatches are counted, so a broken dump gives one failure and not up to 64000.
    int wrong = 0;
    for (std::size_t i = 0; i < picture.screen.size(); ++i) {
        const HostColour& c = picture.colours[picture.screen[i]];
        const bool same = rgb[3 * i] == widen(c.red) && rgb[3 * i + 1] == widen(c.green) &&
                          rgb[3 * i + 2] == widen(c.blue);
        wrong += same ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(widen(63), 255);
    EXPECT_EQ(widen(32), 130);
    EXPECT_FALSE(write_screen_png(dir.file("no/s.png").c_str(), picture.screen, picture.colours));
}

TEST(ScreenDumpTest, ThePictureOfATurnedLayoutIsItsTwoPanelsSideBySide) {
    const Picture picture;
    const RgbImage screen = screen_image(picture.screen, picture.colours);
    const RgbImage panels = picture_image(picture.screen, picture.colours, 2);
    // Two panels of 144 x 144. The left one starts at screen pixel (8, 56) and the right one at
    // (168, 0), so the checks below take opposite corners of each.
    ASSERT_EQ(panels.width, 288);
    ASSERT_EQ(panels.height, 144);
    EXPECT_EQ(panels.at(0, 0), screen.at(8, 56));
    EXPECT_EQ(panels.at(143, 143), screen.at(151, 199));
    EXPECT_EQ(panels.at(144, 0), screen.at(168, 0));
    EXPECT_EQ(panels.at(287, 143), screen.at(311, 143));
    const RgbImage upright = picture_image(picture.screen, picture.colours, 0);
    EXPECT_EQ(upright.width, 224);
    // The upright picture is centred: (320 - 224) / 2 = 48 columns and (200 - 144) / 2 = 28 rows
    // are cut off before it, so (223, 143) is screen pixel (271, 171).
    EXPECT_EQ(upright.at(223, 143), screen.at(271, 171));
}

// A PNG as another program may write it: grey with alpha, 2 x 1.
std::string grey_alpha_png() {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_GA;
    const png_byte pixels[] = {200, 255, 200, 0};  // opaque, then fully transparent
    std::vector<png_byte> bytes(1024);
    // Goes in as the room in the buffer and comes back as the number of bytes written, which is
    // where the string is cut.
    png_alloc_size_t size = bytes.size();
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, nullptr));
    return std::string(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

TEST(ScreenDumpTest, APngReadsBackAtTheSizeAskedForOnlyWhateverItsKind) {
    const Picture picture;
    const RgbImage screen = screen_image(picture.screen, picture.colours);
    const std::vector<uint8_t> written = png_bytes(screen);
    const std::string bytes(written.begin(), written.end());
    const PngRead read = read_png(bytes, kHostWidth, kHostHeight);
    EXPECT_EQ(read.error, "");
    EXPECT_TRUE(read.image.pixels == screen.pixels);

    const PngRead grey = read_png(grey_alpha_png(), 2, 1);
    ASSERT_EQ(grey.error, "");
    EXPECT_EQ(grey.image.at(0, 0), (Rgb{200, 200, 200}));
    EXPECT_EQ(grey.image.at(1, 0), (Rgb{0, 0, 0})) << "composed onto black";

    // The part in brackets is libpng's own message. Half of the file still has a whole header, so
    // it passes the size check and fails later, when the pixel data runs out.
    const struct {
        std::string bytes;
        int width;
        const char* error;
    } cases[] = {
        {bytes, 224, "the picture is 320 x 200, not 224 x 200"},
        {"", 320, "an empty file"},
        {"GIF89a and more bytes", 320, "unreadable as PNG (Not a PNG file)"},
        {bytes.substr(0, bytes.size() / 2), 320, "a damaged PNG (read beyond end of data)"},
    };
    for (const auto& c : cases) {
        const PngRead bad = read_png(c.bytes, c.width, kHostHeight);
        EXPECT_EQ(bad.error, c.error);
        // A failed read must not hand back a partly filled picture.
        EXPECT_TRUE(bad.image.pixels.empty());
    }
}

// A chunk as a PNG file holds it; its CRC is left 0, which only a chunk kept would be checked by.
std::string png_chunk(const char* type, uint32_t declared, const std::string& data) {
    // The declared length is given apart from the data, so a chunk can claim more than it holds.
    std::string chunk;
    // PNG stores the length with its highest byte first.
    for (const int shift : {24, 16, 8, 0}) {
        chunk += static_cast<char>(declared >> shift & 0xFF);
    }
    return chunk + type + data + std::string(4, '\0');
}

long peak_kilobytes() {
    // The highest resident size so far, in kilobytes on Linux. It never falls, so a difference
    // between two calls shows growth of the peak alone.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(ScreenDumpTest, APngsChunksTakeNoMoreMemoryThanItsPicture) {
    const RgbImage picture(8, 8, Rgb{10, 20, 30});
    const std::vector<uint8_t> made = png_bytes(picture);
    const std::string bytes(made.begin(), made.end());
    // IHDR takes 4 bytes of length, 4 of type, 13 of data and 4 of CRC. A chunk put in here comes
    // before the image data.
    const std::size_t after_header = 8 + 25;  // the signature and IHDR
    const auto with = [&](const std::string& chunk) {
        return bytes.substr(0, after_header) + chunk + bytes.substr(after_header);
    };
    // Text, palettes and profiles are passed over however long they are.
    const PngRead texted =
        read_png(with(png_chunk("tEXt", 1 << 20, std::string(1 << 20, 't'))), 8, 8);
    ASSERT_EQ(texted.error, "");
    EXPECT_TRUE(texted.image.pixels == picture.pixels);
    // 44 bytes that say a chunk of 2 GiB follows cost no more than any picture of 8 x 8.
    const long before = peak_kilobytes();
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "iCCP", "prVt"}) {
        SCOPED_TRACE(type);
        // The cut at 11 keeps the length, the type and three bytes of data; with the 33 bytes
        // before them that makes 44. 0x7FFFFFFF is the longest chunk the PNG format allows.
        const PngRead bomb = read_png(
            bytes.substr(0, after_header) + png_chunk(type, 0x7FFFFFFF, "AAAA").substr(0, 11), 8,
            8);
        EXPECT_NE(bomb.error, "");
        EXPECT_TRUE(bomb.image.pixels.empty());
    }
    // 64 MiB leaves room for ordinary reading but is far below the 2 GiB declared, so a reader
    // that allocated and filled the declared length would fail here.
    EXPECT_LT(peak_kilobytes() - before, 64 * 1024) << "kilobytes taken at the peak";
    // Image data beyond any picture of its size is refused before libpng sees it.
    EXPECT_EQ(read_png(with(png_chunk("IDAT", 1 << 20, std::string(1 << 20, 'x'))), 8, 8).error,
              "unreadable as PNG (more image data than a 8 x 8 picture holds)");
    // A damaged chunk's type is named within the one line, whatever its bytes are.
    EXPECT_EQ(read_png(with(png_chunk("\n\x01rZ", 1 << 30, "")), 8, 8).error,
              "unreadable as PNG (a \"\\n\\x01rZ\" chunk of 1073741824 bytes, more than a "
              "picture needs)");
}

}  // namespace
}  // namespace biosrt
