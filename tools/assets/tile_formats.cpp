// Pattern encoders: per row 1 byte (1 bit), 2 plane bytes, 4 plane bytes, or 4 bytes of two
// pixels each (left pixel in the high nibble).
#include "tools/assets/tile_formats.hpp"

namespace biosrt::assets {

// Compares against tile_format_name, so both directions share one set of spellings. The match is
// exact, and a format missing from this list gives nullopt even if it has a name.
std::optional<TileFormat> parse_tile_format(std::string_view name) {
    for (TileFormat format :
         {TileFormat::k1bpp, TileFormat::k2bpp, TileFormat::k4bppPlanar, TileFormat::k4bppPacked}) {
        if (name == tile_format_name(format)) {
            return format;
        }
    }
    return std::nullopt;
}

std::string_view tile_format_name(TileFormat format) {
    switch (format) {
        case TileFormat::k1bpp:
            return "1bpp";
        case TileFormat::k2bpp:
            return "2bpp";
        case TileFormat::k4bppPlanar:
            return "4bpp-planar";
        case TileFormat::k4bppPacked:
            return "4bpp-packed";
    }
    return "";
}

// Must agree with what encode_tile appends: 8 rows of 1, 2 or 4 bytes.
int tile_bytes(TileFormat format) {
    switch (format) {
        case TileFormat::k1bpp:
            return 8;
        case TileFormat::k2bpp:
            return 16;
        default:
            return 32;
    }
}

int palette_capacity(TileFormat format) {
    switch (format) {
        case TileFormat::k1bpp:
            return 1;
        case TileFormat::k2bpp:
            return 3;
        default:
            return 15;
    }
}

// Not always palette_capacity plus one: a 1-bit tile has room for 1 colour, yet its palette still
// has 4 entries, which k1bppForeground (3) needs.
int palette_size(TileFormat format) {
    return format == TileFormat::k4bppPlanar || format == TileFormat::k4bppPacked ? 16 : 4;
}

namespace {

// Bit `plane` of the colour numbers of row y, pixel 0 in bit 7.
uint8_t plane_byte(const TilePixels& tile, int y, int plane) {
    uint8_t byte = 0;
    for (int x = 0; x < 8; ++x) {
        // Each shift moves the earlier pixels up. A row of colours 1 0 0 0 0 0 0 3 gives 0x81 for
        // plane 0 and 0x01 for plane 1.
        byte = static_cast<uint8_t>(byte << 1 | (tile[y * 8 + x] >> plane & 1));
    }
    return byte;
}

}  // namespace

// Never clears out, so repeated calls in one format lay tiles end to end, tile_bytes apart.
void encode_tile(TileFormat format, const TilePixels& tile, std::vector<uint8_t>& out) {
    for (int y = 0; y < 8; ++y) {
        switch (format) {
            case TileFormat::k1bpp: {
                uint8_t byte = 0;
                for (int x = 0; x < 8; ++x) {
                    // Tests the whole colour number, not one bit of it, so colours 1 and 2 give a
                    // clear bit just as 0 does.
                    byte = static_cast<uint8_t>(byte << 1 |
                                                (tile[y * 8 + x] == k1bppForeground ? 1 : 0));
                }
                out.push_back(byte);
                break;
            }
            case TileFormat::k2bpp:
                out.push_back(plane_byte(tile, y, 0));
                out.push_back(plane_byte(tile, y, 1));
                break;
            case TileFormat::k4bppPlanar:
                for (int plane = 0; plane < 4; ++plane) {
                    out.push_back(plane_byte(tile, y, plane));
                }
                break;
            case TileFormat::k4bppPacked:
                for (int x = 0; x < 8; x += 2) {
                    // The masks keep a number above 15 from spilling into its neighbour; colours
                    // 10 and 3 give 0xA3.
                    out.push_back(static_cast<uint8_t>((tile[y * 8 + x] & 15) << 4 |
                                                       (tile[y * 8 + x + 1] & 15)));
                }
                break;
        }
    }
}

TilePixels flipped(const TilePixels& tile, bool horizontal, bool vertical) {
    TilePixels out{};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Reads from the mirrored position: out[0] takes tile[7] when flipped horizontally,
            // tile[56] vertically and tile[63] both ways.
            out[y * 8 + x] = tile[(vertical ? 7 - y : y) * 8 + (horizontal ? 7 - x : x)];
        }
    }
    return out;
}

}  // namespace biosrt::assets
