// The key-file and pad-map target: an input read as a key file, as a pad map, and whole as
// one --map-key value. A file with an error changes nothing; a key file read whole maps each
// key it names to the key named beside it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "fuzz_target.hpp"
#include "input/assignment_lines.hpp"
#include "input/key_remap.hpp"
#include "input/pad_map.hpp"

namespace biosrt::fuzz {
namespace {

// Empty text is no word. Only the listed characters are ruled out, so other control bytes pass.
bool is_word(const std::string& text) {
    return !text.empty() && text.find_first_of(" \t\r\n=#") == std::string::npos;
}

void check_lines(const AssignmentLines& lines) {
    if (!lines.error.empty()) {
        check_error_line(lines.error);
        check(lines.assignments.empty(), "lines with an error hold no assignment");
        return;
    }
    // Starting at 0 with a strict comparison makes the first line number at least 1 and lets no
    // two assignments share a line: 3 then 3 fails.
    int last_line = 0;
    for (const Assignment& assignment : lines.assignments) {
        check(assignment.line > last_line, "assignments come in the order of their lines");
        check(is_word(assignment.from) && is_word(assignment.to), "FROM and TO are words");
        last_line = assignment.line;
    }
}

// Every key a set-1 code can name, the E0h ones too.
template <typename Visit>
void for_each_key(Visit visit) {
    // Make codes 1 to 7Fh, each plain and extended, give 254 keys. Make 0 is left out because the
    // checks take it as no key.
    for (int make = 1; make < 0x80; ++make) {
        visit(Set1Key{static_cast<uint8_t>(make), false});
        visit(Set1Key{static_cast<uint8_t>(make), true});
    }
}

void check_key_file(std::string_view text, const AssignmentLines& lines) {
    const KeyFileResult parsed = parse_key_file(text);
    if (!parsed.error.empty()) {
        check_error_line(parsed.error);
        // Every key is tried, so a file that fails on a late line shows here if its earlier lines
        // stayed in the map.
        for_each_key([&](Set1Key key) {
            check(parsed.remap.translate(key) == key, "a key file with an error maps nothing");
        });
        return;
    }
    // The assignments come from a separate parse of the same text and are compared with the
    // finished map. A key given two different targets would fail here unless the parser refuses
    // the file.
    for (const Assignment& assignment : lines.assignments) {
        const std::optional<Set1Key> from = named_set1_key(assignment.from);
        const std::optional<Set1Key> to = named_set1_key(assignment.to);
        check(from && to, "a key file read whole names keys only");
        check(parsed.remap.translate(*from) == *to, "a key acts as the key it is mapped to");
    }
    for_each_key(
        [&](Set1Key key) { check(parsed.remap.translate(key).make != 0, "a key acts as a key"); });
}

void check_pad_map(std::string_view text) {
    const PadMapResult parsed = parse_pad_map(text);
    const PadMap defaults;
    for (int input = 0; input < kPadInputs; ++input) {
        const KeyMapPosition position = parsed.map.position(input);
        // An empty position means the input presses nothing; 11 is the last position allowed.
        check(!position || *position < 12, "a pad input presses a KeyMap position or none");
        if (!parsed.error.empty()) {
            check(position == defaults.position(input), "a pad map with an error changes nothing");
        }
    }
    if (!parsed.error.empty()) {
        check_error_line(parsed.error);
    }
}

}  // namespace
}  // namespace biosrt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace biosrt;
    using namespace biosrt::fuzz;
    // The view borrows the input and is bounded by size, so NUL bytes count as text.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const AssignmentLines lines = parse_assignment_lines(text);
    check_lines(lines);
    check_key_file(text, lines);
    check_pad_map(text);
    if (const std::optional<Assignment> assignment = parse_assignment(text)) {
        KeyRemap remap;
        // An empty result means the assignment was taken; only then are both names looked up and
        // dereferenced. The fresh map holds no earlier assignment.
        if (remap.assign(*assignment).empty()) {
            check(remap.translate(*named_set1_key(assignment->from)) ==
                      *named_set1_key(assignment->to),
                  "--map-key maps its key");
        }
    }
    // Refused texts return 0 too, so libFuzzer may keep them in its corpus.
    return 0;
}
