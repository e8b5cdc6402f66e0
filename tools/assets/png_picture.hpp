// The converter's pictures, read from PNG files of any colour type and depth as 8-bit RGBA.
#pragma once

#include <string>

#include "pc/rgb_image.hpp"
#include "tools/assets/conversion.hpp"

namespace biosrt::assets {

// Throws AssetError naming the file when it cannot be opened, is not a PNG, is too large or
// is damaged.
RgbaImage read_png_picture(const std::string& path);
// The same for a conversion with `options`: a size they cannot take (check_picture_size) is
// refused from the file's header, before its pixels are read.
RgbaImage read_png_picture(const std::string& path, const ConvertOptions& options);

}  // namespace biosrt::assets
