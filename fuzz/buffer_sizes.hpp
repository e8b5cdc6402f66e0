// How many bytes of a caller's buffer each service may read or write, worked out from its
// registers the way a careful caller would size the buffer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "display/display_state.hpp"
#include "extras/debug_text.hpp"
#include "runtime/registers.hpp"

namespace biosrt::fuzz {

inline constexpr std::size_t kOwnerRecordBytes = 22;
inline constexpr std::size_t kClockRecordBytes = 7;
inline constexpr std::size_t kShadeRgbTableBytes = 64;
inline constexpr std::size_t kKeyMapCodes = 11;

// The tile loop stops at the last tile, so only the tiles up to 511 take data.
inline std::size_t tile_bytes(uint16_t first, uint16_t count, std::size_t bytes_per_tile) {
    const std::size_t tiles =
        first < kTileCount ? std::min<std::size_t>(count, kTileCount - first) : 0;
    return tiles * bytes_per_tile;
}

// The 4-bit formats take data only in ColourModes 2 (planar) and 3 (packed).
inline std::size_t tile_bytes_4bpp(uint16_t colour_mode, uint16_t first, uint16_t count) {
    return colour_mode == 2 || colour_mode == 3 ? tile_bytes(first, count, 32) : 0;
}

// A map block keeps its buffer layout whatever part of it falls off the map.
inline std::size_t map_block_bytes(uint8_t width, uint8_t height) {
    return std::size_t{width} * height * 2;
}

// Records for sprites past 127 are not read.
inline std::size_t sprite_block_bytes(uint16_t first, uint16_t count) {
    const std::size_t sprites =
        first < kSpriteCount ? std::min<std::size_t>(count, kSpriteCount - first) : 0;
    return sprites * 4;
}

inline std::size_t owner_record_bytes(uint16_t length) {
    return std::min<std::size_t>(length, kOwnerRecordBytes);
}

// The cells of the debug text grid a text may fill from (column, line) on.
inline std::size_t debug_text_cells(uint16_t layout, uint16_t column, uint16_t line) {
    if (layout > 1) {
        return 0;
    }
    const uint16_t columns = layout == 0 ? kUprightColumns : kTurnedColumns;
    const uint16_t lines = layout == 0 ? kUprightLines : kTurnedLines;
    return line < lines && column < columns ? columns - column : 0;
}

inline std::size_t display_buffer_bytes(const Registers& regs) {
    switch (regs.ah()) {
        case 0x02:
            return tile_bytes(regs.bx, regs.cx, 8);
        case 0x03:
        case 0x04:
            return tile_bytes(regs.bx, regs.cx, 16);
        case 0x07:
            return map_block_bytes(regs.cl(), regs.ch());
        case 0x08:
            return regs.cx == 0 ? 0 : map_block_bytes(regs.cl(), regs.ch());
        case 0x12:
            return sprite_block_bytes(regs.bx, regs.cx);
        default:
            return 0;
    }
}

inline std::size_t system_buffer_bytes(const Registers& regs) {
    return regs.ah() == 0x0A ? owner_record_bytes(regs.cx) : 0;
}

inline std::size_t clock_buffer_bytes(const Registers& regs) {
    return regs.ah() == 0x04 ? kClockRecordBytes : 0;
}

}  // namespace biosrt::fuzz
