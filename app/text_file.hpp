// Reading the files a user names for the window: key files and pad maps.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace biosrt {

// A key file or pad map holds a few dozen lines; one larger than this is not one (/dev/zero,
// say) and is refused instead of filling the memory.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{1} << 20;

// The whole file, or nothing (with errno set) when it cannot be opened or read (a directory,
// say), or holds more than `max_bytes` (EFBIG).
std::optional<std::string> read_text_file(const std::string& path,
                                          std::size_t max_bytes = kMaxTextFileBytes);

}  // namespace biosrt
