// The characters of a font of one's own: the code of each glyph, from --chars TEXT (its
// characters in order) or --codes FIRST-LAST (the codes in order).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace biosrt::assets {

// Throws AssetError for a character outside printable ASCII (32-126) or one given twice.
std::vector<uint8_t> codes_of_chars(std::string_view text);
// FIRST and LAST decimal or 0x hexadecimal, 0 to 255, FIRST not above LAST.
std::vector<uint8_t> codes_of_range(std::string_view range);

}  // namespace biosrt::assets
