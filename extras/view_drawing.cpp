// The state views' text and frames.
#include "extras/view_drawing.hpp"

#include "extras/debug_font.hpp"

namespace biosrt {
namespace {

// Draws text and frame outlines pixel by pixel through the image's plot, with one glyph width
// shared by drawing and measuring so that the two agree.
constexpr int kGlyphWidth = 6;

}  // namespace

void draw_view_text(RgbImage& image, int x, int y, std::string_view text, Rgb colour) {
    for (const char character : text) {
        const DebugGlyph& glyph = debug_glyph(static_cast<uint8_t>(character));
        for (int row = 0; row < kDebugGlyphRows; ++row) {
            for (int pixel = 0; pixel < kGlyphWidth; ++pixel) {
                // Bit 7 is the leftmost pixel; the mask runs from 80h down to 04h, so a row's two
                // low bits are not drawn.
                if ((glyph[row] & (0x80 >> pixel)) != 0) {
                    image.plot(x + pixel, y + row, colour);
                }
            }
        }
        x += kGlyphWidth;
    }
}

int view_text_width(std::string_view text) {
    // Two characters give 2 * 6 - 1 = 11; an empty text gives -1.
    return static_cast<int>(text.size()) * kGlyphWidth - 1;
}

void draw_view_frame(RgbImage& image, int left, int top, int width, int height, Rgb colour) {
    for (int i = 0; i < width; ++i) {
        image.plot(left + i, top, colour);
        image.plot(left + i, top + height - 1, colour);
    }
    for (int j = 0; j < height; ++j) {
        image.plot(left, top + j, colour);
        image.plot(left + width - 1, top + j, colour);
    }
}

}  // namespace biosrt
