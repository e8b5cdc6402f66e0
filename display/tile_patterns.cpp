// The pattern formats and the tile loop they share.
#include "display/tile_patterns.hpp"

#include "display/limits.hpp"

namespace biosrt {
namespace {

// Converts tiles between the one-byte-per-pixel store in state.tiles and the callers' planar or
// packed pattern bytes. Each upload or readback hands for_each_tile a converter for a single tile,
// and the loop does the clipping and stepping. Uploads also raise state.revisions.tiles, while
// readbacks take the state as const. The 4-bit pair picks its converter from state.colour_mode at
// the time of the call, and 1-bit uploads use the colours set_1bpp_colours left in the state, so
// both must be set first.
constexpr int kTileRows = 8;
constexpr int kTileColumns = 8;

// The bit of pixel column c (0 leftmost) in a pattern byte.
constexpr int pattern_bit(uint8_t byte, int c) {
    return (byte >> (7 - c)) & 1;
}

// Calls per_tile(pixels of the tile, the tile's pattern bytes) for each tile processed.
template <typename Pixels, typename Bytes, typename PerTile>
void for_each_tile(Pixels& tiles, uint16_t first, uint16_t count, Bytes* data, int bytes_per_tile,
                   PerTile per_tile) {
    if (data == nullptr) {
        return;
    }
    // With first 510 and count 5 only tiles 510 and 511 run, so just two tiles' bytes of data are
    // touched. A count of 0 touches none.
    for (uint32_t tile = first; count != 0 && is_tile(tile); ++tile, --count) {
        per_tile(tiles.data() + tile * kTilePixels, data);
        data += bytes_per_tile;
    }
}

// planes bytes per row, plane 0 first; the colour number takes bit p from plane p.
void upload_planar(uint8_t* pixels, const uint8_t* data, int planes) {
    for (int r = 0; r < kTileRows; ++r) {
        for (int c = 0; c < kTileColumns; ++c) {
            int colour = 0;
            for (int p = 0; p < planes; ++p) {
                // For two planes, row bytes DFh, 20h at column 2 give bit 0 from plane 0 and bit 1
                // from plane 1: colour 2.
                colour |= pattern_bit(data[r * planes + p], c) << p;
            }
            pixels[r * kTileColumns + c] = static_cast<uint8_t>(colour);
        }
    }
}

void read_back_planar(const uint8_t* pixels, uint8_t* buffer, int planes) {
    for (int r = 0; r < kTileRows; ++r) {
        for (int p = 0; p < planes; ++p) {
            int byte = 0;
            for (int c = 0; c < kTileColumns; ++c) {
                // Only the planes asked for survive: a pixel of 13 read back with two planes comes
                // out as 1.
                byte |= ((pixels[r * kTileColumns + c] >> p) & 1) << (7 - c);
            }
            buffer[r * planes + p] = static_cast<uint8_t>(byte);
        }
    }
}

constexpr int kPackedBytes = kTilePixels / 2;

void upload_packed(uint8_t* pixels, const uint8_t* data) {
    for (int i = 0; i < kPackedBytes; ++i) {
        // 12h becomes pixel 1, then pixel 2 to its right.
        pixels[2 * i] = static_cast<uint8_t>(data[i] >> 4);
        pixels[2 * i + 1] = static_cast<uint8_t>(data[i] & 0x0F);
    }
}

void read_back_packed(const uint8_t* pixels, uint8_t* buffer) {
    for (int i = 0; i < kPackedBytes; ++i) {
        // The masks keep a pixel value above 15 from spilling into its neighbour's half.
        buffer[i] =
            static_cast<uint8_t>(((pixels[2 * i] & 0x0F) << 4) | (pixels[2 * i + 1] & 0x0F));
    }
}

}  // namespace

void set_tiles_1bpp(DisplayState& state, uint16_t first, uint16_t count, const void* data) {
    // Raised before the loop, so it changes even when null data or a first tile out of range
    // leaves every pixel as it was.
    ++state.revisions.tiles;
    // The pixels store the resolved colour number, so a later set_1bpp_colours does not recolour
    // tiles already loaded.
    const auto fg = static_cast<uint8_t>(state.fg_colour_1bpp & 3);
    const auto bg = static_cast<uint8_t>(state.bg_colour_1bpp & 3);
    for_each_tile(state.tiles, first, count, static_cast<const uint8_t*>(data), kTileRows,
                  [&](uint8_t* pixels, const uint8_t* rows) {
                      for (int r = 0; r < kTileRows; ++r) {
                          for (int c = 0; c < kTileColumns; ++c) {
                              pixels[r * kTileColumns + c] = pattern_bit(rows[r], c) ? fg : bg;
                          }
                      }
                  });
}

void set_tiles_2bpp(DisplayState& state, uint16_t first, uint16_t count, const void* data) {
    ++state.revisions.tiles;
    for_each_tile(state.tiles, first, count, static_cast<const uint8_t*>(data), 2 * kTileRows,
                  [](uint8_t* pixels, const uint8_t* bytes) { upload_planar(pixels, bytes, 2); });
}

void get_tiles_2bpp(const DisplayState& state, uint16_t first, uint16_t count, void* buffer) {
    for_each_tile(
        state.tiles, first, count, static_cast<uint8_t*>(buffer), 2 * kTileRows,
        [](const uint8_t* pixels, uint8_t* bytes) { read_back_planar(pixels, bytes, 2); });
}

void set_tiles_4bpp(DisplayState& state, uint16_t first, uint16_t count, const void* data) {
    ++state.revisions.tiles;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (state.colour_mode == 2) {
        for_each_tile(state.tiles, first, count, bytes, 4 * kTileRows,
                      [](uint8_t* pixels, const uint8_t* tile) { upload_planar(pixels, tile, 4); });
    } else if (state.colour_mode == 3) {
        for_each_tile(state.tiles, first, count, bytes, kPackedBytes, upload_packed);
    }
}

void get_tiles_4bpp(const DisplayState& state, uint16_t first, uint16_t count, void* buffer) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    // The stored pixels carry no format: tiles uploaded packed in mode 3 read back as planes once
    // the mode is 2.
    if (state.colour_mode == 2) {
        for_each_tile(
            state.tiles, first, count, bytes, 4 * kTileRows,
            [](const uint8_t* pixels, uint8_t* tile) { read_back_planar(pixels, tile, 4); });
    } else if (state.colour_mode == 3) {
        for_each_tile(state.tiles, first, count, bytes, kPackedBytes, read_back_packed);
    }
}

// 0Eh sets foreground 2 and background 3; bits 4-15 are dropped, so get_1bpp_colours returns 0-15.
void set_1bpp_colours(DisplayState& state, uint16_t colours) {
    state.fg_colour_1bpp = static_cast<uint8_t>(colours & 3);
    state.bg_colour_1bpp = static_cast<uint8_t>((colours >> 2) & 3);
}

uint16_t get_1bpp_colours(const DisplayState& state) {
    return static_cast<uint16_t>((state.fg_colour_1bpp & 3) | ((state.bg_colour_1bpp & 3) << 2));
}

}  // namespace biosrt
