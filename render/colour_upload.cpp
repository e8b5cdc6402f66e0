// Host colour table upload.
#include "render/colour_upload.hpp"

namespace biosrt {

// Narrowing the index to a byte loses nothing, since the upload's entries run from 0 to 255.
void upload_colour_table(const DisplayState& display, VirtualPc& pc) {
    for_each_uploaded_colour(display, [&pc](int index, const RgbEntry& colour) {
        pc.write_colour(static_cast<uint8_t>(index), colour.red, colour.green, colour.blue);
    });
}

}  // namespace biosrt
