// The parser targets' own checks: a rule the sanitizers cannot see, broken, stops the process
// with a line saying which, so that libFuzzer keeps the input as a finding.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace biosrt::fuzz {

inline void check(bool holds, const char* rule) {
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %s\n", rule);
        std::abort();
    }
}

// Error lines of the parsers: one line, and short whatever the input held.
inline constexpr std::size_t kMaxErrorLine = 512;

inline void check_error_line(std::string_view error) {
    check(error.find('\n') == std::string_view::npos, "an error is one line");
    check(error.size() <= kMaxErrorLine, "an error line is short");
}

}  // namespace biosrt::fuzz
