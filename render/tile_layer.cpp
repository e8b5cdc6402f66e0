// One layer algorithm for both layers and both pixel forms. Each line has a running scroll and
// shows 232 pixels of one decoded plane row, from the first pixel of its leftmost tile on,
// laid over the FrameBuffer in one masked blend of fixed length that the compiler vectorises.
// The line starts up to 7 columns left of the picture, the margins taking the overhang on
// both sides. Rows with no opaque pixel are skipped.
#include "render/tile_layer.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "display/tile_words.hpp"
#include "render/line_scroll.hpp"
#include "render/pixel_word.hpp"
#include "render/tile_row.hpp"
#include "render/vector_clones.hpp"
#include "render/window_marks.hpp"

namespace biosrt {

namespace {

constexpr int kLinePixels = LayerPlanes::kLinePixels;

// Bytes of `word` that are non-zero become 0xFF, the others 0; every byte must be below 0x80.
constexpr PixelWord nonzero_bytes(PixelWord word) {
    return (((word + each_byte(0x7F)) & each_byte(0x80)) >> 7) * 0xFF;
}

// The window marks around layer 2 for one line, from the line's first buffer column on.
template <PixelForm Form>
struct LineMarks {
    using Pixel = typename PixelLayout<Form>::Pixel;
    const Pixel* keep;    // the same for every window: the margin is never marked
    const Pixel* before;  // the layer-2 window's, which decide where layer 2 draws
    const Pixel* after;   // the sprite window's, which the line keeps
    // 0xFF where `before` leaves the mask bit clear (every margin column), else 0.
    const uint8_t* allow;
};

// The 2bpp blend of one pixel (Bytes uint8_t) or of eight (EightBytes), in operations that
// mean the same for both.
template <bool Layer2, bool Marked, typename Bytes>
[[gnu::always_inline]] inline Bytes blend_bytes(Bytes p, Bytes colour, Bytes draw, Bytes keep,
                                                Bytes before, Bytes after) {
    if constexpr (Marked) {
        p = Bytes((p & keep) | before);
    }
    if constexpr (Layer2) {
        draw = Bytes(draw & where_clear(p, kMaskBit));
        colour = Bytes(colour | kLayer2Bit);
    }
    p = Bytes((colour & draw) | (p & Bytes(~draw)));
    if constexpr (Marked) {
        p = Bytes((p & keep) | after);
    }
    return p;
}

// Layer 1 writes the colour byte where the plane is opaque; layer 2 only where the mask bit is
// clear, and marks what it draws with the layer-2 bit. With marks, each pixel takes the
// layer-2 window's mask bit before the blend and the sprite window's after it.
// Inlined into each copy of DrawLayer, so that it is vectorised for that copy's target.
template <PixelForm Form, bool Layer2, bool Marked>
[[gnu::always_inline]] inline void blend_line(const LayerPlanes::Row& row, int start,
                                              uint8_t* __restrict line_start,
                                              const LineMarks<Form>& marks) {
    using Pixel = typename PixelLayout<Form>::Pixel;
    const uint8_t* __restrict colours = row.colours + start;
    const uint8_t* __restrict opaque = row.opaque + start;
    const Pixel* __restrict keep = marks.keep;
    const Pixel* __restrict before = marks.before;
    const Pixel* __restrict after = marks.after;
    if constexpr (Form == PixelForm::k2bpp) {
        const auto load = [](const uint8_t* bytes, int at) {
            return bits_as<EightBytes>(load_word(bytes + at));
        };
        // Eight pixels from `at` on as one 8-byte vector instead of eight single bytes.
        const auto blend_eight = [&](int at) {
            EightBytes keep_eight{};
            EightBytes before_eight{};
            EightBytes after_eight{};
            if constexpr (Marked) {
                keep_eight = load(keep, at);
                before_eight = load(before, at);
                after_eight = load(after, at);
            }
            const EightBytes blended = blend_bytes<Layer2, Marked, EightBytes>(
                load(line_start, at), load(colours, at), load(opaque, at), keep_eight, before_eight,
                after_eight);
            store_word(line_start + at, bits_as<PixelWord>(blended));
        };
        if constexpr (Marked) {
            // Pixels 8-223 are all visible (see the 4bpp form below): there the mask bit the
            // blend tests is before's, given as `allow`, and the one it leaves is after's.
            const uint8_t* __restrict allow = marks.allow;
            const auto blend_visible = [](auto p, auto colour, auto draw, auto after_mark) {
                p = ((colour | kLayer2Bit) & draw) | (p & ~draw);
                return decltype(p)((p & static_cast<uint8_t>(~kMaskBit)) | after_mark);
            };
            // The middle's 208 pixels are 6 whole vectors of 32 and one of 16; pixels 216-223
            // as one 8-byte vector.
            blend_eight(0);
            for (int i = 8; i < kLinePixels - 16; ++i) {
                line_start[i] = blend_visible(line_start[i], colours[i],
                                              static_cast<uint8_t>(opaque[i] & allow[i]), after[i]);
            }
            constexpr int kLastVisible = kLinePixels - 16;
            const EightBytes blended = blend_visible(
                load(line_start, kLastVisible), load(colours, kLastVisible),
                load(opaque, kLastVisible) & load(allow, kLastVisible), load(after, kLastVisible));
            store_word(line_start + kLastVisible, bits_as<PixelWord>(blended));
            blend_eight(kLinePixels - 8);
        } else {
            // The first 224 pixels in the loop the compiler vectorises, the last 8 as one
            // vector.
            constexpr int kVectorPixels = kLinePixels / 32 * 32;
            for (int i = 0; i < kVectorPixels; ++i) {
                line_start[i] = blend_bytes<Layer2, false, uint8_t>(line_start[i], colours[i],
                                                                    opaque[i], 0, 0, 0);
            }
            blend_eight(kVectorPixels);
        }
    } else {
        // Each pixel as one 16-bit number, colour byte | flag byte << 8.
        const auto blend_pixels = [&](int begin, int end) {
            for (int i = begin; i < end; ++i) {
                uint16_t p;
                std::memcpy(&p, line_start + 2 * i, sizeof p);
                if constexpr (Marked) {
                    p = static_cast<uint16_t>((p & keep[i]) | before[i]);
                }
                uint16_t draw = opaque[i];
                uint16_t written = colours[i];
                if constexpr (Layer2) {
                    draw &= (p & kMaskBit << 8) != 0 ? 0 : 0xFF;
                    written = static_cast<uint16_t>(written | kLayer2Bit << 8);
                    draw = static_cast<uint16_t>(draw | (draw & kLayer2Bit) << 8);
                }
                p = static_cast<uint16_t>((written & draw) | (p & ~draw));
                if constexpr (Marked) {
                    p = static_cast<uint16_t>((p & keep[i]) | after[i]);
                }
                std::memcpy(line_start + 2 * i, &p, sizeof p);
            }
        };
        if constexpr (Marked) {
            // The line starts 1-8 columns into the left margin and ends as far short of the
            // right one's end, so pixels 8-223 are all visible. There keep clears the mask bit
            // and nothing else: the mask bit the blend tests is before's, given as `allow`,
            // and the one it leaves is after's, so keep and the pixel's own mask bit play no
            // part. The same pixels as the whole blend, in fewer operations.
            constexpr auto kClearMask = static_cast<uint16_t>(~(kMaskBit << 8));
            const uint8_t* __restrict allow = marks.allow;
            blend_pixels(0, 8);
            for (int i = 8; i < kLinePixels - 8; ++i) {
                uint16_t p;
                std::memcpy(&p, line_start + 2 * i, sizeof p);
                uint16_t draw = opaque[i] & allow[i];
                draw = static_cast<uint16_t>(draw | (draw & kLayer2Bit) << 8);
                const auto written = static_cast<uint16_t>(colours[i] | kLayer2Bit << 8);
                p = static_cast<uint16_t>((written & draw) | (p & ~draw));
                p = static_cast<uint16_t>((p & kClearMask) | after[i]);
                std::memcpy(line_start + 2 * i, &p, sizeof p);
            }
            blend_pixels(kLinePixels - 8, kLinePixels);
        } else {
            blend_pixels(0, kLinePixels);
        }
    }
}

// Without window marks `layer2_marks` and `sprite_marks` are null.
template <PixelForm Form, bool Layer2, bool Marked>
struct DrawLayer {
    [[gnu::always_inline]] static void run(const DisplayState& display, LayerPlanes& planes,
                                           FrameBuffer& frame_buffer,
                                           const MarkRows<Form>* layer2_marks,
                                           const MarkRows<Form>* sprite_marks) {
        const int layer = Layer2 ? 1 : 0;
        planes.follow<Form>(display, layer);
        // With marks: the layer-2 window's marks as where layer 2 may draw, for lines through
        // the window and beside it.
        std::array<uint8_t, MarkRows<Form>::kColumns> allow_through;
        std::array<uint8_t, MarkRows<Form>::kColumns> allow_beside;
        if constexpr (Marked) {
            allow_through = allow_row<Form>(layer2_marks->through);
            allow_beside = allow_row<Form>(layer2_marks->beside);
        }
        RunningScroll scroll(display, layer);
        for (int line_number = 0; line_number < kScreenHeight; ++line_number) {
            const LineScroll line = scroll.line(line_number);
            const LayerPlanes::Row row = planes.row<Form>(display, layer, line.y & 0xFF);
            const int first_column = FrameBuffer::kMargin - (line.x & 7);
            uint8_t* line_start =
                pixel_at<Form>(frame_buffer, first_column, FrameBuffer::kMargin + line_number);
            if (row.any_opaque) {
                LineMarks<Form> marks{};
                if constexpr (Marked) {
                    const bool through =
                        layer2_marks->set_row(line_number) == layer2_marks->through.data();
                    marks = {layer2_marks->keep.data() + first_column,
                             layer2_marks->set_row(line_number) + first_column,
                             sprite_marks->set_row(line_number) + first_column,
                             (through ? allow_through : allow_beside).data() + first_column};
                }
                blend_line<Form, Layer2, Marked>(row, line.x & 0xF8, line_start, marks);
            } else if constexpr (Marked) {
                // Nothing drawn: the sprite window's mark replaces the layer-2 window's.
                mark_line<Form>(
                    *sprite_marks, line_number,
                    pixel_at<Form>(frame_buffer, 0, FrameBuffer::kMargin + line_number));
            }
        }
    }
};

template <PixelForm Form, bool Layer2, bool Marked>
void draw_layer(const DisplayState& display, LayerPlanes& planes, FrameBuffer& frame_buffer,
                const MarkRows<Form>* layer2_marks, const MarkRows<Form>* sprite_marks) {
    run_kernel<DrawLayer<Form, Layer2, Marked>>(display, planes, frame_buffer, layer2_marks,
                                                sprite_marks);
}

}  // namespace

// One pixel row of the plane: the 32 cells of its map row, each tile row turned as its flips
// say, with the palette bits ORed in; opaque where the colour bits are non-zero or the palette
// draws colour 0.
template <PixelForm Form>
void LayerPlanes::decode_row(const DisplayState& display, int layer, int y) {
    using Layout = PixelLayout<Form>;
    Plane& plane = planes_[layer];
    const uint16_t* cells = &display.maps[layer][(y >> 3) * kMapColumns];
    const int row_in_tile = y & 7;
    uint8_t* colours = plane.colours[y].data();
    uint8_t* opaque = plane.opaque[y].data();
    PixelWord any = 0;
    for (int column = 0; column < kMapColumns; ++column) {
        const uint16_t cell = cells[column];
        const unsigned palette = cell_palette(cell);
        const PixelWord word = tile_row(&display.tiles[cell_tile(cell) * kTilePixels], row_in_tile,
                                        cell_hflip(cell), cell_vflip(cell));
        const PixelWord shown =
            word | each_byte(static_cast<uint8_t>(palette << Layout::kPaletteShift));
        const PixelWord drawn = Layout::draws_colour0(palette)
                                    ? kEachByte * 0xFF
                                    : nonzero_bytes(word & each_byte(Layout::kColourBits));
        any |= drawn;
        store_word(colours + 8 * column, shown);
        store_word(opaque + 8 * column, drawn);
        if (8 * column < kLinePixels) {
            store_word(colours + 256 + 8 * column, shown);
            store_word(opaque + 256 + 8 * column, drawn);
        }
    }
    plane.any_opaque[y] = any != 0;
    plane.decoded[y] = true;
}

template <PixelForm Form>
void draw_layer1(const DisplayState& display, LayerPlanes& planes, FrameBuffer& frame_buffer) {
    draw_layer<Form, false, false>(display, planes, frame_buffer, nullptr, nullptr);
}

template <PixelForm Form>
void draw_layer2(const DisplayState& display, LayerPlanes& planes, FrameBuffer& frame_buffer) {
    draw_layer<Form, true, false>(display, planes, frame_buffer, nullptr, nullptr);
}

template <PixelForm Form>
void draw_layer2_between_windows(const DisplayState& display, LayerPlanes& planes,
                                 FrameBuffer& frame_buffer) {
    const MarkRows<Form> layer2_marks = layer2_window_marks<Form>(display);
    const MarkRows<Form> sprite_marks = sprite_window_marks<Form>(display);
    draw_layer<Form, true, true>(display, planes, frame_buffer, &layer2_marks, &sprite_marks);
}

template <PixelForm Form>
void draw_layer1(const DisplayState& display, FrameBuffer& frame_buffer) {
    const auto planes = std::make_unique<LayerPlanes>();
    draw_layer1<Form>(display, *planes, frame_buffer);
}

template <PixelForm Form>
void draw_layer2(const DisplayState& display, FrameBuffer& frame_buffer) {
    const auto planes = std::make_unique<LayerPlanes>();
    draw_layer2<Form>(display, *planes, frame_buffer);
}

// Rows are decoded from other passes' files too.
template void LayerPlanes::decode_row<PixelForm::k2bpp>(const DisplayState&, int, int);
template void LayerPlanes::decode_row<PixelForm::k4bpp>(const DisplayState&, int, int);
template void draw_layer1<PixelForm::k2bpp>(const DisplayState&, LayerPlanes&, FrameBuffer&);
template void draw_layer1<PixelForm::k4bpp>(const DisplayState&, LayerPlanes&, FrameBuffer&);
template void draw_layer2<PixelForm::k2bpp>(const DisplayState&, LayerPlanes&, FrameBuffer&);
template void draw_layer2<PixelForm::k4bpp>(const DisplayState&, LayerPlanes&, FrameBuffer&);
template void draw_layer2_between_windows<PixelForm::k2bpp>(const DisplayState&, LayerPlanes&,
                                                            FrameBuffer&);
template void draw_layer2_between_windows<PixelForm::k4bpp>(const DisplayState&, LayerPlanes&,
                                                            FrameBuffer&);
template void draw_layer1<PixelForm::k2bpp>(const DisplayState&, FrameBuffer&);
template void draw_layer1<PixelForm::k4bpp>(const DisplayState&, FrameBuffer&);
template void draw_layer2<PixelForm::k2bpp>(const DisplayState&, FrameBuffer&);
template void draw_layer2<PixelForm::k4bpp>(const DisplayState&, FrameBuffer&);

}  // namespace biosrt
