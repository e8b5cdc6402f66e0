// The sprite pass: position, pattern, palette and blitter of each sprite of the range.
#include "render/sprites.hpp"

#include <algorithm>
#include <cstdint>

#include "display/tile_words.hpp"
#include "render/sprite_blitters.hpp"

namespace biosrt {

template <PixelForm Form>
void draw_sprites(const DisplayState& display, FrameBuffer& frame_buffer) {
    using Layout = PixelLayout<Form>;
    const BlitterTable& blitters = (display.control & kControlSpriteWindow) != 0
                                       ? kWindowedBlitters<Form>
                                       : kPlainBlitters<Form>;
    // A range reaching past sprite 127 is clamped to the table; a first sprite >= 128 draws none.
    const int first = display.sprite_first;
    const int end = std::min(first + display.sprite_count, kSpriteCount);
    for (int n = end - 1; n >= first; --n) {
        const SpriteEntry& sprite = display.sprites[n];
        // x in 224-247 or y in 144-247 puts the tile past the buffer: the blitter skips it.
        const int bx = ((sprite.position & 0xFF) + 8) & 0xFF;
        const int by = ((sprite.position >> 8) + 8) & 0xFF;
        const uint8_t* pattern = &display.tiles[sprite_tile_number(sprite.tile) * kTilePixels];
        const auto palette_base =
            static_cast<uint8_t>(sprite_drawn_palette(sprite.tile) << Layout::kPaletteShift);
        blitters[sprite_attributes(sprite.tile)](frame_buffer, bx, by, pattern, palette_base);
    }
}

template void draw_sprites<PixelForm::k2bpp>(const DisplayState&, FrameBuffer&);
template void draw_sprites<PixelForm::k4bpp>(const DisplayState&, FrameBuffer&);

}  // namespace biosrt
