// Input echoed in an error line, made safe for a terminal and kept short.
#pragma once

#include <string>
#include <string_view>

namespace biosrt {

// `text` in double quotes: control characters, DEL, '"' and '\' escaped (\n, \t, \xNN, \", \\),
// as is every byte that is not part of a printable UTF-8 character, and cut after 60
// characters of the escaped form with "..." behind the closing quote, so an error line stays
// one line of bounded length whatever was typed.
std::string echo_quote(std::string_view text);

// A path the program reports (where a dump went), quoted and escaped as echo_quote does but
// whole, so the user can find it.
std::string path_quote(std::string_view text);

}  // namespace biosrt
