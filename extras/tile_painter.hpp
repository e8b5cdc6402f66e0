// Tiles as the state views show them: each pixel through the renderer's own row decoding,
// transparency rule and host colour index, in the colour the colour upload gives that index.
// Inline, so that each view's loop over its tiles is compiled for its own scale.
#pragma once

#include <array>
#include <cstdint>

#include "display/display_state.hpp"
#include "extras/view_drawing.hpp"
#include "pc/rgb_image.hpp"
#include "render/frame_buffer.hpp"
#include "render/screen_output.hpp"
#include "render/tile_row.hpp"

namespace biosrt {

using PictureColours = std::array<Rgb, 256>;

// The colour each host index shows once the colour upload of the current ColourMode has run;
// the entries it leaves alone, which no picture pixel of the mode reaches, stay black.
PictureColours picture_colours(const DisplayState& display);

// Tile pixels as a layer or a sprite draws them, in the pixel form of the current ColourMode.
class TilePainter {
  public:
    explicit TilePainter(const DisplayState& display)
        : display_(display),
          four_bpp_(display.uses_4bpp_form()),
          colours_(picture_colours(display)) {}

    // Whether colour number b is drawn with `palette` (0-15), and the colour it is drawn in.
    bool opaque(uint8_t b, unsigned palette) const {
        return four_bpp_ ? opaque_in<PixelForm::k4bpp>(b, palette)
                         : opaque_in<PixelForm::k2bpp>(b, palette);
    }
    const Rgb& colour(uint8_t b, unsigned palette) const {
        return four_bpp_ ? colour_in<PixelForm::k4bpp>(b, palette)
                         : colour_in<PixelForm::k2bpp>(b, palette);
    }

    // The 8 colour numbers of row y of tile 0-511, in screen order.
    std::array<uint8_t, 8> row(unsigned tile, int y, bool hflip, bool vflip) const {
        std::array<uint8_t, 8> bytes{};
        store_word(bytes.data(), tile_row(&display_.tiles[tile * kTilePixels], y, hflip, vflip));
        return bytes;
    }

    // Tile 0-511 with its top-left pixel at (left, top), each pixel `scale` wide and high;
    // where the palette leaves a pixel transparent, the checkerboard.
    void paint(RgbImage& image, int left, int top, int scale, unsigned tile, unsigned palette,
               bool hflip, bool vflip) const {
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
                        image.at(x, y) = drawn ? shown : view_checker(x, y);
                    }
                }
            }
        }
    }

  private:
    template <PixelForm Form>
    static bool opaque_in(uint8_t b, unsigned palette) {
        using Layout = PixelLayout<Form>;
        return Layout::draws_colour0(palette) || (b & Layout::kColourBits) != 0;
    }
    template <PixelForm Form>
    const Rgb& colour_in(uint8_t b, unsigned palette) const {
        using Layout = PixelLayout<Form>;
        return colours_[host_index<Form>(
            static_cast<uint8_t>(b | palette << Layout::kPaletteShift))];
    }

    const DisplayState& display_;
    bool four_bpp_;
    PictureColours colours_;
};

}  // namespace biosrt
