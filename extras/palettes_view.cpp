// The palettes view: sections side by side, each a label over a grid of swatches.
#include "extras/palettes_view.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "extras/value_text.hpp"
#include "extras/view_drawing.hpp"
#include "render/colour_upload.hpp"

namespace biosrt {
namespace {

// Lays sections of swatches side by side from one table of shapes, and finds the swatch under a
// point by running the same layout backwards. Drawing and lookup share the section offsets and the
// function that reads a table entry, so the text for a point names the entry that was painted
// there. A change to the layout arithmetic on one side has to be made on the other too. Nothing is
// kept between calls: each one reads the input afresh.
constexpr int kSwatch = 10;
// One pixel more than a swatch, which leaves a background line between neighbours.
constexpr int kSwatchPitch = 11;
constexpr int kLabelHeight = 9;
constexpr int kSectionGap = 8;
constexpr int kPaletteMargin = 4;

enum class Section { shade_palettes, rgb_2bpp, rgb_4bpp, shade_map, shade_rgb, host };

// The columns and rows are the only bounds on the indices that swatch() receives, so they must not
// exceed the table behind the section.
struct SectionShape {
    Section section;
    std::string_view label;
    int columns;
    int rows;
};

// The order here is the order from left to right. No section may have more than 16 rows, as the
// view's height and the row numbers are fixed for 16.
constexpr std::array<SectionShape, 6> kSections = {{
    {Section::shade_palettes, "SHADE", 4, 16},
    {Section::rgb_2bpp, "2BPP", 4, 16},
    {Section::rgb_4bpp, "4BPP", 16, 16},
    {Section::shade_map, "MAP", 1, 8},
    {Section::shade_rgb, "RGB", 1, 16},
    {Section::host, "HOST", 16, 16},
}};

// The extra pixel is the one left of the first swatch: 4 columns take 4 * 11 + 1 = 45. A single
// column takes 12, so a wider label decides the width there.
int section_width(const SectionShape& shape) {
    return std::max(shape.columns * kSwatchPitch + 1, view_text_width(shape.label));
}

// The rows' numbers, 0 to F, stand left of the first section.
constexpr int kRowLabelWidth = 8;

// Adds up the widths and gaps of the sections before `index`, starting from 4 + 8 = 12. An index
// equal to the number of sections is allowed and gives the place after the last gap.
int section_left(std::size_t index) {
    int left = kPaletteMargin + kRowLabelWidth;
    for (std::size_t i = 0; i < index; ++i) {
        left += section_width(kSections[i]) + kSectionGap;
    }
    return left;
}

// 4 + 9 + 16 * 11 + 1 + 4 = 194 rows.
constexpr int kPalettesHeight =
    kPaletteMargin + kLabelHeight + 16 * kSwatchPitch + 1 + kPaletteMargin;

// Takes off the gap that section_left adds after the last section, then adds the right margin.
int palettes_width() {
    return section_left(kSections.size()) - kSectionGap + kPaletteMargin;
}

// One swatch: its colour, the number written in it (none: -1) and what it is.
struct Swatch {
    Rgb colour;
    int number = -1;
    std::string what;
};

Swatch swatch(const StateViewInput& input, Section section, int row, int column) {
    const DisplayState& d = input.display;
    switch (section) {
        case Section::shade_palettes: {
            // The low three bits choose the shade map entry and are the number shown; the text
            // gives the shade as stored.
            const uint8_t shade = d.shade_palettes[row][column];
            const RgbEntry& colour = colour_upload_detail::shade_colour(d, shade);
            return {view_rgb(colour), shade & 7,
                    formatted("shade palette %d colour %d: shade %d, level %d: ", row, column,
                              shade, d.shade_map[shade & 7]) +
                        rgb_text(colour)};
        }
        case Section::rgb_2bpp: {
            // Palettes lie one after another: row 3, column 2 is entry 3 * 4 + 2 = 14.
            const RgbEntry& colour = d.rgb_2bpp[row * 4 + column];
            return {view_rgb(colour), -1,
                    formatted("2bpp palette %d colour %d: ", row, column) +
                        palette_colour_text(colour)};
        }
        case Section::rgb_4bpp: {
            const RgbEntry& colour = d.rgb_4bpp[row * 16 + column];
            return {view_rgb(colour), -1,
                    formatted("4bpp palette %d colour %d: ", row, column) +
                        palette_colour_text(colour)};
        }
        case Section::shade_map: {
            // Colour and number use the low four bits, while the text gives the level as stored:
            // 0x12 shows 2 and reads level 18.
            const uint8_t level = d.shade_map[row];
            const RgbEntry& colour = d.shade_rgb[level & 15];
            return {view_rgb(colour), level & 15,
                    formatted("shade map entry %d: level %d: ", row, level) + rgb_text(colour)};
        }
        case Section::shade_rgb: {
            const RgbEntry& colour = d.shade_rgb[row];
            return {view_rgb(colour), row, formatted("shade level %d: ", row) + rgb_text(colour)};
        }
        case Section::host: {
            const int index = row * 16 + column;
            const HostColour& colour = input.host_colours[index];
            return {view_rgb(colour.red, colour.green, colour.blue), -1,
                    "host colour " + hex_text(index, 2) + ": " +
                        rgb_text(colour.red, colour.green, colour.blue)};
        }
    }
    // Reached only by a value that is none of the named sections.
    return {};
}

// The weights add up to 1000, so the brightness is compared without a division. A grey of 128
// gives exactly 128000 and still takes white; 129 takes black.
Rgb readable_on(Rgb colour) {
    const int light = colour.red * 299 + colour.green * 587 + colour.blue * 114;
    return light > 128 * 1000 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
}

}  // namespace

RgbImage draw_palettes(const StateViewInput& input) {
    RgbImage image(palettes_width(), kPalettesHeight, kViewBackground);
    for (int row = 0; row < 16; ++row) {
        draw_view_text(image, kPaletteMargin,
                       kPaletteMargin + kLabelHeight + 2 + row * kSwatchPitch, formatted("%X", row),
                       {170, 170, 170});
    }
    for (std::size_t i = 0; i < kSections.size(); ++i) {
        const SectionShape& shape = kSections[i];
        const int left = section_left(i);
        draw_view_text(image, left, kPaletteMargin, shape.label, {220, 220, 220});
        for (int row = 0; row < shape.rows; ++row) {
            for (int column = 0; column < shape.columns; ++column) {
                const Swatch s = swatch(input, shape.section, row, column);
                // The added 1 here and in y0 is what describe_palettes subtracts again.
                const int x0 = left + 1 + column * kSwatchPitch;
                const int y0 = kPaletteMargin + kLabelHeight + 1 + row * kSwatchPitch;
                for (int y = 0; y < kSwatch; ++y) {
                    for (int x = 0; x < kSwatch; ++x) {
                        image.plot(x0 + x, y0 + y, s.colour);
                    }
                }
                // Numbers are at most 15, so one hex digit is enough.
                if (s.number >= 0) {
                    draw_view_text(image, x0 + 2, y0 + 2, formatted("%X", s.number),
                                   readable_on(s.colour));
                }
            }
        }
    }
    return image;
}

std::string describe_palettes(const StateViewInput& input, int x, int y) {
    for (std::size_t i = 0; i < kSections.size(); ++i) {
        const SectionShape& shape = kSections[i];
        const int column = (x - section_left(i) - 1) / kSwatchPitch;
        const int row = (y - kPaletteMargin - kLabelHeight - 1) / kSwatchPitch;
        // The offsets are tested for their sign because division rounds towards zero: one pixel
        // left of a section, -1 / 11 is 0 and would pass for column 0.
        const int sx = x - section_left(i) - 1;
        const int sy = y - kPaletteMargin - kLabelHeight - 1;
        if (sx >= 0 && sy >= 0 && column < shape.columns && row < shape.rows) {
            return swatch(input, shape.section, row, column).what;
        }
    }
    return {};
}

}  // namespace biosrt
