// Quoting of echoed input for error lines.
#include "app/echo_quote.hpp"

#include <cstdio>

namespace biosrt {
namespace {

// Quotes text for an error line by escaping it character by character and stopping before the
// escaped body would pass kMaxEchoed bytes, quotes and dots not counted.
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
    if (c < 0x20 || c == 0x7F) {
        // Four characters and the terminating null: 0x1B becomes \x1B.
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        return hex;
    }
    return std::string(1, static_cast<char>(c));
}

bool continues_character(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

std::string echo_quote(std::string_view text) {
    std::string body;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::string piece = escaped(c);
        // A UTF-8 character is kept whole or left out whole.
        std::size_t next = i + 1;
        while (c >= 0xC0 && next < text.size() &&
               continues_character(static_cast<unsigned char>(text[next]))) {
            piece += text[next++];
        }
        // With 59 bytes held, a two-byte character would make 61, so it is left out and i stays
        // short of the end, which adds the dots.
        if (body.size() + piece.size() > kMaxEchoed) {
            break;
        }
        body += piece;
        // The loop's ++i then lands on next.
        i = next - 1;
    }
    return '"' + body + '"' + (i < text.size() ? "..." : "");
}

}  // namespace biosrt
