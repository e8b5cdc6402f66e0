// The blanks that key scripts, key files and pad maps trim from their lines and words.
#pragma once

#include <string_view>

namespace biosrt {

// A blank is what C's isspace takes in the "C" locale, whatever locale the program runs in.
constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace biosrt
