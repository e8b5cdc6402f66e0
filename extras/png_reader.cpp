// The PNG reader, through libpng's simplified API.
#include "extras/png_reader.hpp"

#include <png.h>

namespace biosrt {

// libpng's simplified reader keeps its own state and returns instead of jumping.
struct PngReader::Decoder {
    png_image png{};
};

PngReader::PngReader(std::string_view bytes) : decoder_(std::make_unique<Decoder>()) {
    decoder_->png.version = PNG_IMAGE_VERSION;
    opened_ = png_image_begin_read_from_memory(&decoder_->png, bytes.data(), bytes.size()) != 0;
}

PngReader::PngReader(std::FILE* file) : decoder_(std::make_unique<Decoder>()) {
    decoder_->png.version = PNG_IMAGE_VERSION;
    opened_ = png_image_begin_read_from_stdio(&decoder_->png, file) != 0;
}

// libpng frees its state itself after a failure and after the pixels are read; freeing it
// again does nothing.
PngReader::~PngReader() {
    png_image_free(&decoder_->png);
}

uint32_t PngReader::width() const {
    return decoder_->png.width;
}

uint32_t PngReader::height() const {
    return decoder_->png.height;
}

std::optional<RgbImage> PngReader::read_onto_black() {
    static_assert(sizeof(Rgb) == 3, "an image row is red, green, blue bytes");
    decoder_->png.format = PNG_FORMAT_RGB;
    RgbImage image(static_cast<int>(width()), static_cast<int>(height()));
    const png_color black{0, 0, 0};
    if (png_image_finish_read(&decoder_->png, &black, image.pixels.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    return image;
}

std::optional<RgbaImage> PngReader::read_with_alpha() {
    static_assert(sizeof(Rgba) == 4, "an image row is red, green, blue, alpha bytes");
    decoder_->png.format = PNG_FORMAT_RGBA;
    RgbaImage image(static_cast<int>(width()), static_cast<int>(height()));
    if (png_image_finish_read(&decoder_->png, nullptr, image.pixels.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    return image;
}

bool PngReader::indexed() const {
    return (decoder_->png.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
}

// A palette file's colour map is its palette in the file's order, the pixels its indices.
std::optional<IndexedImage> PngReader::read_indexed() {
    static_assert(sizeof(Rgba) == 4, "a colour map entry is red, green, blue, alpha bytes");
    decoder_->png.format = PNG_FORMAT_RGBA_COLORMAP;
    IndexedImage image{PixelImage<uint8_t>(static_cast<int>(width()), static_cast<int>(height())),
                       std::vector<Rgba>(PNG_MAX_PALETTE_LENGTH)};
    if (png_image_finish_read(&decoder_->png, nullptr, image.indices.pixels.data(), 0,
                              image.palette.data()) == 0) {
        return std::nullopt;
    }
    image.palette.resize(decoder_->png.colormap_entries);
    return image;
}

std::string PngReader::message() const {
    return decoder_->png.message;
}

}  // namespace biosrt
