// The folder is made on first use, by mkdtemp, and removed at exit.
#include "private_folder.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace biosrt::fuzz {
namespace {

namespace fs = std::filesystem;

fs::path make_folder() {
    const fs::path base =
        ::access("/dev/shm", W_OK | X_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "biosrt-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("fuzz target: no private folder");
        std::abort();
    }
    return pattern;
}

void remove_folder() {
    std::error_code ignored;
    fs::remove_all(private_folder(), ignored);
}

}  // namespace

const fs::path& private_folder() {
    static const fs::path path = make_folder();
    // Registered once the path exists, so the removal runs before the path is destroyed.
    static const bool removed_at_exit = (std::atexit(remove_folder), true);
    static_cast<void>(removed_at_exit);
    return path;
}

void empty_private_folder() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(private_folder(), ignored)) {
        fs::remove_all(entry.path(), ignored);
    }
}

}  // namespace biosrt::fuzz
