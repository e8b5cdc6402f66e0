// A page writes and reads no PNG files: its screenshots are the canvas's own PNG, and the
// options that would write PNG files are refused before the program starts. So this build has
// no libpng, and the functions of extras/png_file.hpp say they cannot.
#include <cerrno>

#include "extras/png_file.hpp"

namespace biosrt {

std::vector<uint8_t> png_bytes(const RgbImage&) {
    return {};
}

bool write_png(const char*, const RgbImage&) {
    errno = ENOTSUP;
    return false;
}

PngRead read_png(std::string_view, int, int) {
    return {{}, "a page reads no PNG files"};
}

}  // namespace biosrt
