// Screenshot: the BMP header and row order, the colour of a pixel in every ColourMode, and
// the results of files that cannot be created or written.
#include "extras/screenshot.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace biosrt {
namespace {

namespace fs = std::filesystem;

using Bgr = std::array<uint8_t, 3>;

// Stream buffer iterators take each byte as it is, white space included. A file that cannot be
// opened gives an empty vector, which the size checks of the tests then catch.
std::vector<uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a little-endian number of up to four bytes, starting from its highest byte. The bytes 36h
// 7Ah 01h 00h give 17A36h = 96822.
uint32_t field(const std::vector<uint8_t>& bytes, std::size_t offset, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes[offset + i];
    }
    return value;
}

// Rows are stored from the bottom up, and 224 x 3 = 672 bytes is already a multiple of four, so no
// padding comes in. Column 100 of row 50 lies at 54 + 93 x 672 + 300 = 62850.
std::size_t pixel_offset(int column, int row) {
    return kBmpHeaderBytes + (kScreenHeight - 1 - row) * kBmpRowBytes + 3 * column;
}

// Takes picture coordinates and adds the margin, so (0, 0) is the first visible pixel.
void set_2bpp(FrameBuffer& frame, int column, int row, uint8_t value) {
    *frame.pixel_2bpp(FrameBuffer::kMargin + column, FrameBuffer::kMargin + row) = value;
}

void set_4bpp(FrameBuffer& frame, int column, int row, uint8_t colour, uint8_t flags) {
    uint8_t* pixel = frame.pixel_4bpp(FrameBuffer::kMargin + column, FrameBuffer::kMargin + row);
    pixel[0] = colour;
    pixel[1] = flags;
}

class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "screenshot_test.XXXXXX").string();
        // mkdtemp replaces the six X in place, so the pattern must be a writable string and `dir`
        // may be set only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = dir / "shot.bmp";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Takes the screenshot from the current state and frame and returns the file's bytes. It uses
    // EXPECT because a gtest ASSERT cannot stand in a function that returns a value.
    std::vector<uint8_t> shoot() {
        EXPECT_EQ(write_screenshot(path.c_str(), state, *frame), kFileDone);
        return read_file(path);
    }

    fs::path dir;
    fs::path path;
    DisplayState state;
    std::unique_ptr<FrameBuffer> frame = std::make_unique<FrameBuffer>();
};

TEST_F(ScreenshotTest, HeaderAsTabled) {
    const std::vector<uint8_t> file = shoot();
    ASSERT_EQ(file.size(), 96822u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    struct Field {
        std::size_t offset;
        int size;
        uint32_t value;
    };
    const Field fields[] = {
        {2, 4, 96822}, {6, 2, 0},     {8, 2, 0},     {10, 4, 54}, {14, 4, 40},
        {18, 4, 224},  {22, 4, 144},  {26, 2, 1},    {28, 2, 24}, {30, 4, 0},
        {34, 4, 0},    {38, 4, 2834}, {42, 4, 2834}, {46, 4, 0},  {50, 4, 0},
    };
    // The size is 54 header bytes plus 144 rows of 672. A positive height means that the bottom
    // row comes first, and the image size at offset 34 may be 0 because the pixels are not
    // compressed.
    for (const Field& f : fields) {
        EXPECT_EQ(field(file, f.offset, f.size), f.value) << "offset " << f.offset;
    }
}

TEST_F(ScreenshotTest, BottomRowFirstInBlueGreenRed) {
    state.colour_mode = 1;
    // Components are 6-bit, in the order red, green, blue. Each is multiplied by 4 and the order
    // reversed in the file, so 4, 8, 12 is expected as 48, 32, 16.
    state.rgb_2bpp[1] = {4, 8, 12, 0};
    state.rgb_2bpp[2] = {16, 20, 24, 0};
    state.rgb_2bpp[3] = {63, 63, 63, 0};
    // The bottom left pixel must be the first in the file and the top right one the last.
    set_2bpp(*frame, 0, 143, 1);
    set_2bpp(*frame, 223, 0, 2);
    // The margin around the picture is not part of it.
    *frame->pixel_2bpp(FrameBuffer::kMargin - 1, FrameBuffer::kMargin + 143) = 3;
    *frame->pixel_2bpp(FrameBuffer::kMargin + 224, FrameBuffer::kMargin) = 3;
    const std::vector<uint8_t> file = shoot();
    ASSERT_EQ(file.size(), kBmpFileBytes);
    EXPECT_EQ((Bgr{file[54], file[55], file[56]}), (Bgr{48, 32, 16}));
    EXPECT_EQ((Bgr{file[57], file[58], file[59]}), (Bgr{0, 0, 0}));
    EXPECT_EQ((Bgr{file[kBmpFileBytes - 3], file[kBmpFileBytes - 2], file[kBmpFileBytes - 1]}),
              (Bgr{96, 80, 64}));
    // The red byte of the pixel before the last. It is black, so the marked pixel takes up the
    // last three bytes alone.
    EXPECT_EQ(file[kBmpFileBytes - 4], 0);
}

// `setup` changes a fresh state and frame before the screenshot; `expected` is in file order, blue
// first.
struct ColourCase {
    const char* name;
    void (*setup)(DisplayState&, FrameBuffer&);
    Bgr expected;
};

constexpr int kColumn = 100;
constexpr int kRow = 50;

const ColourCase kColourCases[] = {
    {"mode0_palette_colour_through_shade_map",
     [](DisplayState&, FrameBuffer& f) { set_2bpp(f, kColumn, kRow, 0x05); },
     {19 << 2, 26 << 2, 20 << 2}},
    {"mode0_mask_and_layer2_bits_unused",
     [](DisplayState&, FrameBuffer& f) { set_2bpp(f, kColumn, kRow, 0xC5); },
     {19 << 2, 26 << 2, 20 << 2}},
    {"mode0_component_64_becomes_0",
     [](DisplayState& s, FrameBuffer& f) {
         // The multiplied component is cut to a byte: 64 gives 256 and so 0, 65 gives 4 and 63
         // gives 252.
         s.shade_rgb[4] = {64, 65, 63, 0};
         set_2bpp(f, kColumn, kRow, 0x05);
     },
     {252, 4, 0}},
    {"mode0_background_in_the_background_shade",
     [](DisplayState& s, FrameBuffer& f) {
         s.control = 0xFB00;  // bits 8-10 = 3: ShadeMap entry 3, level 6
         set_2bpp(f, kColumn, kRow, 0x50);
     },
     {15 << 2, 21 << 2, 16 << 2}},
    {"mode1_palette_1_colour_2_of_f80h",
     [](DisplayState& s, FrameBuffer& f) {
         s.colour_mode = 1;
         s.rgb_2bpp[6] = {60, 32, 0, 0};
         set_2bpp(f, kColumn, kRow, 0xC6);
     },
     {0, 128, 240}},
    {"mode1_background_value_is_a_palette_colour",
     [](DisplayState& s, FrameBuffer& f) {
         s.colour_mode = 1;
         s.control = 0x0700;
         // The low six bits of 50h are 10h, and in this mode they select that entry directly. The
         // control value set above must have no effect.
         s.rgb_2bpp[0x10] = {8, 4, 0, 0};
         set_2bpp(f, kColumn, kRow, 0x50);
     },
     {0, 16, 32}},
    {"mode2_colour_byte_selects_the_4bpp_colour",
     [](DisplayState& s, FrameBuffer& f) {
         s.colour_mode = 2;
         s.rgb_4bpp[0x9A] = {4, 8, 12, 0};
         set_4bpp(f, kColumn, kRow, 0x9A, 0xC0);
     },
     {48, 32, 16}},
    {"mode3_has_no_background_shade",
     [](DisplayState& s, FrameBuffer& f) {
         s.colour_mode = 3;
         s.rgb_4bpp[0x50] = {60, 0, 4, 0};
         set_4bpp(f, kColumn, kRow, 0x50, 0x00);
     },
     {16, 0, 240}},
    {"mode7_reads_the_4bpp_form_with_mode0_colours",
     [](DisplayState& s, FrameBuffer& f) {
         s.colour_mode = 7;
         // A decoy: were this entry used, the pixel would be nearly white instead of the mode 0
         // colour.
         s.rgb_4bpp[0x45] = {60, 60, 60, 0};
         set_4bpp(f, kColumn, kRow, 0x45, 0x00);
     },
     {19 << 2, 26 << 2, 20 << 2}},
    {"mode7_background_value",
     [](DisplayState& s, FrameBuffer& f) {
         s.colour_mode = 7;
         s.control = 0x0300;
         set_4bpp(f, kColumn, kRow, 0x50, 0x00);
     },
     {15 << 2, 21 << 2, 16 << 2}},
    {"mode7_fixed_colour",
     [](DisplayState& s, FrameBuffer& f) {
         s.colour_mode = 7;
         set_4bpp(f, kColumn, kRow, 0x05, 0x00);
     },
     {0, 224, 0}},
    {"mode7_index_the_upload_leaves_alone_is_black",
     [](DisplayState& s, FrameBuffer& f) {
         s.colour_mode = 7;
         // Another decoy, which must not replace the expected black.
         s.rgb_4bpp[0x90] = {60, 60, 60, 0};
         set_4bpp(f, kColumn, kRow, 0x90, 0x00);
     },
     {0, 0, 0}},
};

// Adds only the parameter interface, because ScreenshotTest already derives from ::testing::Test
// and TestWithParam would bring in a second copy of that base.
class ScreenshotColour : public ScreenshotTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ScreenshotColour, PixelShowsTheColourOfItsHostIndex) {
    GetParam().setup(state, *frame);
    const std::vector<uint8_t> file = shoot();
    ASSERT_EQ(file.size(), kBmpFileBytes);
    const std::size_t at = pixel_offset(kColumn, kRow);
    EXPECT_EQ((Bgr{file[at], file[at + 1], file[at + 2]}), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScreenshotColour, ::testing::ValuesIn(kColourCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenshotTest, ReplacesALongerFileOfTheSameName) {
    // The temporary stream is closed at the end of this statement, so the 200000 bytes are on file
    // before the screenshot. Without truncation, the part beyond 96822 bytes would survive.
    std::ofstream(path, std::ios::binary) << std::string(200000, 'x');
    shoot();
    shoot();
    EXPECT_EQ(fs::file_size(path), kBmpFileBytes);
}

// On Linux /dev/full opens normally but refuses every write for lack of space. With buffered
// output the error may appear only on flushing or closing, so those results count too.
TEST_F(ScreenshotTest, FullDiskIsAFailedTransfer) {
    EXPECT_EQ(write_screenshot("/dev/full", state, *frame), kFileTransferFailed);
}

// The parent directory is missing and must not be created on the way. A null name gives the same
// result as a file that cannot be opened.
TEST_F(ScreenshotTest, UncreatableFileWritesNothing) {
    const fs::path missing = dir / "missing" / "shot.bmp";
    EXPECT_EQ(write_screenshot(missing.c_str(), state, *frame), kFileNotOpened);
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_EQ(write_screenshot(nullptr, state, *frame), kFileNotOpened);
}

}  // namespace
}  // namespace biosrt
