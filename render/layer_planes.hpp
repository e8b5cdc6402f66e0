// The two tile layers kept decoded as 256 x 256 planes, one byte a pixel: its colour byte
// with the palette bits in, and beside it whether the pixel is opaque. A pixel row is decoded
// the first time a line shows it and serves every later frame until the tiles, the layer's
// map or the pixel form change, which the DisplayState's revision counters tell.
#pragma once

#include <array>
#include <cstdint>

#include "display/display_state.hpp"
#include "render/frame_buffer.hpp"

namespace biosrt {

class LayerPlanes {
  public:
    // A row holds the plane's 256 pixels and then the first 232 again, so that the 232 pixels
    // of a line are one run from any tile column on.
    static constexpr int kRowPixels = 512;
    static constexpr int kLinePixels = 232;

    struct Row {
        const uint8_t* colours;  // tile byte OR palette bits, per pixel
        const uint8_t* opaque;   // 0xFF where the layer draws, 0 where it is transparent
        bool any_opaque;
    };

    // Forgets the decoded rows of `layer`'s plane unless they were decoded from the display's
    // tiles and map as they are, in the pixel form `Form`. Once a composition, before row().
    template <PixelForm Form>
    void follow(const DisplayState& display, int layer) {
        Plane& plane = planes_[layer];
        const Source source{display.revisions.tiles, display.revisions.maps[layer],
                            Form == PixelForm::k4bpp};
        if (!plane.valid || !(plane.source == source)) {
            plane.decoded.fill(false);
            plane.source = source;
            plane.valid = true;
        }
    }

    // Pixel row y (0-255) of `layer`'s plane in the pixel form `Form`, decoded if it is not.
    template <PixelForm Form>
    Row row(const DisplayState& display, int layer, int y) {
        Plane& plane = planes_[layer];
        if (!plane.decoded[y]) {
            decode_row<Form>(display, layer, y);
        }
        return {plane.colours[y].data(), plane.opaque[y].data(), plane.any_opaque[y]};
    }

  private:
    struct Source {
        uint32_t tiles_revision = 0;
        uint32_t map_revision = 0;
        bool wide = false;  // the 4bpp form
        bool operator==(const Source&) const = default;
    };

    struct Plane {
        std::array<std::array<uint8_t, kRowPixels>, 256> colours;
        std::array<std::array<uint8_t, kRowPixels>, 256> opaque;
        std::array<bool, 256> any_opaque;
        std::array<bool, 256> decoded;
        Source source;
        bool valid = false;
    };

    template <PixelForm Form>
    void decode_row(const DisplayState& display, int layer, int y);

    std::array<Plane, 2> planes_;
};

}  // namespace biosrt
