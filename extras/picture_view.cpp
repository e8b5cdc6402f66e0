// The picture view, composed by the renderer itself on a buffer of its own.
#include "extras/picture_view.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "extras/pixel_explain.hpp"
#include "extras/view_drawing.hpp"
#include "render/colour_upload.hpp"
#include "render/compose.hpp"
#include "render/screen_output.hpp"
#include "render/window_marks.hpp"

namespace biosrt {
namespace {

// Shows the state as a picture by composing it, turning each composed byte into RGB through a
// 256-entry table and doubling the pixels. Hidden passes are switched off in a copy of the state
// before composing, so colours, window tints and pixel descriptions all follow the same reduced
// state. The table starts from the host's colours and takes the state's own upload on top. Tints
// are blended into the finished picture, and the caption goes into the rows below it. The caller
// may keep the canvas and image for the next drawing.
constexpr Rgb kLayer2MaskTint = kLayer2WindowOutline;
constexpr Rgb kSpriteMaskTint = kSpriteWindowTint;

// The sums are formed as int, so 255 + 255 does not wrap before it is halved; odd sums round down.
Rgb blend(Rgb a, Rgb b) {
    return {static_cast<uint8_t>((a.red + b.red) / 2),
            static_cast<uint8_t>((a.green + b.green) / 2),
            static_cast<uint8_t>((a.blue + b.blue) / 2)};
}

// The colour table as the upload of this state leaves it on top of the host's.
HostColourTable uploaded(const DisplayState& display, const HostColourTable& host_colours) {
    // Works on a copy, so the host's table is untouched and entries the upload does not reach keep
    // the host's colour. An entry uploaded twice ends with the later colour.
    HostColourTable colours = host_colours;
    for_each_uploaded_colour(display, [&colours](int index, const RgbEntry& c) {
        colours[index] = {static_cast<uint8_t>(c.red & 0x3F), static_cast<uint8_t>(c.green & 0x3F),
                          static_cast<uint8_t>(c.blue & 0x3F)};
    });
    return colours;
}

// With layer 1 and the sprites hidden and the masks shown, this gives "next picture; hidden: layer
// 1, sprites; window masks shown (keys 1-4)".
std::string caption(const PictureToggles& t) {
    std::string hidden;
    const auto add = [&hidden](bool on, const char* name) {
        if (on) {
            hidden += (hidden.empty() ? "" : ", ") + std::string(name);
        }
    };
    add(t.layer1_hidden, "layer 1");
    add(t.layer2_hidden, "layer 2");
    add(t.sprites_hidden, "sprites");
    std::string text = "next picture";
    text += hidden.empty() ? "" : "; hidden: " + hidden;
    text += t.masks_shown ? "; window masks shown" : "";
    return text + " (keys 1-4)";
}

// Tints by the window marks and not by what was drawn, so a masked pixel is tinted even where the
// layer or sprite would have been transparent. `display` is the state with hidden passes cleared,
// so a hidden layer 2 or hidden sprites bring no tint. `Form` must be the form that state is
// composed in.
template <PixelForm Form>
void tint_masks(const DisplayState& display, RgbImage& image) {
    const bool layer2 = (display.control & kControlLayer2) != 0;
    const bool sprites = (display.control & kControlSprites) != 0;
    const MarkRows<Form> layer2_marks = layer2_window_marks<Form>(display);
    const MarkRows<Form> sprite_marks = sprite_window_marks<Form>(display);
    // Brings the pixel's flag byte down to the low bits, where kMaskBit is tested.
    constexpr int kShift = 8 * PixelLayout<Form>::kFlagOffset;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // Mark columns count the buffer's left margin, while mark rows start at the picture's
            // first line.
            const int column = FrameBuffer::kMargin + x;
            const bool layer2_masked =
                layer2 && ((layer2_marks.set_row(y)[column] >> kShift) & kMaskBit) != 0;
            const bool sprite_masked =
                sprites && ((sprite_marks.set_row(y)[column] >> kShift) & kMaskBit) != 0;
            if (!layer2_masked && !sprite_masked) {
                continue;
            }
            // Stripes of one tint or the other, both where both windows mask.
            const bool first = ((x + y) / 3) % 2 == 0;
            // Where both windows mask, x + y from 0 to 2 takes the layer-2 tint, 3 to 5 the sprite
            // tint and so on, which makes diagonal stripes.
            const Rgb tint =
                layer2_masked && (!sprite_masked || first) ? kLayer2MaskTint : kSpriteMaskTint;
            for (int dy = 0; dy < kPictureScale; ++dy) {
                for (int dx = 0; dx < kPictureScale; ++dx) {
                    Rgb& pixel = image.at(x * kPictureScale + dx, y * kPictureScale + dy);
                    pixel = blend(pixel, tint);
                }
            }
        }
    }
}

// The composed picture's pixels into the view's rows, each at twice its size: a pixel's two
// colours are written as eight bytes, the last two of which the next pixel writes over (and,
// at the row's end, the copy of the row below).
template <PixelForm Form>
void widen_picture(const FrameBuffer& frame, const std::array<Rgb, 256>& rgb, RgbImage& image) {
    // Two colours are six bytes, which fit an eight-byte value; another scale or colour size would
    // break the copying below.
    static_assert(kPictureScale == 2 && sizeof(Rgb) == 3);
    std::array<uint64_t, 256> pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        std::array<Rgb, 2> pair{rgb[i], rgb[i]};
        // Copied as bytes in both directions, so the machine's byte order does not matter. The two
        // bytes left over stay zero.
        std::memcpy(&pairs[i], pair.data(), sizeof pair);
    }
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* from = pixel_at<Form>(frame, FrameBuffer::kMargin, FrameBuffer::kMargin + y);
        Rgb* row = &image.at(0, y * kPictureScale);
        auto* bytes = reinterpret_cast<unsigned char*>(row);
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint64_t pair = pairs[host_index<Form>(from[x * PixelLayout<Form>::kStride])];
            // The pixel at x = 1 writes bytes 6 to 13, and x = 2 then replaces 12 and 13. The
            // columns must therefore go from left to right.
            std::memcpy(bytes + 2 * sizeof(Rgb) * x, &pair, sizeof pair);
        }
        // Has to follow the whole row, since it also replaces the two bytes that ran past the
        // row's end. It relies on the image being exactly kPictureViewWidth wide, so that the row
        // below starts there.
        std::copy(row, row + kPictureViewWidth, row + kPictureViewWidth);
    }
}

}  // namespace

// Bits are only cleared: a pass that is already off in the ControlWord stays off whatever the
// toggles say.
DisplayState shown_state(const DisplayState& display, const PictureToggles& toggles) {
    DisplayState shown = display;
    shown.control =
        static_cast<uint16_t>(shown.control & ~((toggles.layer1_hidden ? kControlLayer1 : 0) |
                                                (toggles.layer2_hidden ? kControlLayer2 : 0) |
                                                (toggles.sprites_hidden ? kControlSprites : 0)));
    return shown;
}

void draw_picture_view(const DisplayState& display, const HostColourTable& host_colours,
                       const PictureToggles& toggles, PictureCanvas& canvas, RgbImage& image) {
    // A copy of the state only where a toggle hides a pass.
    std::unique_ptr<DisplayState> hidden;
    if (toggles.layer1_hidden || toggles.layer2_hidden || toggles.sprites_hidden) {
        hidden = std::make_unique<DisplayState>(shown_state(display, toggles));
    }
    // Refers to the caller's state or to the copy, which `hidden` keeps alive until the function
    // ends.
    const DisplayState& shown = hidden ? *hidden : display;
    const FrameBuffer& frame = canvas.frame;
    compose_frame(shown, canvas.planes, canvas.frame);
    const HostColourTable colours = uploaded(shown, host_colours);
    // Colours are widened once for each host entry, so the picture loop only looks them up.
    std::array<Rgb, 256> rgb{};
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = {widen_intensity(colours[i].red), widen_intensity(colours[i].green),
                  widen_intensity(colours[i].blue)};
    }
    const bool wide = shown.uses_4bpp_form();
    constexpr int kPictureRows = kScreenHeight * kPictureScale;
    // An image of another size, such as the empty one of the overload below, is replaced; one of
    // the right size keeps its memory.
    if (image.width != kPictureViewWidth || image.height != kPictureViewHeight) {
        image = RgbImage(kPictureViewWidth, kPictureViewHeight, kViewBackground);
    } else {
        // The picture's rows are all drawn over; the caption's are cleared for its text.
        std::fill(image.pixels.begin() + static_cast<std::ptrdiff_t>(kPictureRows) * image.width,
                  image.pixels.end(), kViewBackground);
    }
    if (wide) {
        widen_picture<PixelForm::k4bpp>(frame, rgb, image);
    } else {
        widen_picture<PixelForm::k2bpp>(frame, rgb, image);
    }
    // Must come after the widening, which would write over the tints.
    if (toggles.masks_shown) {
        if (wide) {
            tint_masks<PixelForm::k4bpp>(shown, image);
        } else {
            tint_masks<PixelForm::k2bpp>(shown, image);
        }
    }
    draw_view_text(image, 2, kPictureRows + 3, caption(toggles), {220, 220, 220});
}

RgbImage draw_picture_view(const DisplayState& display, const HostColourTable& host_colours,
                           const PictureToggles& toggles) {
    // This canvas lasts for one call, so nothing is carried over to the next drawing.
    const auto canvas = std::make_unique<PictureCanvas>();
    RgbImage image;
    draw_picture_view(display, host_colours, toggles, *canvas, image);
    return image;
}

std::string describe_picture_view(const DisplayState& display, const HostColourTable& host_colours,
                                  const PictureToggles& toggles, int x, int y) {
    // Both view pixels of a pair lead back to one screen pixel: (101, 41) is pixel (50, 20).
    const int px = x / kPictureScale;
    const int py = y / kPictureScale;
    // The signs are tested on x and y themselves, because -1 / 2 is 0 and would pass for pixel 0.
    // Points in the caption fall out by their row.
    if (x < 0 || y < 0 || px >= kScreenWidth || py >= kScreenHeight) {
        return {};
    }
    const auto shown = std::make_unique<DisplayState>(shown_state(display, toggles));
    return summary(explain_pixel(*shown, uploaded(*shown, host_colours), px, py));
}

}  // namespace biosrt
