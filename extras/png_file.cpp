// The PNG writer, and the reading back of a picture of a known size through the PNG reader.
#include "extras/png_file.hpp"

#include <png.h>

#include "extras/file_save.hpp"
#include "extras/png_reader.hpp"

namespace biosrt {
namespace {

struct PngOutput {
    std::vector<uint8_t> bytes;
    bool failed = false;
};

// libpng's write callback. No C++ exception may cross libpng's C frames: a failed append is
// noted and reported by png_error, which leaves by longjmp, once no handler is active.
void append_png_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    try {
        output->bytes.insert(output->bytes.end(), data, data + length);
    } catch (...) {
        output->failed = true;
    }
    if (output->failed) {
        png_error(png, "out of memory");
    }
}

void flush_nothing(png_structp) {}

}  // namespace

std::vector<uint8_t> png_bytes(const RgbImage& image) {
    static_assert(sizeof(Rgb) == 3, "an image row is red, green, blue bytes");
    PngOutput output;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // libpng reports errors by longjmp; nothing with a destructor is made between here and
    // there, and `output` outlives the jump.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &output, append_png_bytes, flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        // libpng's row type is not const, though it only reads the row.
        png_write_row(png,
                      const_cast<png_bytep>(reinterpret_cast<const png_byte*>(&image.at(0, y))));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::move(output.bytes);
}

bool write_png(const char* path, const RgbImage& image) {
    return save_encoded(path, png_bytes(image));
}

PngRead read_png(std::string_view bytes, int width, int height) {
    PngRead read;
    if (bytes.empty()) {
        read.error = "an empty file";
        return read;
    }
    PngReader png(bytes);
    if (!png.opened()) {
        read.error = "unreadable as PNG (" + png.message() + ")";
        return read;
    }
    if (png.width() != static_cast<uint32_t>(width) ||
        png.height() != static_cast<uint32_t>(height)) {
        read.error = "the picture is " + std::to_string(png.width()) + " x " +
                     std::to_string(png.height()) + ", not " + std::to_string(width) + " x " +
                     std::to_string(height);
        return read;
    }
    std::optional<RgbImage> image = png.read_onto_black();
    if (!image) {
        read.error = "a damaged PNG (" + png.message() + ")";
        return read;
    }
    read.image = std::move(*image);
    return read;
}

}  // namespace biosrt
