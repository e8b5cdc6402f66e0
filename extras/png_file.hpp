// RgbImages as 8-bit RGB PNG files, made in memory through libpng and saved whole, and PNG
// files of any kind read back as RgbImages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/rgb_image.hpp"

namespace biosrt {

// The PNG file's bytes; empty when libpng fails.
std::vector<uint8_t> png_bytes(const RgbImage& image);

// Saves the PNG as the file `path` by the rules of save_file; false with errno set when the
// file could not be written, leaving an earlier file as it was.
bool write_png(const char* path, const RgbImage& image);

struct PngRead {
    RgbImage image;
    std::string error;  // empty when read; otherwise why not, for "FILE: ..." messages
};

// The picture of a PNG file's bytes, which must be `width` x `height`: any colour type and
// depth, composed onto black where it has transparency. Another size is an error found
// before any pixel is decoded.
PngRead read_png(std::string_view bytes, int width, int height);

}  // namespace biosrt
