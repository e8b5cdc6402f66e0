// Host colour table upload.
#include "render/colour_upload.hpp"

namespace biosrt {
namespace {

constexpr int kPictureEntries = 0x40;
constexpr uint8_t kBackgroundEntry = 0x50;

void write_entry(VirtualPc& pc, int index, const RgbEntry& colour) {
    pc.write_colour(static_cast<uint8_t>(index), colour.red, colour.green, colour.blue);
}

// ShadeMap entries are shade levels 0-15; a larger value set behind the services' backs
// still picks one of the sixteen ShadeRgbTable entries.
const RgbEntry& shade_colour(const DisplayState& display, int shade) {
    return display.shade_rgb[display.shade_map[shade & 7] & 15];
}

void upload_fixed_colours(const DisplayState& display, VirtualPc& pc) {
    for (int entry = 0; entry < 16; ++entry) {
        write_entry(pc, entry, display.fixed_colours[entry]);
    }
}

void upload_shades(const DisplayState& display, VirtualPc& pc) {
    for (int i = 0; i < 64; ++i) {
        write_entry(pc, kPictureEntries + i,
                    shade_colour(display, display.shade_palettes[i / 4][i & 3]));
    }
    // The background fill of mode 0 shows as entry 50h, which no layer or sprite produces.
    write_entry(pc, kBackgroundEntry, shade_colour(display, display.control >> 8));
    upload_fixed_colours(display, pc);
}

}  // namespace

void upload_colour_table(const DisplayState& display, VirtualPc& pc) {
    switch (display.colour_mode) {
        case 1:
            for (int i = 0; i < 64; ++i) {
                write_entry(pc, kPictureEntries + i, display.rgb_2bpp[i]);
            }
            upload_fixed_colours(display, pc);
            break;
        case 2:
        case 3:
            for (int i = 0; i < 256; ++i) {
                write_entry(pc, i, display.rgb_4bpp[i]);
            }
            break;
        default:
            upload_shades(display, pc);
            break;
    }
}

}  // namespace biosrt
