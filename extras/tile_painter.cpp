// The colours of the state views' tile pixels.
#include "extras/tile_painter.hpp"

#include "render/colour_upload.hpp"

namespace biosrt {

PictureColours picture_colours(const DisplayState& display) {
    PictureColours colours{};
    for_each_uploaded_colour(display, [&colours](int index, const RgbEntry& colour) {
        colours[index] = view_rgb(colour);
    });
    return colours;
}

}  // namespace biosrt
