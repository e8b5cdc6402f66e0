// The console's four tile pattern formats, and 8 x 8 tiles of colour numbers encoded in them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace biosrt::assets {

enum class TileFormat { k1bpp, k2bpp, k4bppPlanar, k4bppPacked };

// One colour number a pixel, row by row: pixel (x, y) is element y * 8 + x.
using TilePixels = std::array<uint8_t, 64>;

std::optional<TileFormat> parse_tile_format(std::string_view name);
std::string_view tile_format_name(TileFormat format);

int tile_bytes(TileFormat format);
// Colours a palette has room for besides the shared colour 0: a 1-bit tile has one.
int palette_capacity(TileFormat format);
// Colours of one palette in the tables: 4 in the 2-plane modes, 16 in the 4-bit ones.
int palette_size(TileFormat format);
// The colour number a 1-bit tile gives its set bits: the runtime's initial 1-bit foreground;
// and the one its clear bits take where they are not transparent.
inline constexpr uint8_t k1bppForeground = 3;
inline constexpr uint8_t k1bppOpaqueBackground = 1;

// Appends the tile in the format; bit 7 of a pattern byte is the leftmost pixel. A 1-bit tile
// sets the bits of the pixels of colour k1bppForeground.
void encode_tile(TileFormat format, const TilePixels& tile, std::vector<uint8_t>& out);

// The tile turned as a MapCell's flip bits turn it.
TilePixels flipped(const TilePixels& tile, bool horizontal, bool vertical);

}  // namespace biosrt::assets
