// Small helpers for the composition tests: set tiles, map cells and sprites straight on a
// DisplayState, and read composed pixels back in either pixel form.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/display_state.hpp"
#include "render/frame_buffer.hpp"

namespace biosrt::testing {

inline const char* form_name(PixelForm form) {
    return form == PixelForm::k2bpp ? "2bpp" : "4bpp";
}

// A ColourMode that selects the form: 1 for 2bpp, 2 for 4bpp.
inline uint16_t colour_mode_for(PixelForm form) {
    return form == PixelForm::k2bpp ? 1 : 2;
}

inline int palette_shift(PixelForm form) {
    return form == PixelForm::k2bpp ? 2 : 4;
}

inline uint16_t map_cell(int tile, int palette, bool hflip = false, bool vflip = false) {
    return static_cast<uint16_t>(tile | palette << 9 | (hflip ? 0x4000 : 0) | (vflip ? 0x8000 : 0));
}

inline void set_cell(DisplayState& display, int layer, int column, int row, uint16_t cell) {
    display.maps[layer][row * kMapColumns + column] = cell;
}

inline void fill_map(DisplayState& display, int layer, uint16_t cell) {
    display.maps[layer].fill(cell);
}

inline void set_tile_pixel(DisplayState& display, int tile, int px, int py, uint8_t colour) {
    display.tiles[tile * kTilePixels + py * 8 + px] = colour;
}

inline void fill_tile(DisplayState& display, int tile, uint8_t colour) {
    for (int pixel = 0; pixel < kTilePixels; ++pixel) {
        display.tiles[tile * kTilePixels + pixel] = colour;
    }
}

// v is the SpriteTileWord's top four bits: V flip, H flip, priority, window side.
inline uint16_t sprite_word(int tile, int palette, int v) {
    return static_cast<uint16_t>(tile | palette << 9 | v << 12);
}

inline void place_sprite(DisplayState& display, int n, int x, int y, uint16_t tile_word) {
    display.sprites[n] = {static_cast<uint16_t>((x & 0xFF) | (y & 0xFF) << 8), tile_word};
}

// The colour byte of buffer pixel (column, row): the whole byte in 2bpp.
inline uint8_t buffer_colour(const FrameBuffer& frame, PixelForm form, int column, int row) {
    return form == PixelForm::k2bpp ? *frame.pixel_2bpp(column, row)
                                    : *frame.pixel_4bpp(column, row);
}

// The byte holding the marks of buffer pixel (column, row): the pixel byte in 2bpp, the flag
// byte in 4bpp.
inline uint8_t buffer_flags(const FrameBuffer& frame, PixelForm form, int column, int row) {
    return form == PixelForm::k2bpp ? *frame.pixel_2bpp(column, row)
                                    : frame.pixel_4bpp(column, row)[1];
}

inline uint8_t& buffer_flags(FrameBuffer& frame, PixelForm form, int column, int row) {
    return form == PixelForm::k2bpp ? *frame.pixel_2bpp(column, row)
                                    : frame.pixel_4bpp(column, row)[1];
}

// Console pixel (x, y).
inline uint8_t colour_at(const FrameBuffer& frame, PixelForm form, int x, int y) {
    return buffer_colour(frame, form, x + FrameBuffer::kMargin, y + FrameBuffer::kMargin);
}

inline uint8_t flags_at(const FrameBuffer& frame, PixelForm form, int x, int y) {
    return buffer_flags(frame, form, x + FrameBuffer::kMargin, y + FrameBuffer::kMargin);
}

// Columns a buffer row has in the form.
inline int buffer_columns(PixelForm form) {
    return form == PixelForm::k2bpp ? 240 : 256;
}

inline bool is_visible(int column, int row) {
    return column >= FrameBuffer::kMargin && column < FrameBuffer::kMargin + kScreenWidth &&
           row >= FrameBuffer::kMargin && row < FrameBuffer::kMargin + kScreenHeight;
}

// A DisplayState and a FrameBuffer on the heap, the display set to the form's ColourMode.
struct Scene {
    explicit Scene(PixelForm pixel_form) : form(pixel_form) {
        display->colour_mode = colour_mode_for(form);
    }

    PixelForm form;
    std::unique_ptr<DisplayState> display = std::make_unique<DisplayState>();
    std::unique_ptr<FrameBuffer> frame = std::make_unique<FrameBuffer>();
};

}  // namespace biosrt::testing
