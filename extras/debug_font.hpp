// The 6 x 6 font of the debug text: 128 glyphs of six rows, bits 7 down to 2 of a row being
// its pixels from left to right.
#pragma once

#include <array>
#include <cstdint>

namespace biosrt {

inline constexpr int kDebugGlyphRows = 6;
inline constexpr int kDebugGlyphCount = 128;

using DebugGlyph = std::array<uint8_t, kDebugGlyphRows>;

// The glyph of a text byte; codes 80h-FFh show the glyph of the code 80h lower.
const DebugGlyph& debug_glyph(uint8_t code);

}  // namespace biosrt
