// A tile's or a pixel's place as the converter's messages name it: "(x, y)".
#pragma once

#include <string>

namespace biosrt::assets {

// Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about "(" + a string.
inline std::string at_text(int x, int y) {
    std::string text = "(";
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ')';
    return text;
}

}  // namespace biosrt::assets
