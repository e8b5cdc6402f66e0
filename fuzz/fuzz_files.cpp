// The private folder: under /dev/shm where there is one, so the saves' fsync costs nothing;
// removed with everything in it when the process ends.
#include "fuzz_files.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace biosrt::fuzz {
namespace {

namespace fs = std::filesystem;

// What each name is when an input begins.
enum class Kind { kFile, kReadOnly, kLink, kDangling, kLoop, kFolder, kToFolder, kHardLink, kNone };

struct Name {
    std::string name;
    Kind kind;
};

// The modulus in both path() and write(), so a number stands for the same name in each: 14 % 12 =
// 2 is "link".
constexpr std::size_t kNames = 12;

const std::array<Name, kNames>& names() {
    // lay_out creates these by hand, not from `kind`, so a name or kind changed here needs the
    // same change there. A name of 255 bytes is the longest Linux file systems usually accept; 256
    // is one too many.
    static const std::array<Name, kNames> list = {{
        {"block", Kind::kFile},
        {"read-only", Kind::kReadOnly},
        {"link", Kind::kLink},
        {"dangling", Kind::kDangling},
        {"loop", Kind::kLoop},
        {"folder", Kind::kFolder},
        {"to-folder", Kind::kToFolder},
        {"hard", Kind::kHardLink},
        {"new", Kind::kNone},
        {"missing/new", Kind::kNone},
        {std::string(255, 'n'), Kind::kNone},
        {std::string(256, 'n'), Kind::kNone},
    }};
    return list;
}

fs::path make_folder() {
    const fs::path base =
        ::access("/dev/shm", W_OK | X_OK) == 0 ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "biosrt-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("service fuzzer: no private folder");
        std::abort();
    }
    return pattern;
}

// Declared ahead because folder() registers it and it calls folder() in turn.
void remove_folder();

const fs::path& folder() {
    static const fs::path path = make_folder();
    // Registered once the path exists, so the removal runs before the path is destroyed.
    static const bool removed_at_exit = (std::atexit(remove_folder), true);
    static_cast<void>(removed_at_exit);
    return path;
}

void remove_folder() {
    // An exception leaving an atexit handler would end in std::terminate, so errors are dropped.
    std::error_code ignored;
    fs::remove_all(folder(), ignored);
}

void write_bytes(const fs::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

void FuzzFiles::lay_out() {
    const fs::path& root = folder();
    std::error_code ignored;
    // Only the contents go, since folder() hands out one path for the whole process. A link is
    // removed itself, not what it points to.
    for (const auto& entry : fs::directory_iterator(root, ignored)) {
        fs::remove_all(entry.path(), ignored);
    }
    const std::array<uint8_t, 16> earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    write_bytes(root / "block", earlier);
    // Written before chmod takes the write permission away, or the open would fail for an ordinary
    // user.
    write_bytes(root / "read-only", earlier);
    ::chmod((root / "read-only").c_str(), 0444);
    // Link targets are resolved from the link's own folder, so "block" means root / "block";
    // "loop" names itself and cannot be resolved.
    fs::create_symlink("block", root / "link", ignored);
    fs::create_symlink("nowhere", root / "dangling", ignored);
    fs::create_symlink("loop", root / "loop", ignored);
    fs::create_directory(root / "folder", ignored);
    fs::create_symlink("folder", root / "to-folder", ignored);
    write_bytes(root / "hard", earlier);
    fs::create_hard_link(root / "hard", root / "folder" / "hard", ignored);
    laid_out_ = true;
}

const std::string& FuzzFiles::path(uint16_t choice) {
    // Done at the first use of a name, so an input that touches no file skips the disk work.
    if (!laid_out_) {
        lay_out();
    }
    static const std::array<std::string, kNames> paths = [] {
        std::array<std::string, kNames> full;
        for (std::size_t i = 0; i < kNames; ++i) {
            full[i] = (folder() / names()[i].name).string();
        }
        return full;
    }();
    return paths[choice % kNames];
}

void FuzzFiles::write(uint16_t choice, std::span<const uint8_t> bytes) {
    const Kind kind = names()[choice % kNames].kind;
    if (kind == Kind::kFile || kind == Kind::kNone) {
        // path() lays the folder out before the bytes are written; in the other order lay_out
        // would delete them. The other kinds keep what lay_out gave them.
        write_bytes(path(choice), bytes);
    }
}

}  // namespace biosrt::fuzz
