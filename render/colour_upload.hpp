// Host colour table upload: loads the host colour table from the DisplayState's colour tables
// in the form the current ColourMode needs, once per frame tick.
#pragma once

#include "display/display_state.hpp"
#include "pc/virtual_pc.hpp"

namespace biosrt {

namespace colour_upload_detail {

inline constexpr int kPictureEntries = 0x40;
inline constexpr int kBackgroundEntry = 0x50;

// ShadeMap entries are shade levels 0-15; a larger value set behind the services' backs
// still picks one of the sixteen ShadeRgbTable entries.
inline const RgbEntry& shade_colour(const DisplayState& display, int shade) {
    return display.shade_rgb[display.shade_map[shade & 7] & 15];
}

}  // namespace colour_upload_detail

// Calls write(index, colour) for every host entry the upload of the current ColourMode loads,
// in upload order. The screenshot uses it too, so that it shows the colours the screen shows.
template <typename Write>
void for_each_uploaded_colour(const DisplayState& display, Write&& write) {
    using namespace colour_upload_detail;
    switch (display.colour_mode) {
        case 2:
        case 3:
            for (int i = 0; i < 256; ++i) {
                write(i, display.rgb_4bpp[i]);
            }
            return;
        case 1:
            for (int i = 0; i < 64; ++i) {
                write(kPictureEntries + i, display.rgb_2bpp[i]);
            }
            break;
        default:
            for (int i = 0; i < 64; ++i) {
                write(kPictureEntries + i,
                      shade_colour(display, display.shade_palettes[i / 4][i & 3]));
            }
            // The background fill of mode 0 shows as entry 50h, which no layer or sprite
            // produces.
            write(kBackgroundEntry, shade_colour(display, display.control >> 8));
            break;
    }
    for (int entry = 0; entry < 16; ++entry) {
        write(entry, display.fixed_colours[entry]);
    }
}

// Modes 0 and 1 write entries 0-0Fh and 40h-7Fh, modes 2 and 3 all 256; the entries a mode
// does not write keep what they held.
void upload_colour_table(const DisplayState& display, VirtualPc& pc);

}  // namespace biosrt
