// The sprite table view.
#include "extras/sprite_table_view.hpp"

#include <cstdint>

#include "display/tile_words.hpp"
#include "extras/value_text.hpp"
#include "extras/view_drawing.hpp"

namespace biosrt {

RgbImage draw_sprite_table(const StateViewInput& input) {
    RgbImage image(kSpriteTableWidth, kSpriteTableHeight, kViewBackground);
    const TilePainter painter(input.display);
    for (int n = 0; n < kSpriteCount; ++n) {
        draw_sprite_cell(image, input.display, painter, n);
    }
    return image;
}

// Works from the display and n alone and touches only cell n's own rectangle for the background,
// so one cell can be redrawn without the rest of the table. n must be a valid index into
// display.sprites; it isn't checked here.
void draw_sprite_cell(RgbImage& image, const DisplayState& display, const TilePainter& painter,
                      int n) {
    const int left = kSpriteCellWidth * (n % kSpriteColumns);
    const int top = kSpriteCellHeight * (n / kSpriteColumns);
    // Wipes the cell first, since a range frame or number left from an earlier drawing would
    // otherwise show through.
    for (int y = 0; y < kSpriteCellHeight; ++y) {
        for (int x = 0; x < kSpriteCellWidth; ++x) {
            image.plot(left + x, top + y, kViewBackground);
        }
    }
    const uint16_t word = display.sprites[n].tile;
    painter.paint(image, left + 2, top + 2, kSpriteTileScale, sprite_tile_number(word),
                  sprite_drawn_palette(word), sprite_hflip(word), sprite_vflip(word));
    const bool in_range = in_sprite_range(display, n);
    if (in_range) {
        // The frame starts one pixel up and left of the tile and is two pixels larger each way, so
        // it rings the tile without covering it.
        draw_view_frame(image, left + 1, top + 1, 8 * kSpriteTileScale + 2,
                        8 * kSpriteTileScale + 2, kRangeFrame);
    }
    const std::string number = std::to_string(n);
    draw_view_text(image, left + (kSpriteCellWidth - view_text_width(number)) / 2, top + 21, number,
                   in_range ? Rgb{255, 255, 255} : Rgb{130, 130, 130});
}

std::string describe_sprite_table(const StateViewInput& input, int x, int y) {
    // Tested before the divisions below, which round toward zero: an x of -1 would otherwise count
    // as column 0.
    if (x < 0 || y < 0 || x >= kSpriteTableWidth || y >= kSpriteTableHeight) {
        return {};
    }
    const DisplayState& d = input.display;
    // Inverts the cell layout of draw_sprite_cell: a point in the second row, third column gives
    // kSpriteColumns + 2.
    const int n = (y / kSpriteCellHeight) * kSpriteColumns + x / kSpriteCellWidth;
    const SpriteEntry& sprite = d.sprites[n];
    // The position word holds y in its high byte and x in its low byte: 0x5038 reads as x 56, y
    // 80.
    std::string text =
        formatted("sprite %d: tile word ", n) + hex_text(sprite.tile, 4) +
        formatted(": tile %u, ", sprite_tile_number(sprite.tile)) +
        sprite_palette_text(sprite.tile) +
        formatted(", x %d, y %d, %s", sprite.position & 0xFF, sprite.position >> 8,
                  sprite_in_front(sprite.tile) ? "in front of layer 2" : "behind layer 2");
    text += sprite_outside_window(sprite.tile) ? ", outside the window" : ", inside the window";
    text += sprite_hflip(sprite.tile) ? ", H flip" : "";
    text += sprite_vflip(sprite.tile) ? ", V flip" : "";
    text += in_sprite_range(d, n) ? "; in the range" : "; not in the range";
    return text;
}

}  // namespace biosrt
