// Reading and writing 16-bit values in a caller's buffer: little-endian, byte by byte, at any
// alignment.
#pragma once

#include <cstdint>

namespace biosrt {

inline uint16_t read_le16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline void write_le16(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace biosrt
