// Quoting of echoed input for error lines.
#include "os/echo_quote.hpp"

#include <cstdio>

namespace biosrt {
namespace {

constexpr std::size_t kMaxEchoed = 60;

std::string escaped(unsigned char c) {
    switch (c) {
        case '\n':
            return "\\n";
        case '\t':
            return "\\t";
        case '\r':
            return "\\r";
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        default:
            break;
    }
    if (c < 0x20 || c >= 0x7F) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        return hex;
    }
    return std::string(1, static_cast<char>(c));
}

bool continues_character(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the UTF-8 character at the start of `text` when it is a whole one a terminal
// prints as a character; 0 for a stray byte, a cut sequence or a C1 control (U+0080-U+009F,
// which some terminals obey as ESC sequences).
std::size_t printable_character(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || lead < 0xC2 || text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!continues_character(static_cast<unsigned char>(text[i]))) {
            return 0;
        }
    }
    const auto second = static_cast<unsigned char>(text[1]);
    return lead == 0xC2 && second < 0xA0 ? 0 : length;
}

std::string quote(std::string_view text, std::size_t limit) {
    std::string body;
    std::size_t shown = 0;  // characters of the escaped form, a UTF-8 character being one
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t whole = c >= 0x80 ? printable_character(text.substr(i)) : 0;
        // A UTF-8 character or an escape is kept whole or left out whole.
        const std::string piece = whole > 0 ? std::string(text.substr(i, whole)) : escaped(c);
        const std::size_t width = whole > 0 ? 1 : piece.size();
        if (shown + width > limit) {
            break;
        }
        body += piece;
        shown += width;
        i += whole > 0 ? whole : 1;
    }
    return '"' + body + '"' + (i < text.size() ? "..." : "");
}

}  // namespace

std::string echo_quote(std::string_view text) {
    return quote(text, kMaxEchoed);
}

std::string path_quote(std::string_view text) {
    return quote(text, std::string_view::npos);
}

}  // namespace biosrt
