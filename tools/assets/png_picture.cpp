// The PNG reader, through libpng's simplified API, which turns every colour type, depth,
// palette and tRNS chunk into 8-bit RGBA.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "tools/assets/asset_error.hpp"
#include "tools/assets/picture.hpp"

namespace biosrt::assets {

Picture read_png_picture(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    if (!file) {
        throw AssetError(path + ": cannot be read (" + std::strerror(errno) + ")");
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_stdio(&image, file.get()) == 0) {
        throw AssetError(path + ": not a PNG picture (" + image.message + ")");
    }
    // The converter's pictures are small; a huge one is refused before its pixels are read.
    constexpr png_uint_32 kMaxSide = 4096;
    if (image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        throw AssetError(path + ": " + std::to_string(image.width) + " x " +
                         std::to_string(image.height) + " pixels is too large");
    }
    image.format = PNG_FORMAT_RGBA;
    Picture picture(static_cast<int>(image.width), static_cast<int>(image.height));
    static_assert(sizeof(Rgba) == 4, "a picture row is red, green, blue, alpha bytes");
    if (png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr) == 0) {
        const std::string message = image.message;
        png_image_free(&image);
        throw AssetError(path + ": a damaged PNG picture (" + message + ")");
    }
    return picture;
}

}  // namespace biosrt::assets
