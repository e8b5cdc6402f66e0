// Raw and PNG dumps of the HostScreen, both saved as whole files; the PNG through the shared
// PNG writer.
#include "app/screen_dump.hpp"

#include "extras/file_save.hpp"
#include "extras/png_file.hpp"
#include "render/picture_area.hpp"

namespace biosrt {

// Nothing is converted: the screen bytes stay indexes into the table, and the components keep
// their 6-bit values. With 256 colours the result is 64,000 + 768 = 64,768 bytes.
std::vector<uint8_t> screen_raw_bytes(const HostScreen& screen, const HostColourTable& colours) {
    std::vector<uint8_t> bytes(screen.begin(), screen.end());
    bytes.reserve(screen.size() + 3 * colours.size());
    for (const HostColour& colour : colours) {
        bytes.push_back(colour.red);
        bytes.push_back(colour.green);
        bytes.push_back(colour.blue);
    }
    return bytes;
}

namespace {

// Widening takes the full 6-bit value 63 to 252 | 3 = 255, so white stays full white, and 0 stays
// 0.
Rgb rgb_of(const HostColour& colour) {
    return {widen_intensity(colour.red), widen_intensity(colour.green),
            widen_intensity(colour.blue)};
}

}  // namespace

RgbImage screen_image(const HostScreen& screen, const HostColourTable& colours) {
    RgbImage image(kHostWidth, kHostHeight);
    // Screen and image are both stored row by row, so one index serves both; each screen byte
    // picks its colour from the table.
    for (std::size_t i = 0; i < screen.size(); ++i) {
        image.pixels[i] = rgb_of(colours[screen[i]]);
    }
    return image;
}

// Adds up the widths of the layout's areas, then copies the areas from left to right in the order
// picture_areas gives them.
RgbImage picture_image(const HostScreen& screen, const HostColourTable& colours, uint16_t layout) {
    const std::span<const HostRect> areas = picture_areas(layout);
    int width = 0;
    for (const HostRect& area : areas) {
        width += area.width;
    }
    // The height comes from the first area alone, so a layout needs at least one area, and no area
    // may be taller than the first.
    RgbImage image(width, areas.front().height);
    int left = 0;
    for (const HostRect& area : areas) {
        for (int y = 0; y < area.height; ++y) {
            for (int x = 0; x < area.width; ++x) {
                // On a screen 320 wide, pixel (2, 1) of an area at (8, 4) is read from 5 * 320 +
                // 10 = 1610.
                image.at(left + x, y) =
                    rgb_of(colours[screen[(area.y + y) * kHostWidth + area.x + x]]);
            }
        }
        left += area.width;
    }
    return image;
}

std::vector<uint8_t> screen_png_bytes(const HostScreen& screen, const HostColourTable& colours) {
    return png_bytes(screen_image(screen, colours));
}

bool write_screen_raw(const char* path, const HostScreen& screen, const HostColourTable& colours) {
    return save_encoded(path, screen_raw_bytes(screen, colours));
}

bool write_screen_png(const char* path, const HostScreen& screen, const HostColourTable& colours) {
    return save_encoded(path, screen_png_bytes(screen, colours));
}

}  // namespace biosrt
