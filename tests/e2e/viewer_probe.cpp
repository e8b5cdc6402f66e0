// The state viewer test's eyes: finds a PNG picture pixel for pixel in an xwd capture of a
// window, and turns a capture into a PNG file.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "xwd_capture.hpp"

namespace {

using Image = e2e::Capture;

// A path that cannot be opened gives an empty byte vector, which read_xwd refuses as too short, so
// a missing file and a file of another kind both come back as nothing. The reason in error is
// dropped here; main prints one message for both.
std::optional<Image> read_capture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> xwd(std::istreambuf_iterator<char>(in), {});
    std::string error;
    return e2e::read_xwd(xwd, error);
}

std::optional<Image> read_png(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        return std::nullopt;
    }
    // The format is set before PNG_IMAGE_SIZE, which works out the buffer size from it: three
    // bytes a pixel, rows packed without padding, whatever the file itself stores.
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    Image image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        // Packs to 0xRRGGBB, the form read_xwd gives its pixels, so shows_at can compare the two
        // with a plain !=.
        image.pixels.push_back(uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2]);
    }
    return image;
}

bool write_png(const Image& image, const std::string& path) {
    std::vector<uint8_t> rgb;
    for (const uint32_t pixel : image.pixels) {
        rgb.insert(rgb.end(), {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                               static_cast<uint8_t>(pixel)});
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// Reads the capture without a range check, so the caller must keep the whole picture inside it;
// the loop bounds in find do that.
bool shows_at(const Image& capture, const Image& picture, int left, int top) {
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (capture.at(left + x, top + y) != picture.at(x, y)) {
                return false;
            }
        }
    }
    return true;
}

// "x y" of the first place where the capture shows the picture exactly, or "none".
int find(const Image& capture, const Image& picture) {
    // The <= lets the picture touch the bottom and right edges: a 224 wide picture in a 320 wide
    // capture is tried at left 0 to 96. A picture larger than the capture is never tried and ends
    // as "none".
    for (int top = 0; top + picture.height <= capture.height; ++top) {
        for (int left = 0; left + picture.width <= capture.width; ++left) {
            if (shows_at(capture, picture, left, top)) {
                std::printf("%d %d\n", left, top);
                return 0;
            }
        }
    }
    std::printf("none\n");
    return 1;
}

int usage() {
    std::cerr << "usage: viewer_probe find XWD PNG | png XWD OUT\n";
    return 2;
}

}  // namespace

// The exit status is 0 for a picture found or written, 1 for a picture the capture does not show,
// and 2 for wrong usage or a file that cannot be read or written.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 3 || (args[0] != "find" && args[0] != "png")) {
        return usage();
    }
    const std::optional<Image> capture = read_capture(args[1]);
    if (!capture) {
        std::cerr << "viewer_probe: " << args[1] << " is no 24- or 32-bit xwd capture\n";
        return 2;
    }
    if (args[0] == "png") {
        return write_png(*capture, args[2]) ? 0 : 2;
    }
    const std::optional<Image> picture = read_png(args[2]);
    if (!picture) {
        std::cerr << "viewer_probe: cannot read " << args[2] << '\n';
        return 2;
    }
    return find(*capture, *picture);
}
