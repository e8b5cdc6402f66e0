// --chars and --codes, read into the codes of the glyphs in order.
#include "tools/assets/font_codes.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "tools/assets/asset_error.hpp"

namespace biosrt::assets {
namespace {

// Turns the text of --chars or --codes into character codes, one per glyph. code_of reads one end
// of a range and gives nullopt unless the whole text is a number from 0 to 255, so codes_of_range
// can refuse a bad end and a reversed range in one test.
std::optional<int> code_of(std::string_view text) {
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    if (hex) {
        text.remove_prefix(2);
    }
    int value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, hex ? 16 : 10);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 0 ||
        value > 255) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::vector<uint8_t> codes_of_chars(std::string_view text) {
    std::vector<uint8_t> codes;
    for (const char c : text) {
        // The unsigned cast puts bytes above 127 at 128 to 255, so the bytes of a multi-byte UTF-8
        // character fail the range test below.
        const auto code = static_cast<uint8_t>(c);
        if (code < 32 || code > 126) {
            throw AssetError(
                "--chars takes the printable ASCII characters, codes 32 to 126 "
                "(--codes FIRST-LAST for others)");
        }
        if (std::find(codes.begin(), codes.end(), code) != codes.end()) {
            throw AssetError(std::string("--chars: '") + c + "' twice");
        }
        codes.push_back(code);
    }
    if (codes.empty()) {
        throw AssetError("--chars needs the characters of the glyphs");
    }
    return codes;
}

std::vector<uint8_t> codes_of_range(std::string_view range) {
    const std::size_t dash = range.find('-');
    const auto first = code_of(range.substr(0, dash));
    // Without a dash the first substr is the whole text, which then serves as both ends: 65 gives
    // one code, 0x41-0x43 gives 65, 66 and 67.
    const auto last = dash == std::string_view::npos ? first : code_of(range.substr(dash + 1));
    if (!first || !last || *first > *last) {
        throw AssetError("--codes " + std::string(range) +
                         ": not a range FIRST-LAST of codes 0 to 255");
    }
    std::vector<uint8_t> codes;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and a range ending at 255
    // would never finish.
    for (int code = *first; code <= *last; ++code) {
        codes.push_back(static_cast<uint8_t>(code));
    }
    return codes;
}

}  // namespace biosrt::assets
