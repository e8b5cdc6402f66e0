// A plain reference of the frame renderer for the fidelity tests: one pixel at a time, straight
// from the rules, with no tables, no vectors and nothing kept between frames. The renderer's
// fast paths must give the same bytes in every buffer.
#pragma once

#include <algorithm>
#include <cstdint>

#include "display/display_state.hpp"
#include "pc/host_screen.hpp"
#include "render/frame_buffer.hpp"

namespace biosrt::reference {

// Addresses the buffer with its 8-pixel margin included, so visible pixel (0, 0) is column 8, row
// 8. Copies share the same frame through the reference.
struct Pixels {
    FrameBuffer& frame;
    bool wide;  // the 4bpp form: colour byte and flag byte

    uint8_t& colour(int column, int row) {
        // A row is 512 bytes in the 4bpp form and 240 in the 2bpp form: column 10 of row 9 is byte
        // 4628 or 2170.
        return wide ? frame.bytes[row * 512 + 2 * column] : frame.bytes[row * 240 + column];
    }
    // The byte that holds the mask bit and the layer-2 bit.
    uint8_t& flags(int column, int row) {
        // In the 2bpp form this is the colour byte itself, so storing a colour there also replaces
        // both marks.
        return wide ? frame.bytes[row * 512 + 2 * column + 1] : frame.bytes[row * 240 + column];
    }
};

inline bool wide_form(const DisplayState& d) {
    return d.colour_mode != 0 && d.colour_mode != 1;
}

inline void fill_background(const DisplayState& d, Pixels px) {
    // Palette from bits 12-15, colour from bits 8-9: control 0x7300 gives 7 * 4 + 3 = 0x1F. The
    // value stays below 0x40, so it carries no marks.
    const auto v = static_cast<uint8_t>(((d.control >> 12) & 15) * 4 + ((d.control >> 8) & 3));
    if (d.colour_mode == 1) {
        for (int i = 0; i < 160 * 240; ++i) {
            px.frame.bytes[i] = v;
        }
    } else if (d.colour_mode == 2 || d.colour_mode == 3) {
        // Only the visible area is filled; the margins keep what earlier frames left there.
        for (int r = 8; r < 152; ++r) {
            for (int c = 8; c < 232; ++c) {
                px.colour(c, r) = v;
                px.flags(c, r) = 0;
            }
        }
    } else {
        // 0x50 has the mask bit set, in the flag bytes too, so layer 2 would be hidden everywhere
        // if mark_window did not run before it.
        const int bytes = px.wide ? 160 * 512 : 160 * 240;
        for (int i = 0; i < bytes; ++i) {
            px.frame.bytes[i] = 0x50;
        }
    }
}

inline void draw_layer(const DisplayState& d, Pixels px, int layer) {
    // Running scroll position: an override changes it for its own line and the lines after, until
    // the next override. 0xFFFF leaves that coordinate as it is.
    uint16_t x = d.scroll[layer].x;
    uint16_t y = d.scroll[layer].y;
    for (int line = 0; line < 144; ++line) {
        const LineOverride& e = d.line_overrides[line];
        if (e.active != 0) {
            const uint16_t new_y = layer == 0 ? e.layer1_y : e.layer2_y;
            const uint16_t new_x = layer == 0 ? e.layer1_x : e.layer2_x;
            if (new_y != 0xFFFF) {
                y = new_y;
            }
            if (new_x != 0xFFFF) {
                x = new_x;
            }
        }
        // The map is 32 by 32 cells and wraps: x = 250 starts in map column 31 with fine = 2, and
        // the next cell is column 0.
        const int c0 = (x >> 3) & 31;
        const int map_row = (y >> 3) & 31;
        const int fine = x & 7;
        const int ty = y & 7;
        // 28 cells span the 224 visible pixels; the 29th fills the gap a fine scroll opens. Buffer
        // columns stay within 1 to 239, so the spill lands in the margins.
        for (int k = 0; k < 29; ++k) {
            const uint16_t cell = d.maps[layer][map_row * 32 + ((c0 + k) & 31)];
            const int tile = cell & 0x1FF;
            const int palette = (cell >> 9) & 15;
            const int tile_row = (cell & 0x8000) != 0 ? 7 - ty : ty;
            for (int i = 0; i < 8; ++i) {
                const int tile_column = (cell & 0x4000) != 0 ? 7 - i : i;
                const uint8_t b = d.tiles[tile * 64 + tile_row * 8 + tile_column];
                const int column = 8 - fine + 8 * k + i;
                const int row = 8 + line;
                if (!px.wide) {
                    // In the 2bpp form colour 0 is transparent only in palettes with bit 2 set;
                    // the others draw it.
                    if ((palette & 4) != 0 && (b & 3) == 0) {
                        continue;
                    }
                    if (layer == 1 && (px.flags(column, row) & 0x40) != 0) {
                        continue;
                    }
                    // The tile byte goes in unmasked, so its high bits can act as marks. Layer 2
                    // adds 0x80 for draw_sprites to test: colour 2 in palette 5 gives 0x96.
                    px.colour(column, row) =
                        static_cast<uint8_t>(b | palette * 4 | (layer == 1 ? 0x80 : 0));
                } else {
                    if ((b & 15) == 0) {
                        continue;
                    }
                    if (layer == 1 && (px.flags(column, row) & 0x40) != 0) {
                        continue;
                    }
                    px.colour(column, row) = static_cast<uint8_t>(b | palette * 16);
                    if (layer == 1) {
                        // Or-ed in, so the mask bit beside it survives.
                        px.flags(column, row) |= 0x80;
                    }
                }
            }
        }
        y = static_cast<uint16_t>(y + 1);
    }
}

// The mask bit of every visible pixel becomes `inside` or `outside` (each 0 or 1).
inline void mark_window(Pixels px, const ScreenWindow& w, int inside, int outside) {
    for (int y = 0; y < 144; ++y) {
        for (int x = 0; x < 224; ++x) {
            // Right and bottom are exclusive: left 20 and right 150 cover x 20 to 149.
            const bool in = w.top <= y && y < w.bottom && w.left <= x && x < w.right;
            uint8_t& flags = px.flags(8 + x, 8 + y);
            flags =
                static_cast<uint8_t>((flags & ~0x40) | ((in ? inside : outside) != 0 ? 0x40 : 0));
        }
    }
}

inline void draw_sprites(const DisplayState& d, Pixels px) {
    const bool windowed = (d.control & 0x0008) != 0;
    // From the highest number down, so that of overlapping sprites the lowest number is drawn last
    // and ends on top.
    for (int n = d.sprite_first + d.sprite_count - 1; n >= d.sprite_first; --n) {
        if (n >= 128) {
            continue;  // the range is clamped to the table
        }
        const SpriteEntry& s = d.sprites[n];
        // The sum wraps at 256, which lets a sprite enter from the left: position 250 becomes
        // column 2, with only its last two columns visible.
        const int bx = ((s.position & 0xFF) + 8) & 0xFF;
        const int by = ((s.position >> 8) + 8) & 0xFF;
        // Past the visible area. The check also keeps the 8 by 8 pixels inside the buffer, at most
        // column 238 and row 158.
        if (bx >= 232 || by >= 152) {
            continue;
        }
        const int tile = s.tile & 0x1FF;
        const int palette = (s.tile >> 9) & 7;
        const int base = px.wide ? 0x80 + 16 * palette : 0x20 + 4 * palette;
        const int v = s.tile >> 12;
        const bool hflip = (v & 4) != 0;
        const bool vflip = (v & 8) != 0;
        const bool in_front = (v & 2) != 0;
        const bool outside_only = (v & 1) != 0;
        for (int ty = 0; ty < 8; ++ty) {
            for (int tx = 0; tx < 8; ++tx) {
                const int sx = hflip ? 7 - tx : tx;
                const int sy = vflip ? 7 - ty : ty;
                const uint8_t k = d.tiles[tile * 64 + 8 * sy + sx];
                // Read before the colour is stored: in the 2bpp form a drawn sprite pixel replaces
                // the marks, and the sprites drawn after it see the new byte.
                const uint8_t marks = px.flags(bx + tx, by + ty);
                // With the window on, compose has set the mask bit outside it and cleared it
                // inside.
                if (windowed && (outside_only ? (marks & 0x40) == 0 : (marks & 0x40) != 0)) {
                    continue;
                }
                // Base bit 0x10 means sprite palettes 4 to 7 in the 2bpp form, the ones with a
                // transparent colour 0.
                if (px.wide ? (k & 15) == 0 : ((base & 0x10) != 0 && (k & 3) == 0)) {
                    continue;
                }
                if (!in_front && (marks & 0x80) != 0) {
                    continue;
                }
                px.colour(bx + tx, by + ty) = static_cast<uint8_t>(k | base);
            }
        }
    }
}

inline void compose(const DisplayState& d, FrameBuffer& frame) {
    Pixels px{frame, wide_form(d)};
    fill_background(d, px);
    if ((d.control & 1) != 0) {
        draw_layer(d, px, 0);
    }
    if ((d.control & 2) != 0) {
        const int mode = d.control & 0x30;
        // 0x20 masks the outside, so layer 2 shows inside the window; 0x30 does the reverse. Other
        // modes clear every visible mask bit and layer 2 shows everywhere.
        mark_window(px, d.layer2_window, mode == 0x30 ? 1 : 0, mode == 0x20 ? 1 : 0);
        draw_layer(d, px, 1);
    }
    if ((d.control & 4) != 0) {
        // Replaces the layer-2 mask, which is no longer needed, and leaves the layer-2 bits for
        // the sprites' priority test.
        mark_window(px, d.sprite_window, 0, (d.control & 8) != 0 ? 1 : 0);
        draw_sprites(d, px);
    }
}

// The picture of `frame` onto the screen in the layout of `layout_word`; `phase` is the
// column-drop phase after this output's toggle.
inline void output(const FrameBuffer& frame, bool wide, uint16_t layout_word, uint8_t phase,
                   HostScreen& screen) {
    auto index = [&](int c, int r) {
        if (wide) {
            return frame.bytes[(8 + r) * 512 + 2 * (8 + c)];
        }
        // Drops the marks and moves the colour to entries 0x40 to 0x7F, where upload_colours puts
        // the 2bpp colours: 0x96 becomes 0x56.
        return static_cast<uint8_t>((frame.bytes[(8 + r) * 240 + 8 + c] & 0x3F) | 0x40);
    };
    const int layout = (layout_word & 6) / 2;
    if (layout == 0) {
        for (int r = 0; r < 144; ++r) {
            for (int c = 0; c < 224; ++c) {
                screen[(28 + r) * 320 + 48 + c] = index(c, r);
            }
        }
    } else if (layout == 1) {
        int y = 2;
        for (int c = 223; c >= 0; --c) {
            // One column in eight is left out, so the turned picture's 224 columns fit in 196
            // screen rows, 2 to 197.
            const bool dropped =
                wide ? (c & 7) == ((phase & 1) != 0 ? 6 : 2) : ((c + 1) & 7) == (phase & 7);
            if (dropped) {
                continue;
            }
            for (int r = 0; r < 144; ++r) {
                screen[y * 320 + 88 + r] = index(c, r);
            }
            ++y;
        }
    } else {
        // Two turned panels of 144 columns each: 223 to 80 on the left in rows 56 to 199, 143 to 0
        // on the right from row 0. Columns 80 to 143 appear in both.
        for (int c = 223; c >= 80; --c) {
            for (int r = 0; r < 144; ++r) {
                screen[(279 - c) * 320 + 8 + r] = index(c, r);
            }
        }
        for (int c = 143; c >= 0; --c) {
            for (int r = 0; r < 144; ++r) {
                screen[(143 - c) * 320 + 168 + r] = index(c, r);
            }
        }
    }
}

inline void upload_colours(const DisplayState& d, HostColourTable& table) {
    auto set = [&](int entry, const RgbEntry& c) {
        table[entry] = {static_cast<uint8_t>(c.red & 63), static_cast<uint8_t>(c.green & 63),
                        static_cast<uint8_t>(c.blue & 63)};
    };
    auto shade = [&](int number) { return d.shade_rgb[d.shade_map[number & 7] & 15]; };
    if (d.colour_mode == 2 || d.colour_mode == 3) {
        for (int i = 0; i < 256; ++i) {
            set(i, d.rgb_4bpp[i]);
        }
        // All 256 entries are taken, so the fixed colours are not loaded in these modes.
        return;
    }
    if (d.colour_mode == 1) {
        for (int i = 0; i < 64; ++i) {
            set(0x40 + i, d.rgb_2bpp[i]);
        }
    } else {
        // Entry 0x50 is then overwritten with the background shade, so that has to come after the
        // loop. It is colour 0 of palette 4, which draw_layer treats as transparent.
        for (int i = 0; i < 64; ++i) {
            set(0x40 + i, shade(d.shade_palettes[i / 4][i & 3]));
        }
        set(0x50, shade((d.control >> 8) & 7));
    }
    for (int e = 0; e < 16; ++e) {
        set(e, d.fixed_colours[e]);
    }
}

}  // namespace biosrt::reference
