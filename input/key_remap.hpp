// Remapped keys: a host key acts as another before it becomes scan codes, so "w = e" makes W
// press what E presses. Keys are named as in key scripts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "input/assignment_lines.hpp"
#include "input/set1_key.hpp"

namespace biosrt {

// The key a key-script name stands for; nothing for an unknown name and for a raw code that
// is no make code (00h, 80h and above).
std::optional<Set1Key> named_set1_key(std::string_view name);

class KeyRemap {
  public:
    // Maps `from` to `to`, replacing what `from` had; an error text naming the bad name when a
    // name is unknown, else empty.
    std::string assign(const Assignment& assignment);

    // The key `key` acts as: itself unless it was mapped. One step only, so that "w = e" and
    // "e = w" swap the two keys.
    Set1Key translate(Set1Key key) const;

  private:
    std::array<std::optional<Set1Key>, kSet1Keys> targets_{};  // by set1_key_index
};

struct KeyFileResult {
    KeyRemap remap;
    std::string error;  // "LINE: what is wrong"; empty on success
};

// A key file's "FROM = TO" lines; a key named twice as FROM is an error.
KeyFileResult parse_key_file(std::string_view text);

}  // namespace biosrt
