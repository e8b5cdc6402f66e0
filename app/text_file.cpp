// Whole files through stdio.
#include "app/text_file.hpp"

#include <cerrno>
#include <cstdio>

namespace biosrt {

std::optional<std::string> read_text_file(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string text;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, got);
    }
    const bool failed = std::ferror(file) != 0;
    const int read_error = errno;
    std::fclose(file);
    if (failed) {
        errno = read_error;
        return std::nullopt;
    }
    return text;
}

}  // namespace biosrt
