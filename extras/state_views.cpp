// The state views. Tile pixels go through the renderer's own row decoding, transparency rule
// and host colour index, and take the colours the colour upload gives those indexes, so a view
// shows a tile as the screen would.
#include "extras/state_views.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "extras/debug_font.hpp"
#include "extras/picture_view.hpp"
#include "render/colour_upload.hpp"
#include "render/frame_buffer.hpp"
#include "render/screen_output.hpp"
#include "render/tile_row.hpp"

namespace biosrt {
namespace {

// A cell of a screen map and the tile word of a sprite both keep the tile number in their low nine
// bits. The palette starts at bit 9: four bits in a cell, three in a sprite, whose bit 12 is the
// window side instead.
constexpr uint16_t kTileBits = 0x01FF;
constexpr uint16_t kHFlipBit = 0x4000;
constexpr uint16_t kVFlipBit = 0x8000;
constexpr uint16_t kCellBit13 = 0x2000;
constexpr uint16_t kSpritePriorityBit = 0x2000;
constexpr uint16_t kSpriteWindowSideBit = 0x1000;
// Both the number of columns drawn and the step to the next character, so only the top six bits of
// a glyph row are ever shown.
constexpr int kGlyphWidth = 6;

Rgb widen(uint8_t red, uint8_t green, uint8_t blue) {
    return {widen_intensity(red), widen_intensity(green), widen_intensity(blue)};
}

Rgb widen(const RgbEntry& entry) {
    return widen(entry.red, entry.green, entry.blue);
}

// Squares of 4 by 4 pixels, counted from the image's corner and not the tile's, so the pattern
// runs on unbroken from one tile to the next. At (4, 0) the sum is 1 and the square dark; at (4,
// 4) the two ones cancel and it is light.
Rgb checker(int x, int y) {
    return ((x >> 2) ^ (y >> 2)) & 1 ? kCheckerDark : kCheckerLight;
}

void draw_text(RgbImage& image, int x, int y, std::string_view text, Rgb colour) {
    for (const char character : text) {
        // The cast keeps characters above 127 from becoming negative indexes where char is signed.
        const DebugGlyph& glyph = debug_glyph(static_cast<uint8_t>(character));
        for (int row = 0; row < kDebugGlyphRows; ++row) {
            for (int pixel = 0; pixel < kGlyphWidth; ++pixel) {
                if ((glyph[row] & (0x80 >> pixel)) != 0) {
                    image.plot(x + pixel, y + row, colour);
                }
            }
        }
        x += kGlyphWidth;
    }
}

// The step of the last character less one column: "16" measures 2 * 6 - 1 = 11. An empty text
// would give -1.
int text_width(std::string_view text) {
    return static_cast<int>(text.size()) * kGlyphWidth - 1;
}

// The frame is one pixel thick and lies inside the given width and height, so one that is to
// surround something must be made two pixels larger each way.
void draw_frame(RgbImage& image, int left, int top, int width, int height, Rgb colour) {
    for (int i = 0; i < width; ++i) {
        image.plot(left + i, top, colour);
        image.plot(left + i, top + height - 1, colour);
    }
    for (int j = 0; j < height; ++j) {
        image.plot(left, top + j, colour);
        image.plot(left + width - 1, top + j, colour);
    }
}

// The values pass through C varargs, so their types must match the pattern after promotion:
// uint8_t and uint16_t arrive as int and suit %d and %X, while a std::string must not be passed.
// Text past 159 characters is cut off.
std::string format(const char* pattern, auto... values) {
    std::array<char, 160> text{};
    std::snprintf(text.data(), text.size(), pattern, values...);
    return text.data();
}

using PictureColours = std::array<Rgb, 256>;

// The colour each host index shows once the colour upload of the current ColourMode has run;
// the entries it leaves alone, which no picture pixel of the mode reaches, stay black.
PictureColours picture_colours(const DisplayState& display) {
    PictureColours colours{};
    for_each_uploaded_colour(
        display, [&colours](int index, const RgbEntry& colour) { colours[index] = widen(colour); });
    return colours;
}

// Tile pixels as a layer or a sprite draws them, in the pixel form of the current ColourMode.
class TilePainter {
  public:
    // The pixel form and the colours are taken once, here, while tile pixels are read from the
    // display at each call. A painter therefore has to be made anew when the mode or a colour
    // changes, and must not outlive its display.
    explicit TilePainter(const DisplayState& display)
        : display_(display),
          four_bpp_(display.uses_4bpp_form()),
          colours_(picture_colours(display)) {}

    // Whether colour number b is drawn with `palette` (0-15), and the colour it is drawn in.
    bool opaque(uint8_t b, unsigned palette) const {
        // The form is a template argument of the renderer's helpers but known here only at run
        // time, so both versions exist and the flag picks one.
        return four_bpp_ ? opaque_in<PixelForm::k4bpp>(b, palette)
                         : opaque_in<PixelForm::k2bpp>(b, palette);
    }
    // The reference points into the painter's own table and lasts as long as the painter does.
    const Rgb& colour(uint8_t b, unsigned palette) const {
        return four_bpp_ ? colour_in<PixelForm::k4bpp>(b, palette)
                         : colour_in<PixelForm::k2bpp>(b, palette);
    }

    // The 8 colour numbers of row y of a tile, in screen order.
    std::array<uint8_t, 8> row(unsigned tile, int y, bool hflip, bool vflip) const {
        // Masking the tile number here lets callers hand over a whole cell or sprite word with its
        // palette and flip bits still in it. Those bits act only through the separate arguments.
        std::array<uint8_t, 8> bytes{};
        store_word(bytes.data(),
                   tile_row(&display_.tiles[(tile & kTileBits) * kTilePixels], y, hflip, vflip));
        return bytes;
    }

    // The tile with its top-left pixel at (left, top), each pixel `scale` wide and high.
    void paint(RgbImage& image, int left, int top, int scale, unsigned tile, unsigned palette,
               bool hflip, bool vflip) const {
        // Each tile pixel becomes a square: with left 10 and scale 3, pixel 2 of a row fills
        // columns 16 to 18. A transparent pixel shows the checker, worked out for each image pixel
        // so that its squares keep their size at every scale.
        for (int ty = 0; ty < 8; ++ty) {
            const std::array<uint8_t, 8> colours = row(tile, ty, hflip, vflip);
            for (int tx = 0; tx < 8; ++tx) {
                const bool drawn = opaque(colours[tx], palette);
                const Rgb shown = colour(colours[tx], palette);
                // Every view places its tiles wholly inside itself.
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        const int x = left + tx * scale + dx;
                        const int y = top + ty * scale + dy;
                        image.at(x, y) = drawn ? shown : checker(x, y);
                    }
                }
            }
        }
    }

  private:
    template <PixelForm Form>
    static bool opaque_in(uint8_t b, unsigned palette) {
        using Layout = PixelLayout<Form>;
        // A pixel is transparent when its colour bits are all zero, unless the palette is one that
        // draws colour 0. Bits outside kColourBits don't make it opaque.
        return Layout::draws_colour0(palette) || (b & Layout::kColourBits) != 0;
    }
    template <PixelForm Form>
    const Rgb& colour_in(uint8_t b, unsigned palette) const {
        using Layout = PixelLayout<Form>;
        // The shift binds tighter than the OR, so the palette goes in above the colour number
        // before the renderer's host_index sees the byte. The table was filled by the upload under
        // the same indexes.
        return colours_[host_index<Form>(
            static_cast<uint8_t>(b | palette << Layout::kPaletteShift))];
    }

    // Held by reference, not copied.
    const DisplayState& display_;
    bool four_bpp_;
    PictureColours colours_;
};

// Where a point of the tile sheet lies: a tile and a pixel of it, or nothing on a gap.
struct SheetPoint {
    int tile = 0;
    int px = 0;
    int py = 0;
};

// The inverse of the placing in draw_tile_sheet; the two must change together. It counts in sheet
// units of kSheetScale pixels, where a tile takes eight units and the unit after them is the gap.
std::optional<SheetPoint> sheet_point(int x, int y) {
    if (x < kSheetLeft || y < kSheetTop) {
        return std::nullopt;
    }
    // The 1 taken off is the gap unit before the first tile. A point in that gap comes out as -1
    // and is refused below.
    const int sx = (x - kSheetLeft) / kSheetScale - 1;
    const int sy = (y - kSheetTop) / kSheetScale - 1;
    // Units 0 to 7 of each pitch are tile pixels, which go back to the caller as px and py; unit 8
    // is the gap.
    if (sx < 0 || sy < 0 || sx % kSheetPitch == 8 || sy % kSheetPitch == 8) {
        return std::nullopt;
    }
    const int column = sx / kSheetPitch;
    const int row = sy / kSheetPitch;
    if (column >= kSheetColumns || row >= kSheetRows) {
        return std::nullopt;
    }
    return SheetPoint{row * kSheetColumns + column, sx % kSheetPitch, sy % kSheetPitch};
}

// The running scroll of each screen line of a layer, line overrides applied, low 8 bits.
struct LinePosition {
    int x = 0;
    int y = 0;
};
using LinePositions = std::array<LinePosition, kScreenHeight>;

LinePositions line_positions(const DisplayState& display, int layer) {
    uint16_t x = display.scroll[layer].x;
    uint16_t y = display.scroll[layer].y;
    LinePositions lines{};
    for (int line = 0; line < kScreenHeight; ++line) {
        const LineOverride& entry = display.line_overrides[line];
        if (entry.active != 0) {
            // One entry serves both layers, so an active entry may leave this layer alone. The
            // marker is compared at all 16 bits, before any masking, so a value that shares only
            // its low byte still counts as a new position.
            const uint16_t new_y = layer == 0 ? entry.layer1_y : entry.layer2_y;
            const uint16_t new_x = layer == 0 ? entry.layer1_x : entry.layer2_x;
            y = new_y != kOverrideUnchanged ? new_y : y;
            x = new_x != kOverrideUnchanged ? new_x : x;
        }
        lines[line] = {x & 0xFF, y & 0xFF};
        // Stepped after the line is stored, so an override's y is the row of its own line and the
        // count goes on from there.
        y = static_cast<uint16_t>(y + 1);
    }
    return lines;
}

// What an outline leaves where it passes: its colour, or, to take it off again, the pixel of
// the map as it is without outlines.
struct Pen {
    // The colour is still used with `under` set, for a point that image doesn't contain. The pen
    // only points at the image, which must outlive it.
    Rgb colour;
    const RgbImage* under = nullptr;
};

// The plane repeats every 256 pixels, so an outline that leaves on one side comes back on the
// other: x 300 lands on 44. Drawing and taking off both come through here and so touch the same
// pixels.
void plot_wrapped(RgbImage& image, int x, int y, const Pen& pen) {
    x &= 0xFF;
    y &= 0xFF;
    image.plot(x, y, pen.under != nullptr && pen.under->contains(x, y) ? pen.under->at(x, y)
                                                                       : pen.colour);
}

// The full screen width of one line, which makes the top or bottom edge of an outline.
void draw_span(RgbImage& image, const LinePosition& line, const Pen& colour) {
    for (int i = 0; i < kScreenWidth; ++i) {
        plot_wrapped(image, line.x + i, line.y, colour);
    }
}

// Each run of lines that continue one another is outlined as one piece.
void draw_line_outline(RgbImage& image, const LinePositions& lines, const Pen& colour) {
    const auto continues = [&lines](int line) {
        return lines[line].x == lines[line - 1].x &&
               lines[line].y == ((lines[line - 1].y + 1) & 0xFF);
    };
    for (int line = 0; line < kScreenHeight; ++line) {
        plot_wrapped(image, lines[line].x, lines[line].y, colour);
        plot_wrapped(image, lines[line].x + kScreenWidth - 1, lines[line].y, colour);
        // The test for the first line must come first, as must the one for the last line below:
        // they keep `continues` from reading outside the array.
        if (line == 0 || !continues(line)) {
            draw_span(image, lines[line], colour);
        }
        if (line == kScreenHeight - 1 || !continues(line + 1)) {
            draw_span(image, lines[line], colour);
        }
    }
}

// The palettes view: sections side by side, each a label over a grid of swatches.
constexpr int kSwatch = 10;
// A swatch of 10 pixels and one pixel of background after it.
constexpr int kSwatchPitch = 11;
constexpr int kLabelHeight = 9;
constexpr int kSectionGap = 8;
constexpr int kPaletteMargin = 4;

// A new section needs both a shape in kSections and a case in swatch; without the case its
// swatches come out empty.
enum class Section { shade_palettes, rgb_2bpp, rgb_4bpp, shade_map, shade_rgb, host };

struct SectionShape {
    Section section;
    std::string_view label;
    int columns;
    int rows;
};

// From left to right as drawn. Columns and rows become indexes into the state's tables in swatch,
// so they must not exceed those tables, and the view's height has room for 16 rows at most.
constexpr std::array<SectionShape, 6> kSections = {{
    {Section::shade_palettes, "SHADE", 4, 16},
    {Section::rgb_2bpp, "2BPP", 4, 16},
    {Section::rgb_4bpp, "4BPP", 16, 16},
    {Section::shade_map, "MAP", 1, 8},
    {Section::shade_rgb, "RGB", 1, 16},
    {Section::host, "HOST", 16, 16},
}};

// The wider of grid and label, so that labels don't run into each other. MAP has one column, 1 *
// 11 + 1 = 12 pixels, but its label needs 17; SHADE takes 4 * 11 + 1 = 45 for its grid.
int section_width(const SectionShape& shape) {
    return std::max(shape.columns * kSwatchPitch + 1, text_width(shape.label));
}

// The rows' numbers, 0 to F, stand left of the first section.
constexpr int kRowLabelWidth = 8;

// The first section starts at 4 + 8 = 12, the second at 12 + 45 + 8 = 65. The number of sections
// is a valid index too and gives the place after the last gap, which palettes_width builds on.
int section_left(std::size_t index) {
    int left = kPaletteMargin + kRowLabelWidth;
    for (std::size_t i = 0; i < index; ++i) {
        left += section_width(kSections[i]) + kSectionGap;
    }
    return left;
}

// 4 + 9 + 176 + 1 + 4 = 194 pixels, enough for a section of 16 rows; shorter ones leave background
// below.
constexpr int kPalettesHeight =
    kPaletteMargin + kLabelHeight + 16 * kSwatchPitch + 1 + kPaletteMargin;

int palettes_width() {
    // Swaps the gap after the last section for the margin.
    return section_left(kSections.size()) - kSectionGap + kPaletteMargin;
}

// One swatch: its colour, the number written in it (none: -1) and what it is.
struct Swatch {
    Rgb colour;
    int number = -1;
    std::string what;
};

// The numbers are those the entry holds, not the widened ones the swatch is painted with.
std::string rgb_text(const RgbEntry& entry) {
    return format("red %d green %d blue %d", entry.red, entry.green, entry.blue);
}

// Gives draw_palettes its colour and describe_state_view its text, so that what is said of a
// swatch comes from the same lookup as what is shown. Row and column must lie within the section's
// shape, as nothing here checks them.
Swatch swatch(const StateViewInput& input, Section section, int row, int column) {
    const DisplayState& d = input.display;
    switch (section) {
        case Section::shade_palettes: {
            // Only the low three bits of a shade select an entry of the shade map, and they are
            // the number written in the swatch. The text gives the whole stored value.
            const uint8_t shade = d.shade_palettes[row][column];
            const RgbEntry& colour = colour_upload_detail::shade_colour(d, shade);
            return {widen(colour), shade & 7,
                    format("shade palette %d colour %d: shade %d, level %d, ", row, column, shade,
                           d.shade_map[shade & 7]) +
                        rgb_text(colour)};
        }
        case Section::rgb_2bpp: {
            // The palettes lie one after another: palette 3 colour 2 is entry 3 * 4 + 2 = 14 here,
            // and 3 * 16 + 2 = 50 in the 4bpp table.
            const RgbEntry& colour = d.rgb_2bpp[row * 4 + column];
            return {widen(colour), -1,
                    format("2bpp palette %d colour %d: ", row, column) + rgb_text(colour)};
        }
        case Section::rgb_4bpp: {
            const RgbEntry& colour = d.rgb_4bpp[row * 16 + column];
            return {widen(colour), -1,
                    format("4bpp palette %d colour %d: ", row, column) + rgb_text(colour)};
        }
        case Section::shade_map: {
            const uint8_t level = d.shade_map[row];
            // The mask keeps the index within the 16 levels; the text shows the level as stored.
            const RgbEntry& colour = d.shade_rgb[level & 15];
            return {widen(colour), level & 15,
                    format("shade map entry %d: level %d, ", row, level) + rgb_text(colour)};
        }
        case Section::shade_rgb: {
            const RgbEntry& colour = d.shade_rgb[row];
            return {widen(colour), row, format("shade level %d: ", row) + rgb_text(colour)};
        }
        case Section::host: {
            const int index = row * 16 + column;
            // Taken from the host colours in the input and not worked out from the display state,
            // unlike the other sections.
            const HostColour& colour = input.host_colours[index];
            return {widen(colour.red, colour.green, colour.blue), -1,
                    format("host colour 0x%02X: ", index) +
                        rgb_text({colour.red, colour.green, colour.blue, 0})};
        }
    }
    return {};
}

// The weights add up to 1000, so the sum is compared with 128 times 1000 and needs no division.
// Pure green gives 255 * 587 = 149685 and takes black text; pure red gives 76245 and takes white.
Rgb readable_on(Rgb colour) {
    const int light = colour.red * 299 + colour.green * 587 + colour.blue * 114;
    return light > 128 * 1000 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
}

// A tile word of 0x6A05 reads as tile 5, palette 8 + 5 = 13, in front of layer 2, inside the
// window, H flip. The position word holds x in its low byte and y in its high byte.
std::string sprite_text(const DisplayState& d, int n) {
    const SpriteEntry& sprite = d.sprites[n];
    // The same range as in in_sprite_range, which decides the frame in the sprite table; text and
    // frame agree only while both tests stay alike.
    const int end = std::min(d.sprite_first + d.sprite_count, kSpriteCount);
    const bool in_range = n >= d.sprite_first && n < end;
    std::string text =
        format("sprite %d: tile %d, palette %d, x %d, y %d, %s", n, sprite.tile & kTileBits,
               8 + ((sprite.tile >> 9) & 7), sprite.position & 0xFF, sprite.position >> 8,
               (sprite.tile & kSpritePriorityBit) != 0 ? "in front of layer 2" : "behind layer 2");
    text +=
        (sprite.tile & kSpriteWindowSideBit) != 0 ? ", outside the window" : ", inside the window";
    text += (sprite.tile & kHFlipBit) != 0 ? ", H flip" : "";
    text += (sprite.tile & kVFlipBit) != 0 ? ", V flip" : "";
    text += in_range ? "; in the range" : "; not in the range";
    return text;
}

}  // namespace

// Tiles are shown unflipped, as they are stored, which lets describe_state_view read a pixel
// straight from tile memory.
RgbImage draw_tile_sheet(const StateViewInput& input) {
    RgbImage image(kSheetWidth, kSheetHeight, kViewBackground);
    const TilePainter painter(input.display);
    const std::array<uint8_t, kTileCount> palettes = sheet_palettes(input);
    for (int tile = 0; tile < kTileCount; ++tile) {
        // The 1 leaves a gap unit before the first column. sheet_point undoes this sum and the one
        // for the top.
        const int left = kSheetLeft + (1 + kSheetPitch * (tile % kSheetColumns)) * kSheetScale;
        const int top = kSheetTop + (1 + kSheetPitch * (tile / kSheetColumns)) * kSheetScale;
        painter.paint(image, left, top, kSheetScale, tile, palettes[tile], false, false);
    }
    constexpr Rgb kNumbers = {170, 170, 170};
    constexpr int kTileWidth = 8 * kSheetScale;
    for (int column = 0; column < kSheetColumns; ++column) {
        const std::string number = std::to_string(column);
        const int left = kSheetLeft + (1 + kSheetPitch * column) * kSheetScale;
        draw_text(image, left + (kTileWidth - text_width(number)) / 2, 1, number, kNumbers);
    }
    for (int row = 0; row < kSheetRows; ++row) {
        const std::string number = std::to_string(row * kSheetColumns);
        const int top = kSheetTop + (1 + kSheetPitch * row) * kSheetScale;
        draw_text(image, kSheetLeft - 2 - text_width(number), top + 4, number, kNumbers);
    }
    return image;
}

// One palette for each tile. A fixed choice is cut to 0-15 and fills the whole sheet; otherwise a
// tile takes the palette of its first use, and one that nothing uses keeps palette 0.
std::array<uint8_t, kTileCount> sheet_palettes(const StateViewInput& input) {
    std::array<uint8_t, kTileCount> palettes{};
    if (input.sheet_palette != kAutoSheetPalette) {
        palettes.fill(static_cast<uint8_t>(input.sheet_palette & 15));
        return palettes;
    }
    // The first use of each tile: layer 1's cells, then layer 2's, then the sprites'.
    std::array<bool, kTileCount> found{};
    // Later uses change nothing: a tile with palette 3 in layer 1 and palette 9 in a sprite is
    // shown in palette 3.
    const auto use = [&](uint16_t word, int palette) {
        const int tile = word & kTileBits;
        if (!found[tile]) {
            found[tile] = true;
            palettes[tile] = static_cast<uint8_t>(palette);
        }
    };
    for (const ScreenMap& map : input.display.maps) {
        for (const uint16_t cell : map) {
            use(cell, (cell >> 9) & 15);
        }
    }
    // The whole sprite list counts here, whether or not a sprite is in the range. Sprites have
    // only palettes 8 to 15.
    for (const SpriteEntry& sprite : input.display.sprites) {
        use(sprite.tile, 8 + ((sprite.tile >> 9) & 7));
    }
    return palettes;
}

namespace {

// The map without outlines. StateViewSet keeps this picture so that it can take outlines off by
// copying pixels back from it. The whole cell word goes in as the tile, which the painter masks.
RgbImage draw_map_tiles(const DisplayState& display, int layer) {
    RgbImage image(kLayerSize, kLayerSize);
    const TilePainter painter(display);
    const ScreenMap& map = display.maps[layer];
    for (int cell = 0; cell < kMapCells; ++cell) {
        const uint16_t value = map[cell];
        painter.paint(image, 8 * (cell % kMapColumns), 8 * (cell / kMapColumns), 1, value,
                      (value >> 9) & 15, (value & kHFlipBit) != 0, (value & kVFlipBit) != 0);
    }
    return image;
}

// Layer 2's window where ControlWord bits 4-5 mask by it: its edges on each line it spans, at
// the plane position that line shows.
void draw_layer2_window(const DisplayState& display, RgbImage& image, const Pen& pen) {
    if ((display.control & CONTROL_LAYER2_WINDOW_MASK) < CONTROL_LAYER2_INSIDE_WINDOW) {
        return;
    }
    const ScreenWindow& w = display.layer2_window;
    // Each lower edge is limited first so that clamp gets bounds in the right order. A window
    // whose right lies before its left ends up with both equal, and the test below drops it.
    const int left = std::min<int>(w.left, kScreenWidth);
    const int right = std::clamp<int>(w.right, left, kScreenWidth);
    const int top = std::min<int>(w.top, kScreenHeight);
    const int bottom = std::clamp<int>(w.bottom, top, kScreenHeight);
    if (left == right || top == bottom) {
        return;
    }
    // The window is given in screen positions but drawn on the plane, so each of its lines moves
    // with layer 2's scroll and overrides, and the outline can break apart where they jump.
    const LinePositions lines = line_positions(display, 1);
    for (int line = top; line < bottom; ++line) {
        const LinePosition& at = lines[line];
        plot_wrapped(image, at.x + left, at.y, pen);
        // Right and bottom are exclusive, so the last column inside is right - 1.
        plot_wrapped(image, at.x + right - 1, at.y, pen);
        if (line == top || line == bottom - 1) {
            for (int x = left; x < right; ++x) {
                plot_wrapped(image, at.x + x, at.y, pen);
            }
        }
    }
}

// The outlines of the display's scroll, line overrides and layer-2 window; with `under`, the
// map without outlines, they are taken off instead where they were drawn.
void draw_map_outlines(const DisplayState& display, int layer, RgbImage& image,
                       const RgbImage* under = nullptr) {
    // The later outlines cover the earlier ones where they cross. To take outlines off, pass the
    // display they were drawn from: any other puts the pixels back in the wrong places.
    const ScrollPosition& scroll = display.scroll[layer];
    LinePositions plain{};
    for (int line = 0; line < kScreenHeight; ++line) {
        plain[line] = {scroll.x & 0xFF, (scroll.y + line) & 0xFF};
    }
    draw_line_outline(image, plain, {kScrollOutline, under});
    const LinePositions moved = line_positions(display, layer);
    const auto same = [](const LinePosition& a, const LinePosition& b) {
        return a.x == b.x && a.y == b.y;
    };
    // With no override that moves a line, both outlines would be the same, and the second would
    // hide the scroll outline.
    if (!std::equal(plain.begin(), plain.end(), moved.begin(), same)) {
        draw_line_outline(image, moved, {kOverrideOutline, under});
    }
    if (layer == 1) {
        draw_layer2_window(display, image, {kLayer2WindowOutline, under});
    }
}

bool in_sprite_range(const DisplayState& d, int n) {
    return n >= d.sprite_first && n < std::min(d.sprite_first + d.sprite_count, kSpriteCount);
}

// Sprite n's cell of the sprite table, drawn afresh: its tile with its palette and flips, a
// frame while it is in the range, its number. Nothing of it reaches past the cell.
void draw_sprite_cell(RgbImage& image, const DisplayState& d, const TilePainter& painter, int n) {
    // The background goes down first because the cell may be drawn over an earlier one: without
    // it, the frame of a sprite that has left the range and the old number's pixels would remain.
    const int left = kSpriteCellWidth * (n % kSpriteColumns);
    const int top = kSpriteCellHeight * (n / kSpriteColumns);
    for (int y = 0; y < kSpriteCellHeight; ++y) {
        for (int x = 0; x < kSpriteCellWidth; ++x) {
            image.plot(left + x, top + y, kViewBackground);
        }
    }
    const uint16_t word = d.sprites[n].tile;
    painter.paint(image, left + 2, top + 2, kSpriteTileScale, word, 8 + ((word >> 9) & 7),
                  (word & kHFlipBit) != 0, (word & kVFlipBit) != 0);
    const bool in_range = in_sprite_range(d, n);
    if (in_range) {
        // The tile starts two pixels into the cell and the frame one, so the frame surrounds the
        // tile without covering it.
        draw_frame(image, left + 1, top + 1, 8 * kSpriteTileScale + 2, 8 * kSpriteTileScale + 2,
                   kRangeFrame);
    }
    const std::string number = std::to_string(n);
    draw_text(image, left + (kSpriteCellWidth - text_width(number)) / 2, top + 21, number,
              in_range ? Rgb{255, 255, 255} : Rgb{130, 130, 130});
}

}  // namespace

// Layer 0 is the view called layer1 and layer 1 the one called layer2. The index goes unchecked
// into the maps.
RgbImage draw_layer_map(const StateViewInput& input, int layer) {
    RgbImage image = draw_map_tiles(input.display, layer);
    draw_map_outlines(input.display, layer, image);
    return image;
}

RgbImage draw_sprite_table(const StateViewInput& input) {
    RgbImage image(kSpriteTableWidth, kSpriteTableHeight, kViewBackground);
    // One painter serves the whole table, so the colour table is worked out once and not for each
    // sprite.
    const TilePainter painter(input.display);
    for (int n = 0; n < kSpriteCount; ++n) {
        draw_sprite_cell(image, input.display, painter, n);
    }
    return image;
}

RgbImage draw_palettes(const StateViewInput& input) {
    RgbImage image(palettes_width(), kPalettesHeight, kViewBackground);
    for (int row = 0; row < 16; ++row) {
        draw_text(image, kPaletteMargin, kPaletteMargin + kLabelHeight + 2 + row * kSwatchPitch,
                  format("%X", row), {170, 170, 170});
    }
    for (std::size_t i = 0; i < kSections.size(); ++i) {
        const SectionShape& shape = kSections[i];
        const int left = section_left(i);
        draw_text(image, left, kPaletteMargin, shape.label, {220, 220, 220});
        for (int row = 0; row < shape.rows; ++row) {
            for (int column = 0; column < shape.columns; ++column) {
                const Swatch s = swatch(input, shape.section, row, column);
                // describe_state_view turns these two sums round to find the swatch under a point;
                // they must change together.
                const int x0 = left + 1 + column * kSwatchPitch;
                const int y0 = kPaletteMargin + kLabelHeight + 1 + row * kSwatchPitch;
                for (int y = 0; y < kSwatch; ++y) {
                    for (int x = 0; x < kSwatch; ++x) {
                        image.plot(x0 + x, y0 + y, s.colour);
                    }
                }
                if (s.number >= 0) {
                    // The numbers are shades of 0 to 7 or levels of 0 to 15, so a single hex digit
                    // is enough and fits the swatch.
                    draw_text(image, x0 + 2, y0 + 2, format("%X", s.number), readable_on(s.colour));
                }
            }
        }
    }
    return image;
}

// draw_text is local to this file's unnamed namespace; this passes it on to callers outside.
void draw_view_text(RgbImage& image, int x, int y, std::string_view text, Rgb colour) {
    draw_text(image, x, y, text, colour);
}

// Draws one view from nothing and keeps no state, where StateViewSet::update redraws only what has
// changed.
RgbImage draw_state_view(const StateViewInput& input, StateView view) {
    switch (view) {
        case StateView::tiles:
            return draw_tile_sheet(input);
        case StateView::layer1:
            return draw_layer_map(input, 0);
        case StateView::layer2:
            return draw_layer_map(input, 1);
        case StateView::sprites:
            return draw_sprite_table(input);
        case StateView::palettes:
            return draw_palettes(input);
        case StateView::picture:
            return draw_picture_view(input.display, input.host_colours, input.toggles);
    }
    return {};
}

// Compares the input with the copy kept from the last call, redraws the views that differ and
// returns a flag for each view it touched. The first call draws all of them, as drawn_ is still
// false.
StateViewChanges StateViewSet::update(const StateViewInput& input) {
    const DisplayState& d = input.display;
    const PictureColours colours = picture_colours(d);
    // A change that affects tile pixels everywhere: another colour at some host index, or the
    // other pixel form, in which the same tile bytes mean other colours.
    const bool all =
        !drawn_ || colours != seen_colours_ || d.uses_4bpp_form() != seen_.uses_4bpp_form();
    const bool tiles = all || d.tiles != seen_.tiles;
    StateViewChanges changed{};
    // Flag and picture are handed out together, so drawing through this can't leave a changed view
    // unreported. Call it only when about to draw.
    const auto view = [this, &changed](StateView v) -> RgbImage& {
        changed[static_cast<int>(v)] = true;
        return images_[static_cast<int>(v)];
    };
    if (tiles || input.sheet_palette != seen_sheet_palette_) {
        view(StateView::tiles) = draw_tile_sheet(input);
    }
    for (int layer = 0; layer < 2; ++layer) {
        // New cells or tile pixels make the kept map without outlines stale, so it is rebuilt
        // before anything is copied from it.
        const bool cells = tiles || d.maps[layer] != seen_.maps[layer];
        if (cells) {
            layer_tiles_[layer] = draw_map_tiles(d, layer);
        }
        // The window is outlined on layer 2 alone, and of the control word only its mask bits
        // decide whether it appears.
        const bool window = layer == 1 && (d.layer2_window != seen_.layer2_window ||
                                           (d.control & CONTROL_LAYER2_WINDOW_MASK) !=
                                               (seen_.control & CONTROL_LAYER2_WINDOW_MASK));
        if (cells || window || d.scroll[layer] != seen_.scroll[layer] ||
            d.line_overrides != seen_.line_overrides) {
            RgbImage& image = view(layer == 0 ? StateView::layer1 : StateView::layer2);
            // With new cells, the fresh map replaces the picture and the old outlines go with it.
            // Otherwise they are taken off by drawing them again from seen_, which must therefore
            // still hold the previous state.
            if (cells) {
                image = layer_tiles_[layer];
            } else {
                // Only the old outlines go: a scroll moves a few lines of pixels, not the map.
                draw_map_outlines(seen_, layer, image, &layer_tiles_[layer]);
            }
            draw_map_outlines(d, layer, image);
        }
    }
    if (tiles) {
        view(StateView::sprites) = draw_sprite_table(input);
    } else {
        // A cell shows its sprite's tile word and whether it is in the range, not where the
        // sprite is: a sprite that moved leaves the table as it is, and a change redraws only
        // the cells it touches.
        std::optional<TilePainter> painter;
        for (int n = 0; n < kSpriteCount; ++n) {
            if (d.sprites[n].tile != seen_.sprites[n].tile ||
                in_sprite_range(d, n) != in_sprite_range(seen_, n)) {
                // Building a painter works out all 256 colours, so it waits for the first cell
                // that needs one. If no cell does, the view is neither drawn nor flagged.
                if (!painter) {
                    painter.emplace(d);
                }
                draw_sprite_cell(view(StateView::sprites), d, *painter, n);
            }
        }
    }
    // The tables are compared one by one because this view shows them for every mode, while the
    // colours compared above are only those the current mode uploads.
    if (all || d.shade_palettes != seen_.shade_palettes || d.shade_map != seen_.shade_map ||
        d.shade_rgb != seen_.shade_rgb || d.rgb_2bpp != seen_.rgb_2bpp ||
        d.rgb_4bpp != seen_.rgb_4bpp || input.host_colours != seen_host_colours_) {
        view(StateView::palettes) = draw_palettes(input);
    }
    // The composition follows every part of the state.
    if (all || d != seen_ || input.host_colours != seen_host_colours_ ||
        input.toggles != seen_toggles_) {
        // Drawn into the existing picture, with the set's own canvas to work on.
        draw_picture_view(d, input.host_colours, input.toggles, *picture_canvas_,
                          view(StateView::picture));
    }
    // Remembered only now, as the tests above and the removal of old outlines need the previous
    // values. An input that a new test compares must be stored here as well.
    drawn_ = true;
    seen_toggles_ = input.toggles;
    seen_ = d;
    seen_host_colours_ = input.host_colours;
    seen_sheet_palette_ = input.sheet_palette;
    seen_colours_ = colours;
    return changed;
}

std::string describe_state_view(const StateViewInput& input, StateView view, int x, int y) {
    const DisplayState& d = input.display;
    // Division rounds toward zero, so without this x = -3 would give -3 / 8 = 0 and pass for the
    // first cell of a layer.
    if (x < 0 || y < 0) {
        return {};
    }
    switch (view) {
        case StateView::tiles: {
            const std::optional<SheetPoint> point = sheet_point(x, y);
            if (!point) {
                return {};
            }
            // Tile pixels are stored row by row: pixel 3,4 is entry 4 * 8 + 3 = 35 of its tile.
            const int colour = d.tiles[point->tile * kTilePixels + point->py * 8 + point->px];
            return format("tile %d (0x%03X): pixel %d,%d colour %d", point->tile, point->tile,
                          point->px, point->py, colour);
        }
        case StateView::layer1:
        case StateView::layer2: {
            if (x >= kLayerSize || y >= kLayerSize) {
                return {};
            }
            const int layer = view == StateView::layer1 ? 0 : 1;
            // Point 20,9 lies in column 2, row 1 of the map and is pixel 4,1 of that cell.
            const uint16_t cell = d.maps[layer][(y / 8) * kMapColumns + x / 8];
            const TilePainter painter(d);
            // Read through the painter so that the flips are applied: the number is that of the
            // pixel seen at this point, not of the same place in the stored tile.
            const int colour =
                painter.row(cell, y & 7, (cell & kHFlipBit) != 0, (cell & kVFlipBit) != 0)[x & 7];
            std::string text =
                format("layer %d cell %d,%d = 0x%04X: tile %d, palette %d", layer + 1, x / 8, y / 8,
                       cell, cell & kTileBits, (cell >> 9) & 15);
            text += (cell & kHFlipBit) != 0 ? ", H flip" : "";
            text += (cell & kVFlipBit) != 0 ? ", V flip" : "";
            text += (cell & kCellBit13) != 0 ? ", bit 13" : "";
            // Here the pixel is the position on the whole plane, not within the tile as in the
            // tile sheet's text.
            return text + format("; pixel %d,%d colour %d", x, y, colour);
        }
        case StateView::sprites: {
            if (x >= kSpriteTableWidth || y >= kSpriteTableHeight) {
                return {};
            }
            // Cells are numbered along the rows, as draw_sprite_cell places them, and margins and
            // number belong to their sprite.
            return sprite_text(d, (y / kSpriteCellHeight) * kSpriteColumns + x / kSpriteCellWidth);
        }
        case StateView::palettes:
            for (std::size_t i = 0; i < kSections.size(); ++i) {
                const SectionShape& shape = kSections[i];
                const int column = (x - section_left(i) - 1) / kSwatchPitch;
                const int row = (y - kPaletteMargin - kLabelHeight - 1) / kSwatchPitch;
                const int sx = x - section_left(i) - 1;
                const int sy = y - kPaletteMargin - kLabelHeight - 1;
                // The sign tests are needed beside the column and row: just left of a section, sx
                // = -5 still divides to column 0. A point on the one-pixel gap after a swatch
                // counts as that swatch, since 10 / 11 is 0.
                if (sx >= 0 && sy >= 0 && column < shape.columns && row < shape.rows) {
                    return swatch(input, shape.section, row, column).what;
                }
            }
            return {};
        case StateView::picture:
            return describe_picture_view(d, input.host_colours, input.toggles, x, y);
    }
    return {};
}

}  // namespace biosrt
