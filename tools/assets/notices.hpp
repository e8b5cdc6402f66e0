// What the converter says on standard error beside a finished conversion: the colours it
// rounded, a colour that lands where the screen around the picture takes it, and what a
// preview's checkerboard means.
#pragma once

#include <optional>
#include <string>

#include "tools/assets/conversion.hpp"

namespace biosrt::assets {

// "WHAT: 2 colours (40 pixels) rounded to the nearest 12-bit colour: #123456 to #135, ...",
// at most kRoundedNamed colours named; none when nothing was rounded.
std::optional<std::string> rounding_notice(const Assets& assets, const std::string& what);

// In ColourModes 2 and 3, palette 0's colour 15 is also the border around the picture and the
// debug text's colour 0Fh (as its colour 0 is the screen around the picture): a colour of the
// data there says so.
std::optional<std::string> palette_zero_notice(const Assets& assets, const std::string& what);

std::string checkerboard_notice(const std::string& preview);

}  // namespace biosrt::assets
