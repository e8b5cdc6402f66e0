// The event words of key scripts, shared by the parser and the recorder so that what one
// writes the other reads.
#pragma once

#include <string_view>

namespace biosrt::script_words {

inline constexpr std::string_view press = "press";
inline constexpr std::string_view release = "release";
inline constexpr std::string_view snap = "snap";
inline constexpr std::string_view expect = "expect";
inline constexpr std::string_view picture = "picture";  // expect's options
inline constexpr std::string_view ignore = "ignore";
inline constexpr std::string_view end = "end";
inline constexpr std::string_view clock = "clock";
inline constexpr std::string_view gif = "gif";
inline constexpr std::string_view gif_stop = "gif-stop";

}  // namespace biosrt::script_words
