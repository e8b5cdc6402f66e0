// The debug text overlay in its upright and turned forms.
#include "extras/debug_text.hpp"

#include "extras/debug_font.hpp"

namespace biosrt {
namespace {

constexpr int kCell = 6;

bool glyph_pixel(const DebugGlyph& glyph, int row, int pixel) {
    return (glyph[row] & (0x80 >> pixel)) != 0;
}

void put(HostScreen& screen, int x, int y, uint8_t colour) {
    screen[y * kHostWidth + x] = colour;
}

// Lines 0-3 above the layout-0 border, lines 4-7 below it.
void draw_upright(HostScreen& screen, int column, int line, const DebugGlyph& glyph,
                  uint8_t foreground, uint8_t background) {
    const int y0 = line < 4 ? kCell * line + 1 : kCell * (line - 4) + 177;
    const int x0 = kCell * column;
    for (int row = 0; row < kDebugGlyphRows; ++row) {
        // The last glyph row of line 7 would fall below the screen.
        if (y0 + row >= kHostHeight) {
            break;
        }
        for (int pixel = 0; pixel < kCell; ++pixel) {
            put(screen, x0 + pixel, y0 + row,
                glyph_pixel(glyph, row, pixel) ? foreground : background);
        }
    }
}

// A quarter turn counter-clockwise: glyph rows run left to right, a text runs upward.
// Lines 0-13 left of the layout-1 border, lines 14-27 right of it.
void draw_turned(HostScreen& screen, int column, int line, const DebugGlyph& glyph,
                 uint8_t foreground, uint8_t background) {
    const int x0 = line < 14 ? kCell * line + 1 : kCell * (line - 14) + 236;
    const int bottom = kCell * (32 - column) + 5;
    for (int row = 0; row < kDebugGlyphRows; ++row) {
        for (int pixel = 0; pixel < kCell; ++pixel) {
            put(screen, x0 + row, bottom - pixel,
                glyph_pixel(glyph, row, pixel) ? foreground : background);
        }
    }
}

}  // namespace

void debug_print(HostScreen& screen, uint16_t layout, uint16_t column, uint16_t line,
                 const char* text, uint8_t foreground, uint8_t background) {
    if (text == nullptr || layout > 1) {
        return;
    }
    const bool upright = layout == 0;
    const uint16_t columns = upright ? kUprightColumns : kTurnedColumns;
    const uint16_t lines = upright ? kUprightLines : kTurnedLines;
    // The limits are tested before each byte is read, so a text without its end is read no
    // further than the last column.
    for (int k = column, n = 0; k < columns && line < lines; ++k, ++n) {
        const auto code = static_cast<uint8_t>(text[n]);
        if (code == 0) {
            break;
        }
        const DebugGlyph& glyph = debug_glyph(code);
        if (upright) {
            draw_upright(screen, k, line, glyph, foreground, background);
        } else {
            draw_turned(screen, k, line, glyph, foreground, background);
        }
    }
}

}  // namespace biosrt
