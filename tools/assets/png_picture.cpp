// The converter's PNG files, through the PNG reader: opened from a path, refused when huge,
// and read with their alpha.
#include "tools/assets/png_picture.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "extras/png_reader.hpp"
#include "tools/assets/asset_error.hpp"

namespace biosrt::assets {

namespace {

RgbaImage read_picture(const std::string& path, const ConvertOptions* options) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         std::fclose);
    if (!file) {
        throw AssetError(path + ": cannot be read (" + std::strerror(errno) + ")");
    }
    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) == 0 && S_ISDIR(info.st_mode)) {
        throw AssetError(path + ": a folder, not a PNG picture");
    }
    PngReader png(file.get());
    if (!png.opened()) {
        throw AssetError(path + ": not a PNG picture (" + png.message() + ")");
    }
    // The converter's pictures are small; a huge one is refused before its pixels are read.
    constexpr uint32_t kMaxSide = 4096;
    if (png.width() > kMaxSide || png.height() > kMaxSide) {
        throw AssetError(path + ": " + std::to_string(png.width()) + " x " +
                         std::to_string(png.height()) + " pixels is too large");
    }
    if (options != nullptr) {
        check_picture_size(static_cast<int>(png.width()), static_cast<int>(png.height()), path,
                           *options);
    }
    std::optional<RgbaImage> picture = png.read_with_alpha();
    if (!picture) {
        throw AssetError(path + ": a damaged PNG picture (" + png.message() + ")");
    }
    return std::move(*picture);
}

}  // namespace

RgbaImage read_png_picture(const std::string& path) {
    return read_picture(path, nullptr);
}

RgbaImage read_png_picture(const std::string& path, const ConvertOptions& options) {
    return read_picture(path, &options);
}

}  // namespace biosrt::assets
