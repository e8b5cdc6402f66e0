// For the picture example's test: "compare PICTURE.png SCREEN.png" tells whether the console
// picture on a 320 x 200 screen dump shows every pixel of the picture through the 12-bit
// colours; "mirror IN.png OUT.png" writes the picture turned left to right.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>

#include "extras/png_file.hpp"
#include "tools/assets/png_picture.hpp"

namespace {

using biosrt::Rgba;
using biosrt::RgbaImage;
using biosrt::assets::read_png_picture;

// A component as the screen shows it: to the nearest 4 bits, stored as 4 times that in 6
// bits, widened to 8 bits as the screen dump widens it.
int shown(int value) {
    const int six = 4 * static_cast<int>(std::lround(value / 17.0));
    return six << 2 | six >> 4;
}

int compare(const char* picture_path, const char* screen_path) {
    const RgbaImage picture = read_png_picture(picture_path);
    const RgbaImage screen = read_png_picture(screen_path);
    if (screen.width != 320 || screen.height != 200) {
        std::printf("%s is %d x %d, not a 320 x 200 screen\n", screen_path, screen.width,
                    screen.height);
        return 1;
    }
    int wrong = 0;
    for (int y = 0; y < picture.height && y < 144; ++y) {
        for (int x = 0; x < picture.width && x < 224; ++x) {
            const Rgba want = picture.at(x, y);
            const Rgba got = screen.at(48 + x, 28 + y);
            if (got.red != shown(want.red) || got.green != shown(want.green) ||
                got.blue != shown(want.blue)) {
                if (++wrong == 1) {
                    std::printf(
                        "pixel (%d, %d) of %s is %02X%02X%02X on the screen, not %02X%02X%02X\n", x,
                        y, picture_path, got.red, got.green, got.blue, shown(want.red),
                        shown(want.green), shown(want.blue));
                }
            }
        }
    }
    if (wrong > 0) {
        std::printf("%d pixels differ\n", wrong);
        return 1;
    }
    std::printf("the screen shows all %d x %d pixels of %s\n", picture.width, picture.height,
                picture_path);
    return 0;
}

int mirror(const char* in_path, const char* out_path) {
    const RgbaImage picture = read_png_picture(in_path);
    biosrt::RgbImage image(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgba colour = picture.at(picture.width - 1 - x, y);
            image.at(x, y) = {colour.red, colour.green, colour.blue};
        }
    }
    return biosrt::write_png(out_path, image) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 4 && std::strcmp(argv[1], "compare") == 0) {
            return compare(argv[2], argv[3]);
        }
        if (argc == 4 && std::strcmp(argv[1], "mirror") == 0) {
            return mirror(argv[2], argv[3]);
        }
    } catch (const std::exception& error) {
        std::printf("%s\n", error.what());
        return 1;
    }
    std::printf("usage: picture_check compare PICTURE.png SCREEN.png | mirror IN.png OUT.png\n");
    return 2;
}
