// RgbImages as 8-bit RGB PNG files, made in memory through libpng and saved whole.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/rgb_image.hpp"

namespace biosrt {

// The PNG file's bytes; empty when libpng fails.
std::vector<uint8_t> png_bytes(const RgbImage& image);

// Saves the PNG as the file `path` by the rules of save_file; false with errno set when the
// file could not be written, leaving an earlier file as it was.
bool write_png(const char* path, const RgbImage& image);

}  // namespace biosrt
