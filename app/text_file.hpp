// Reading the files a user names: key scripts, key files, pad maps.
#pragma once

#include <optional>
#include <string>

namespace biosrt {

// The whole file, or nothing (with errno set) when it cannot be opened or read (a directory,
// say).
std::optional<std::string> read_text_file(const std::string& path);

}  // namespace biosrt
