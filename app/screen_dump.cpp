// Raw and PNG dumps of the HostScreen, the PNG made in memory through libpng; both saved as
// whole files.
#include "app/screen_dump.hpp"

#include <png.h>

#include <array>
#include <cerrno>

#include "extras/file_save.hpp"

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

bool save_bytes(const char* path, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) {
        errno = ENOMEM;
        return false;
    }
    return save_file(path, bytes.data(), bytes.size()) == kFileDone;
}

}  // namespace

std::vector<uint8_t> screen_raw_bytes(const HostScreen& screen, const HostColourTable& colours) {
    std::vector<uint8_t> bytes(screen.begin(), screen.end());
    bytes.reserve(screen.size() + 3 * colours.size());
    for (const HostColour& colour : colours) {
        bytes.push_back(colour.red);
        bytes.push_back(colour.green);
        bytes.push_back(colour.blue);
    }
    return bytes;
}

std::vector<uint8_t> screen_png_bytes(const HostScreen& screen, const HostColourTable& colours) {
    PngOutput output;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    std::array<png_byte, kHostWidth * 3> row{};
    // libpng reports errors by longjmp; nothing with a destructor is made between here and
    // there, and `output` and `row` outlive the jump.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &output, append_png_bytes, flush_nothing);
    png_set_IHDR(png, info, kHostWidth, kHostHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kHostHeight; ++y) {
        for (int x = 0; x < kHostWidth; ++x) {
            const HostColour& colour = colours[screen[y * kHostWidth + x]];
            row[3 * x] = widen_intensity(colour.red);
            row[3 * x + 1] = widen_intensity(colour.green);
            row[3 * x + 2] = widen_intensity(colour.blue);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::move(output.bytes);
}

bool write_screen_raw(const char* path, const HostScreen& screen, const HostColourTable& colours) {
    return save_bytes(path, screen_raw_bytes(screen, colours));
}

bool write_screen_png(const char* path, const HostScreen& screen, const HostColourTable& colours) {
    return save_bytes(path, screen_png_bytes(screen, colours));
}

}  // namespace biosrt
