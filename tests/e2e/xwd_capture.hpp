// A window capture as xwd writes it, read whole: a true-colour ZPixmap of 24 or 32 bits a
// pixel, each pixel turned into 8-bit red, green and blue. Both probes read captures through it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Capture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row

    // There is no range check: x must lie in 0 to width - 1 and y in 0 to height - 1. y is widened
    // first so that the product is worked out in std::size_t.
    uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The header fields are stored most significant byte first whatever the byte order of the pixels.
// Four bytes are read, so at + 3 must lie inside the vector.
inline uint32_t big_endian(const std::vector<uint8_t>& bytes, std::size_t at) {
    return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
           static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Scales the bits under the mask to 0 to 255. With mask F800h the shift is 11, so pixel 8000h
// gives 16, and 16 * 255 / 31 is 131.
inline uint32_t channel(uint32_t pixel, uint32_t mask) {
    // Without this the loop below would look for a set bit that is not there.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1) == 0) {
        ++shift;
    }
    return ((pixel & mask) >> shift) * 255 / (mask >> shift);
}

// The capture in the file's bytes; nothing, with `error` saying why, when it is none.
inline std::optional<Capture> read_xwd(const std::vector<uint8_t>& xwd, std::string& error) {
    constexpr std::size_t kHeaderFields = 25;
    if (xwd.size() < kHeaderFields * 4) {
        error = "too short for an xwd header";
        return std::nullopt;
    }
    const auto field = [&](std::size_t index) { return big_endian(xwd, index * 4); };
    const uint32_t header_size = field(0);
    const uint32_t format = field(2);
    const uint32_t width = field(4);
    const uint32_t height = field(5);
    const uint32_t byte_order = field(7);
    const uint32_t bits_per_pixel = field(11);
    const uint32_t bytes_per_line = field(12);
    const uint32_t masks[3] = {field(14), field(15), field(16)};
    const uint32_t colours = field(19);
    constexpr uint32_t kZPixmap = 2;
    if (format != kZPixmap || (bits_per_pixel != 32 && bits_per_pixel != 24) || width == 0 ||
        height == 0) {
        error = "not a 24- or 32-bit ZPixmap capture";
        return std::nullopt;
    }
    // header_size also counts the window name behind the fixed fields, and each colour entry takes
    // 12 bytes; the pixels follow both.
    const std::size_t data = header_size + std::size_t{colours} * 12;
    if (xwd.size() < data + std::size_t{bytes_per_line} * height) {
        error = "the capture's pixels are cut short";
        return std::nullopt;
    }
    const uint32_t bytes = bits_per_pixel / 8;
    Capture capture{static_cast<int>(width), static_cast<int>(height), {}};
    capture.pixels.reserve(std::size_t{width} * height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Rows start bytes_per_line apart, not width * bytes, because a row may end in
            // padding.
            const uint8_t* p = xwd.data() + data + y * std::size_t{bytes_per_line} + x * bytes;
            uint32_t pixel = 0;
            for (uint32_t b = 0; b < bytes; ++b) {
                // With 24 bits and the most significant byte first, b = 0 takes p[2], the lowest
                // byte of the pixel.
                const uint32_t at = byte_order == 0 ? b : bytes - 1 - b;  // 0: LSBFirst
                pixel |= static_cast<uint32_t>(p[at]) << (8 * b);
            }
            capture.pixels.push_back(channel(pixel, masks[0]) << 16 |
                                     channel(pixel, masks[1]) << 8 | channel(pixel, masks[2]));
        }
    }
    return capture;
}

}  // namespace e2e
