// The converter's pictures, read from PNG files of any colour type and depth as 8-bit RGBA.
#pragma once

#include <string>

#include "pc/rgb_image.hpp"

namespace biosrt::assets {

// Throws AssetError naming the file when it cannot be opened, is not a PNG, is too large or
// is damaged.
RgbaImage read_png_picture(const std::string& path);

}  // namespace biosrt::assets
