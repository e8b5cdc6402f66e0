// Raw and PNG dumps of the HostScreen, the PNG through libpng.
#include "app/screen_dump.hpp"

#include <png.h>

#include <array>
#include <cstdio>

namespace biosrt {
bool write_screen_raw(const char* path, const HostScreen& screen, const HostColourTable& colours) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    std::array<uint8_t, 256 * 3> table{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        table[3 * i] = colours[i].red;
        table[3 * i + 1] = colours[i].green;
        table[3 * i + 2] = colours[i].blue;
    }
    const bool written = std::fwrite(screen.data(), 1, screen.size(), file) == screen.size() &&
                         std::fwrite(table.data(), 1, table.size(), file) == table.size();
    return std::fclose(file) == 0 && written;
}

bool write_screen_png(const char* path, const HostScreen& screen, const HostColourTable& colours) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        return false;
    }
    std::array<png_byte, kHostWidth * 3> row{};
    // libpng reports errors by longjmp; nothing with a destructor lives between here and there.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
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
    return std::fclose(file) == 0;
}

}  // namespace biosrt
