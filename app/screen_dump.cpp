// Raw and PNG dumps of the HostScreen, both saved as whole files; the PNG through the shared
// PNG writer.
#include "app/screen_dump.hpp"

#include "extras/file_save.hpp"
#include "extras/png_file.hpp"

namespace biosrt {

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

std::vector<uint8_t> screen_png_bytes(const HostScreen& screen, const HostColourTable& colours) {
    RgbImage image(kHostWidth, kHostHeight);
    for (std::size_t i = 0; i < screen.size(); ++i) {
        const HostColour& colour = colours[screen[i]];
        image.pixels[i] = {widen_intensity(colour.red), widen_intensity(colour.green),
                           widen_intensity(colour.blue)};
    }
    return png_bytes(image);
}

bool write_screen_raw(const char* path, const HostScreen& screen, const HostColourTable& colours) {
    return save_encoded(path, screen_raw_bytes(screen, colours));
}

bool write_screen_png(const char* path, const HostScreen& screen, const HostColourTable& colours) {
    return save_encoded(path, screen_png_bytes(screen, colours));
}

}  // namespace biosrt
