// The converter's pictures, read from PNG files of any colour type and depth as 8-bit RGBA, or
// from palette PNG files as their palette indexes.
#pragma once

#include <functional>
#include <string>

#include "extras/png_reader.hpp"
#include "pc/rgb_image.hpp"

namespace biosrt::assets {

// What a picture's size alone can refuse: called with the width and height the file's header
// gives, before its pixels are read; throws AssetError.
using SizeCheck = std::function<void(int width, int height)>;

// Throws AssetError naming the file when it cannot be opened, is a folder, is not a PNG, is
// too large, has a size `check` refuses, or is damaged.
RgbaImage read_png_picture(const std::string& path, const SizeCheck& check = {});
// As read_png_picture; also throws when the file is no palette PNG.
IndexedImage read_indexed_png_picture(const std::string& path, const SizeCheck& check = {});

}  // namespace biosrt::assets
