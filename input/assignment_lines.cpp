// "FROM = TO" lines: two words around one '='.
#include "input/assignment_lines.hpp"

#include "input/line_blanks.hpp"

namespace biosrt {
namespace {

// Cuts text into lines and each line at its first '=' into two words with the blanks around them
// trimmed. is_word turns down a side that is empty, has a blank inside or holds a second '='.
// parse_assignment handles one pair and leaves its line at 0; parse_assignment_lines calls it for
// what remains of each line and fills in the number, counted from 1.
bool is_word(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (is_blank(c) || c == '=') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<Assignment> parse_assignment(std::string_view text) {
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view from = trim_blanks(text.substr(0, equals));
    const std::string_view to = trim_blanks(text.substr(equals + 1));
    if (!is_word(from) || !is_word(to)) {
        return std::nullopt;
    }
    return Assignment{0, std::string(from), std::string(to)};
}

AssignmentLines parse_assignment_lines(std::string_view text) {
    AssignmentLines result;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // The cut at '#' comes before the trim, so "a = b # c" is read as "a = b" and no word can
        // hold a '#'.
        line = trim_blanks(line.substr(0, line.find('#')));
        if (line.empty()) {
            continue;
        }
        std::optional<Assignment> assignment = parse_assignment(line);
        if (!assignment) {
            // One bad line drops the pairs already read: the result is all of them or an error.
            result.assignments.clear();
            result.error = std::to_string(number) + ": expected \"FROM = TO\"";
            return result;
        }
        assignment->line = number;
        result.assignments.push_back(std::move(*assignment));
    }
    return result;
}

}  // namespace biosrt
