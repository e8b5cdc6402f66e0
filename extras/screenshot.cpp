// The screenshot file: each picture pixel is stored in the colour its host colour index shows
// once the colour upload of the current ColourMode has run.
#include "extras/screenshot.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "render/colour_upload.hpp"
#include "render/screen_output.hpp"

namespace biosrt {
namespace {

static_assert(kBmpRowBytes % 4 == 0, "BMP rows need no padding");
static_assert(kBmpFileBytes == 96822);

constexpr std::array<uint8_t, kBmpHeaderBytes> kBmpHeader = {
    'B',  'M',               // signature
    0x36, 0x7A, 0x01, 0x00,  // file size, 96822
    0x00, 0x00, 0x00, 0x00,  // reserved
    0x36, 0x00, 0x00, 0x00,  // offset of the pixel data, 54
    0x28, 0x00, 0x00, 0x00,  // size of the information header, 40
    0xE0, 0x00, 0x00, 0x00,  // width, 224
    0x90, 0x00, 0x00, 0x00,  // height, 144: positive, rows bottom-up
    0x01, 0x00,              // colour planes
    0x18, 0x00,              // bits per pixel, 24
    0x00, 0x00, 0x00, 0x00,  // no compression
    0x00, 0x00, 0x00, 0x00,  // size of the pixel data, left 0
    0x12, 0x0B, 0x00, 0x00,  // horizontal pixels per metre, 2834
    0x12, 0x0B, 0x00, 0x00,  // vertical pixels per metre, 2834
    0x00, 0x00, 0x00, 0x00,  // no colour table
    0x00, 0x00, 0x00, 0x00,  // all colours important
};

using ScreenColours = std::array<RgbEntry, 256>;

// The colour of each host index as the colour upload loads it. Entries an upload of the mode
// leaves alone stay black.
// Chosen: the ColourMode-0 background shows in the background shade, as on screen.
ScreenColours screen_colours(const DisplayState& state) {
    ScreenColours colours{};
    for_each_uploaded_colour(
        state, [&colours](int index, const RgbEntry& colour) { colours[index] = colour; });
    return colours;
}

// The host index the screen output gives picture pixel (column, row).
// Chosen: ColourModes above 3 read the 4bpp form and show ColourMode-0 colours, as on screen.
uint8_t screen_index(const DisplayState& state, const FrameBuffer& frame, int column, int row) {
    const int x = FrameBuffer::kMargin + column;
    const int y = FrameBuffer::kMargin + row;
    if (state.uses_4bpp_form()) {
        return host_index<PixelForm::k4bpp>(*frame.pixel_4bpp(x, y));
    }
    return host_index<PixelForm::k2bpp>(*frame.pixel_2bpp(x, y));
}

uint8_t bmp_component(uint8_t six_bit) {
    return static_cast<uint8_t>(six_bit << 2);
}

void convert_picture_row(const DisplayState& state, const FrameBuffer& frame,
                         const ScreenColours& colours, int row,
                         std::array<uint8_t, kBmpRowBytes>& out) {
    for (int column = 0; column < kScreenWidth; ++column) {
        const RgbEntry& colour = colours[screen_index(state, frame, column, row)];
        out[3 * column] = bmp_component(colour.blue);
        out[3 * column + 1] = bmp_component(colour.green);
        out[3 * column + 2] = bmp_component(colour.red);
    }
}

}  // namespace

uint16_t write_screenshot(const char* path, const DisplayState& state, const FrameBuffer& frame) {
    std::vector<uint8_t> file(kBmpFileBytes);
    std::copy(kBmpHeader.begin(), kBmpHeader.end(), file.begin());
    const ScreenColours colours = screen_colours(state);
    std::array<uint8_t, kBmpRowBytes> row_bytes{};
    auto out = file.begin() + kBmpHeaderBytes;
    for (int row = kScreenHeight - 1; row >= 0; --row) {
        convert_picture_row(state, frame, colours, row, row_bytes);
        out = std::copy(row_bytes.begin(), row_bytes.end(), out);
    }
    return save_file(path, file.data(), file.size());
}

}  // namespace biosrt
