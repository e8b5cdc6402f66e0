// The text of key files and pad maps: one "FROM = TO" a line, '#' starts a comment, blank
// lines are skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace biosrt {

struct Assignment {
    int line = 0;
    std::string from;
    std::string to;
};

struct AssignmentLines {
    std::vector<Assignment> assignments;
    std::string error;  // "LINE: what is wrong"; empty on success
};

AssignmentLines parse_assignment_lines(std::string_view text);

// One "FROM=TO" (blanks around '=' allowed), as a command line gives it; nothing when it is
// not of that form.
std::optional<Assignment> parse_assignment(std::string_view text);

}  // namespace biosrt
