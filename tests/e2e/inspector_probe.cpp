// The inspector test's eyes: finds a PNG picture pixel for pixel in an xwd capture of a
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

namespace {

// Pixels run row by row from the top left, with no padding. at() does no bounds check, so callers
// must keep x and y inside the picture.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB

    uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// xwd header fields are stored high byte first whatever the machine. Each byte is widened before
// its shift, because a promoted int could overflow at 24 bits. The caller must make sure that four
// bytes are there.
uint32_t big_endian(const std::vector<uint8_t>& bytes, std::size_t at) {
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Moves the masked bits down and scales them to 0 to 255. A 5-bit channel with value 16 gives 16 *
// 255 / 31 = 131, and an 8-bit channel comes out unchanged. A zero mask returns early because the
// search for its lowest set bit would not end.
uint32_t channel(uint32_t pixel, uint32_t mask) {
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    return ((pixel & mask) >> shift) * 255 / (mask >> shift);
}

// A 24- or 32-bit ZPixmap capture, every pixel of it.
std::optional<Image> read_xwd(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> xwd(std::istreambuf_iterator<char>(in), {});
    // A file that cannot be opened yields no bytes and is turned away here too. The check also
    // covers the header reads below, whose highest index, 19, ends at byte 80.
    if (xwd.size() < 100) {
        return std::nullopt;
    }
    const auto field = [&](std::size_t index) { return big_endian(xwd, index * 4); };
    const uint32_t bits = field(11);
    const uint32_t line = field(12);
    const uint32_t masks[3] = {field(14), field(15), field(16)};
    Image image{static_cast<int>(field(4)), static_cast<int>(field(5)), {}};
    // The pixels follow the header, whose own size is field 0, and a colour table of 12 bytes an
    // entry. The sum is made in size_t so that it does not wrap at 32 bits.
    const std::size_t data = field(0) + std::size_t{field(19)} * 12;
    if (field(2) != 2 || (bits != 24 && bits != 32) ||
        xwd.size() < data + std::size_t{line} * image.height) {
        return std::nullopt;
    }
    const uint32_t bytes = bits / 8;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Rows are stepped by the stored line length, which may include padding, and not by
            // width times pixel size.
            const uint8_t* p = xwd.data() + data + std::size_t{line} * y + std::size_t{bytes} * x;
            uint32_t pixel = 0;
            for (uint32_t b = 0; b < bytes; ++b) {
                // Field 7 is the byte order, with zero for low byte first. Otherwise the index
                // runs backwards: bytes 00 12 34 56 are taken from the end and give 0x123456.
                pixel |= static_cast<uint32_t>(p[field(7) == 0 ? b : bytes - 1 - b]) << (8 * b);
            }
            image.pixels.push_back(channel(pixel, masks[0]) << 16 | channel(pixel, masks[1]) << 8 |
                                   channel(pixel, masks[2]));
        }
    }
    return image;
}

std::optional<Image> read_png(const std::string& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        return std::nullopt;
    }
    // The format must be set between the two libpng calls: the first fills in the size, and both
    // PNG_IMAGE_SIZE and the second call depend on the format chosen.
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    Image image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    // The row stride of 0 passed above means rows without padding, so the buffer can be walked
    // straight through in steps of three bytes.
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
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
    // libpng returns nonzero on success. The stride of 0 fits the buffer built above, which has
    // three bytes a pixel and no gaps between rows.
    return png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

// Gives up at the first differing pixel. The picture must fit inside the capture at this position,
// which the loop limits in find ensure.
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
    // The limits include the last position that fits: a picture 4 wide in a capture 10 wide is
    // tried at 0 to 6. A picture larger than the capture is never tried and gives "none".
    for (int top = 0; top + picture.height <= capture.height; ++top) {
        for (int left = 0; left + picture.width <= capture.width; ++left) {
            if (shows_at(capture, picture, left, top)) {
                std::printf("%d %d\n", left, top);
                return 0;
            }
        }
    }
    std::printf("none\n");
    // The result becomes the exit status: 0 for found, 1 for not found. Status 2 is kept for bad
    // arguments and files that cannot be read or written.
    return 1;
}

int usage() {
    std::cerr << "usage: inspector_probe find XWD PNG | png XWD OUT\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 3 || (args[0] != "find" && args[0] != "png")) {
        return usage();
    }
    const std::optional<Image> capture = read_xwd(args[1]);
    if (!capture) {
        std::cerr << "inspector_probe: " << args[1] << " is no 24- or 32-bit xwd capture\n";
        return 2;
    }
    // This is handled before read_png because the third argument is the output path here, and that
    // file need not exist yet.
    if (args[0] == "png") {
        return write_png(*capture, args[2]) ? 0 : 2;
    }
    const std::optional<Image> picture = read_png(args[2]);
    if (!picture) {
        std::cerr << "inspector_probe: cannot read " << args[2] << '\n';
        return 2;
    }
    return find(*capture, *picture);
}
