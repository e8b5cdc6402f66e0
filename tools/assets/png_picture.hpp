// The converter's pictures, read from PNG files of any colour type and depth as 8-bit RGBA, or
// from palette PNG files as their palette indexes.
#pragma once

#include <string>

#include "extras/png_reader.hpp"
#include "pc/rgb_image.hpp"

namespace biosrt::assets {

// Throws AssetError naming the file when it cannot be opened, is not a PNG, is too large or
// is damaged.
RgbaImage read_png_picture(const std::string& path);
// As read_png_picture; also throws when the file is no palette PNG.
IndexedImage read_indexed_png_picture(const std::string& path);

}  // namespace biosrt::assets
