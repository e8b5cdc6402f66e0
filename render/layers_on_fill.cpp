// Both passes walk the lines with each layer's running scroll. Buffer columns 8-231 (the
// picture) show plane pixels x to x + 223 of each layer; the 8 margin columns on each side
// show what of a layer's 232-pixel line overhangs there, the rest of them the background.
#include "render/layers_on_fill.hpp"

#include <array>
#include <cstring>

#include "render/background.hpp"
#include "render/line_scroll.hpp"
#include "render/pixel_word.hpp"
#include "render/vector_clones.hpp"
#include "render/window_marks.hpp"

namespace biosrt {

namespace {

constexpr int kPitch = FrameBuffer::kPitch2bpp;
constexpr int kMargin = FrameBuffer::kMargin;

void fill_rows_off_the_picture(uint8_t* bytes, uint8_t background) {
    std::memset(bytes, background, kMargin * kPitch);
    std::memset(bytes + (kMargin + kScreenHeight) * kPitch, background,
                (FrameBuffer::kRows - kMargin - kScreenHeight) * kPitch);
}

// A layer's line as the buffer row sees it: its plane row from the pixel in column 8 on, and
// the column of the line's first pixel (1-8).
struct LayerLine {
    const uint8_t* colours;
    const uint8_t* opaque;
    const uint8_t* line_colours;  // the line's first pixel
    const uint8_t* line_opaque;
    int first_column;

    LayerLine(const LayerPlanes::Row& row, LineScroll scroll)
        : colours(row.colours + (scroll.x & 0xFF)),
          opaque(row.opaque + (scroll.x & 0xFF)),
          line_colours(row.colours + (scroll.x & 0xF8)),
          line_opaque(row.opaque + (scroll.x & 0xF8)),
          first_column(kMargin - (scroll.x & 7)) {}

    // Margin columns 0-7: the line's first pixels moved right to their columns; the columns
    // left of its first pixel take zeros, transparent.
    PixelWord left_colours() const { return shift_right(load_word(line_colours)); }
    PixelWord left_opaque() const { return shift_right(load_word(line_opaque)); }
    // Margin columns 232-239: the pixels after the picture's last, the columns past the
    // line's end transparent.
    PixelWord right_colours() const { return load_word(colours + kScreenWidth); }
    PixelWord right_opaque() const {
        const PixelWord within =
            first_column == 8 ? ~PixelWord{0} : (PixelWord{1} << 8 * first_column) - 1;
        return load_word(opaque + kScreenWidth) & within;
    }

  private:
    PixelWord shift_right(PixelWord word) const {
        return first_column == 8 ? 0 : word << 8 * first_column;
    }
};

// Layer 1 over the background, from a layer line's colour and opaque bytes.
template <typename Bytes>
[[gnu::always_inline]] inline Bytes on_background(Bytes colours, Bytes opaque, Bytes background) {
    return Bytes((colours & opaque) | (background & ~opaque));
}

// Layer 2 over p where it is opaque and the pixel's own mask bit is clear, as in the margins.
inline PixelWord layer2_in_margin(PixelWord p, PixelWord colours, PixelWord opaque) {
    const auto pixels = bits_as<EightBytes>(p);
    const EightBytes draw = bits_as<EightBytes>(opaque) & where_clear(pixels, kMaskBit);
    const EightBytes drawn = bits_as<EightBytes>(colours) | kLayer2Bit;
    return bits_as<PixelWord>(EightBytes((drawn & draw) | (pixels & ~draw)));
}

// Eight 4bpp pixels, each its colour byte | flag byte << 8.
using EightPixels = uint16_t __attribute__((vector_size(16)));

// Layers 1 and 2 over eight margin pixels of the 4bpp form, as their own passes lay them: the
// margins keep what earlier frames left there, and layer 2 tests each pixel's own mask bit.
inline void layers_in_margin_4bpp(uint8_t* pixels, PixelWord colours1, PixelWord opaque1,
                                  PixelWord colours2, PixelWord opaque2) {
    const auto widen = [](PixelWord word) {
        return __builtin_convertvector(bits_as<EightBytes>(word), EightPixels);
    };
    EightPixels p;
    std::memcpy(&p, pixels, sizeof p);
    const EightPixels shown = widen(opaque1);
    p = (widen(colours1) & shown) | (p & ~shown);
    EightPixels draw = widen(opaque2) & EightPixels((p & (kMaskBit << 8)) == 0);
    draw |= (draw & kLayer2Bit) << 8;
    p = ((widen(colours2) | (kLayer2Bit << 8)) & draw) | (p & ~draw);
    std::memcpy(pixels, &p, sizeof p);
}

using Bytes16 = uint8_t __attribute__((vector_size(16)));

// Sixteen 4bpp pixels of layer 1 over the background: the colour bytes where the layer is
// opaque, the background's elsewhere, and the background's flag byte in every pixel. Written
// as whole vectors, as a loop of 16-bit pixels from bytes is vectorised at half width at best.
[[gnu::always_inline]] inline void fill_sixteen_4bpp(uint8_t* pixels, const uint8_t* colours,
                                                     const uint8_t* opaque, uint16_t background) {
    Bytes16 colour;
    Bytes16 shown;
    std::memcpy(&colour, colours, sizeof colour);
    std::memcpy(&shown, opaque, sizeof shown);
    const Bytes16 under = Bytes16{} + static_cast<uint8_t>(background);
    const Bytes16 flags = Bytes16{} + static_cast<uint8_t>(background >> 8);
    const Bytes16 low = (colour & shown) | (under & ~shown);
    const Bytes16 first =
        __builtin_shufflevector(low, flags, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const Bytes16 second = __builtin_shufflevector(low, flags, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28,
                                                   13, 29, 14, 30, 15, 31);
    std::memcpy(pixels, &first, sizeof first);
    std::memcpy(pixels + sizeof first, &second, sizeof second);
}

// Layer 1 over the background. In the 4bpp form it writes the colour byte where it is opaque.
template <PixelForm Form>
struct FillWithLayer1 {
    using Layout = PixelLayout<Form>;
    using Pixel = typename Layout::Pixel;

    [[gnu::always_inline]] static void run(const DisplayState& display, LayerPlanes& planes,
                                           FrameBuffer& frame_buffer, Pixel background) {
        uint8_t* bytes = frame_buffer.bytes.data();
        if constexpr (Form == PixelForm::k2bpp) {
            fill_rows_off_the_picture(bytes, background);
        }
        planes.follow<Form>(display, 0);
        RunningScroll scroll(display, 0);
        for (int line_number = 0; line_number < kScreenHeight; ++line_number) {
            const LineScroll scroll1 = scroll.line(line_number);
            const LayerLine layer1(planes.row<Form>(display, 0, scroll1.y & 0xFF), scroll1);
            uint8_t* __restrict row = bytes + (kMargin + line_number) * Layout::kPitch;
            const uint8_t* __restrict colours = layer1.colours;
            const uint8_t* __restrict opaque = layer1.opaque;
            if constexpr (Form == PixelForm::k2bpp) {
                for (int i = 0; i < kScreenWidth; ++i) {
                    const Pixel shown = opaque[i];
                    const auto p = static_cast<Pixel>((colours[i] & shown) | (background & ~shown));
                    std::memcpy(row + sizeof(Pixel) * (kMargin + i), &p, sizeof p);
                }
            } else {
                static_assert(kScreenWidth % 16 == 0);
                for (int i = 0; i < kScreenWidth; i += 16) {
                    fill_sixteen_4bpp(row + sizeof(Pixel) * (kMargin + i), colours + i, opaque + i,
                                      background);
                }
            }
            uint8_t* right = row + sizeof(Pixel) * (kMargin + kScreenWidth);
            if constexpr (Form == PixelForm::k2bpp) {
                const PixelWord fill = each_byte(background);
                store_word(row, on_background(layer1.left_colours(), layer1.left_opaque(), fill));
                store_word(right,
                           on_background(layer1.right_colours(), layer1.right_opaque(), fill));
            } else {
                // No layer 2: its opaque bytes are all 0.
                layers_in_margin_4bpp(row, layer1.left_colours(), layer1.left_opaque(), 0, 0);
                layers_in_margin_4bpp(right, layer1.right_colours(), layer1.right_opaque(), 0, 0);
            }
        }
    }
};

// Layer 2 between the windows: on the picture it draws where it is opaque and the layer-2
// window's mark leaves the mask bit clear, and the pixel ends with the sprite window's mark.
// In the 4bpp form a pixel is its colour byte and its flag byte: layer 1 writes the colour
// byte, layer 2 the colour byte and the layer-2 flag.
template <PixelForm Form>
struct FillWithLayersBetweenWindows {
    using Layout = PixelLayout<Form>;
    using Pixel = typename Layout::Pixel;
    static constexpr int kFlagShift = 8 * Layout::kFlagOffset;

    [[gnu::always_inline]] static void run(const DisplayState& display, LayerPlanes& planes,
                                           FrameBuffer& frame_buffer, Pixel background,
                                           const MarkRows<Form>& layer2_marks,
                                           const MarkRows<Form>& sprite_marks) {
        constexpr auto kClearMask = static_cast<Pixel>(~(kMaskBit << kFlagShift));
        uint8_t* bytes = frame_buffer.bytes.data();
        if constexpr (Form == PixelForm::k2bpp) {
            fill_rows_off_the_picture(bytes, background);
        }
        planes.follow<Form>(display, 0);
        planes.follow<Form>(display, 1);
        const auto allow_through = allow_row<Form>(layer2_marks.through);
        const auto allow_beside = allow_row<Form>(layer2_marks.beside);
        RunningScroll scrolls[2] = {{display, 0}, {display, 1}};
        for (int line_number = 0; line_number < kScreenHeight; ++line_number) {
            const LineScroll scroll1 = scrolls[0].line(line_number);
            const LineScroll scroll2 = scrolls[1].line(line_number);
            const LayerLine layer1(planes.row<Form>(display, 0, scroll1.y & 0xFF), scroll1);
            const LayerLine layer2(planes.row<Form>(display, 1, scroll2.y & 0xFF), scroll2);
            const bool through = layer2_marks.set_row(line_number) == layer2_marks.through.data();
            uint8_t* __restrict row = bytes + (kMargin + line_number) * Layout::kPitch;
            const uint8_t* __restrict colours1 = layer1.colours;
            const uint8_t* __restrict opaque1 = layer1.opaque;
            const uint8_t* __restrict colours2 = layer2.colours;
            const uint8_t* __restrict opaque2 = layer2.opaque;
            const uint8_t* __restrict allow =
                (through ? allow_through : allow_beside).data() + kMargin;
            const Pixel* __restrict after = sprite_marks.set_row(line_number) + kMargin;
            for (int i = 0; i < kScreenWidth; ++i) {
                const Pixel shown = opaque1[i];
                const auto under =
                    static_cast<Pixel>((colours1[i] & shown) | (background & ~shown));
                Pixel draw = opaque2[i] & allow[i];
                draw = static_cast<Pixel>(draw | (draw & kLayer2Bit) << kFlagShift);
                const auto written = static_cast<Pixel>(colours2[i] | kLayer2Bit << kFlagShift);
                auto p = static_cast<Pixel>((written & draw) | (under & ~draw));
                p = static_cast<Pixel>((p & kClearMask) | after[i]);
                std::memcpy(row + sizeof(Pixel) * (kMargin + i), &p, sizeof p);
            }
            uint8_t* right = row + sizeof(Pixel) * (kMargin + kScreenWidth);
            // The margins are never marked: there layer 2 tests the pixel's own mask bit.
            if constexpr (Form == PixelForm::k2bpp) {
                const PixelWord fill = each_byte(background);
                store_word(row, layer2_in_margin(on_background(layer1.left_colours(),
                                                               layer1.left_opaque(), fill),
                                                 layer2.left_colours(), layer2.left_opaque()));
                store_word(right, layer2_in_margin(on_background(layer1.right_colours(),
                                                                 layer1.right_opaque(), fill),
                                                   layer2.right_colours(), layer2.right_opaque()));
            } else {
                layers_in_margin_4bpp(row, layer1.left_colours(), layer1.left_opaque(),
                                      layer2.left_colours(), layer2.left_opaque());
                layers_in_margin_4bpp(right, layer1.right_colours(), layer1.right_opaque(),
                                      layer2.right_colours(), layer2.right_opaque());
            }
        }
    }
};

// In the 4bpp form, where the fill covers the margins too they start from it; the picture is
// written whole. The 2bpp passes fill all they do not draw.
template <PixelForm Form>
void fill_margins_first(const DisplayState& display, FrameBuffer& frame_buffer) {
    if (Form == PixelForm::k4bpp && background_fills_margins(display)) {
        fill_background(display, frame_buffer);
    }
}

template <PixelForm Form>
typename PixelLayout<Form>::Pixel background_of(const DisplayState& display) {
    return static_cast<typename PixelLayout<Form>::Pixel>(background_pixel(display));
}

}  // namespace

template <PixelForm Form>
void fill_with_layer1(const DisplayState& display, LayerPlanes& planes, FrameBuffer& frame_buffer) {
    fill_margins_first<Form>(display, frame_buffer);
    run_kernel<FillWithLayer1<Form>>(display, planes, frame_buffer, background_of<Form>(display));
}

template <PixelForm Form>
void fill_with_layers_between_windows(const DisplayState& display, LayerPlanes& planes,
                                      FrameBuffer& frame_buffer) {
    fill_margins_first<Form>(display, frame_buffer);
    run_kernel<FillWithLayersBetweenWindows<Form>>(
        display, planes, frame_buffer, background_of<Form>(display),
        layer2_window_marks<Form>(display), sprite_window_marks<Form>(display));
}

template void fill_with_layer1<PixelForm::k2bpp>(const DisplayState&, LayerPlanes&, FrameBuffer&);
template void fill_with_layer1<PixelForm::k4bpp>(const DisplayState&, LayerPlanes&, FrameBuffer&);
template void fill_with_layers_between_windows<PixelForm::k2bpp>(const DisplayState&, LayerPlanes&,
                                                                 FrameBuffer&);
template void fill_with_layers_between_windows<PixelForm::k4bpp>(const DisplayState&, LayerPlanes&,
                                                                 FrameBuffer&);

}  // namespace biosrt
