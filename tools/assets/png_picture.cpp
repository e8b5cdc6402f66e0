// The converter's PNG files, through the PNG reader: opened from a path, refused when huge or
// of a size the conversion cannot take, and read with their alpha or as palette indexes.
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

using PngFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The file opened up to its size, which is refused when huge or when `check` refuses it;
// `file` stays open for the read.
void open_png(const std::string& path, const SizeCheck& check, PngFile& file,
              std::optional<PngReader>& png) {
    file.reset(std::fopen(path.c_str(), "rb"));
    if (!file) {
        throw AssetError(path + ": cannot be read (" + std::strerror(errno) + ")");
    }
    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) == 0 && S_ISDIR(info.st_mode)) {
        throw AssetError(path + ": a folder, not a PNG picture");
    }
    png.emplace(file.get());
    if (!png->opened()) {
        throw AssetError(path + ": not a PNG picture (" + png->message() + ")");
    }
    // The converter's pictures are small; a huge one is refused before its pixels are read.
    constexpr uint32_t kMaxSide = 4096;
    if (png->width() > kMaxSide || png->height() > kMaxSide) {
        throw AssetError(path + ": " + std::to_string(png->width()) + " x " +
                         std::to_string(png->height()) + " pixels is too large");
    }
    if (check) {
        check(static_cast<int>(png->width()), static_cast<int>(png->height()));
    }
}

template <typename Image>
Image read_or_throw(const std::string& path, PngReader& png, std::optional<Image> image) {
    if (!image) {
        throw AssetError(path + ": a damaged PNG picture (" + png.message() + ")");
    }
    return std::move(*image);
}

}  // namespace

RgbaImage read_png_picture(const std::string& path, const SizeCheck& check) {
    PngFile file(nullptr, std::fclose);
    std::optional<PngReader> png;
    open_png(path, check, file, png);
    return read_or_throw(path, *png, png->read_with_alpha());
}

IndexedImage read_indexed_png_picture(const std::string& path, const SizeCheck& check) {
    PngFile file(nullptr, std::fclose);
    std::optional<PngReader> png;
    open_png(path, check, file, png);
    if (!png->indexed()) {
        throw AssetError(path + ": --indexed takes a palette PNG, and this one is not");
    }
    return read_or_throw(path, *png, png->read_indexed());
}

}  // namespace biosrt::assets
