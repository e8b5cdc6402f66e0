// Remapped keys by set-1 code.
#include "input/key_remap.hpp"

#include <bitset>

#include "input/key_names.hpp"
#include "os/echo_quote.hpp"

namespace biosrt {
// Builds and applies a table from one set-1 key to another. named_set1_key takes the make code
// from the last byte of a name's press codes and accepts one byte, or two when the first is E0h; a
// 00h or a code with bit 7 set gives nothing. parse_key_file feeds each parsed line to assign, and
// translate looks keys up in the result.
std::optional<Set1Key> named_set1_key(std::string_view name) {
    const auto codes = key_event_codes(name, true);
    if (!codes || codes->size() == 0) {
        return std::nullopt;
    }
    const uint8_t make = *(codes->end() - 1);
    const bool extended = codes->size() == 2 && *codes->begin() == kSet1ExtendedPrefix;
    if (make == 0 || (make & kSet1BreakBit) != 0 || (codes->size() == 2 && !extended)) {
        return std::nullopt;
    }
    return Set1Key{make, extended};
}

std::string KeyRemap::assign(const Assignment& assignment) {
    const std::optional<Set1Key> from = named_set1_key(assignment.from);
    if (!from) {
        return "unknown key " + echo_quote(assignment.from);
    }
    const std::optional<Set1Key> to = named_set1_key(assignment.to);
    if (!to) {
        return "unknown key " + echo_quote(assignment.to);
    }
    // A later assignment of the same key replaces the earlier one; parse_key_file does its own
    // check for repeats.
    targets_[set1_key_index(*from)] = *to;
    return {};
}

Set1Key KeyRemap::translate(Set1Key key) const {
    if (key.make == 0) {
        return key;
    }
    // One lookup, not a chain: with a = b and b = a the two keys swap. A key without a target
    // stays itself.
    return targets_[set1_key_index(key)].value_or(key);
}

KeyFileResult parse_key_file(std::string_view text) {
    KeyFileResult result;
    const AssignmentLines lines = parse_assignment_lines(text);
    if (!lines.error.empty()) {
        result.error = lines.error;
        return result;
    }
    std::bitset<kSet1Keys> assigned;
    for (const Assignment& assignment : lines.assignments) {
        const auto fail = [&](const std::string& what) {
            // Earlier lines have already changed the remap, so an error empties it again.
            result.remap = KeyRemap();
            result.error = std::to_string(assignment.line) + ": " + what;
            return result;
        };
        if (std::string error = result.remap.assign(assignment); !error.empty()) {
            return fail(error);
        }
        // assign has just resolved this name, so the optional holds a key. Comparing indexes
        // rather than text catches "A" after "a".
        const std::size_t index = set1_key_index(*named_set1_key(assignment.from));
        if (assigned.test(index)) {
            return fail("key \"" + assignment.from + "\" is mapped a second time");
        }
        assigned.set(index);
    }
    return result;
}

}  // namespace biosrt
