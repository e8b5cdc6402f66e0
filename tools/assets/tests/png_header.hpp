// A PNG file of a signature and an IHDR alone, no pixels: what a reader can know from the
// header, for the tests of what is refused before the pixels are read.
#pragma once

#include <cstdint>
#include <string>

namespace biosrt::testing {

// `width` x `height` 8-bit pixels of `colour_type` (6 RGBA, 3 palette indexes).
inline std::string png_header_only(uint32_t width, uint32_t height, uint8_t colour_type = 6) {
    std::string ihdr = "IHDR";
    for (const uint32_t value : {width, height}) {
        for (const int shift : {24, 16, 8, 0}) {
            ihdr += static_cast<char>(value >> shift & 0xFF);
        }
    }
    ihdr += std::string("\x08", 1) + static_cast<char>(colour_type) + std::string(3, '\0');
    uint32_t crc = 0xFFFFFFFF;
    for (const char byte : ihdr) {
        crc ^= static_cast<uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
        }
    }
    crc = ~crc;
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0d", 4) + ihdr;
    for (const int shift : {24, 16, 8, 0}) {
        bytes += static_cast<char>(crc >> shift & 0xFF);
    }
    return bytes;
}

}  // namespace biosrt::testing
