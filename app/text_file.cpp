// Whole files through stdio.
#include "app/text_file.hpp"

#include <cerrno>
#include <cstdio>

namespace biosrt {

// Reads the file in chunks of up to 4096 bytes and stops at the chunk that would take the text
// past max_bytes, so a file of exactly that size still passes.
std::optional<std::string> read_text_file(const std::string& path, std::size_t max_bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string text;
    char chunk[4096];
    std::size_t got = 0;
    bool too_large = false;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (text.size() + got > max_bytes) {
            too_large = true;
            break;
        }
        text.append(chunk, got);
    }
    const bool failed = too_large || std::ferror(file) != 0;
    // Taken before fclose, which may change errno, and put back afterwards for the caller.
    const int read_error = too_large ? EFBIG : errno;
    std::fclose(file);
    if (failed) {
        errno = read_error;
        return std::nullopt;
    }
    return text;
}

}  // namespace biosrt
