// The names laid out in the process's private folder.
#include "fuzz_files.hpp"

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "private_folder.hpp"

namespace biosrt::fuzz {
namespace {

namespace fs = std::filesystem;

// What each name is when an input begins.
enum class Kind { kFile, kReadOnly, kLink, kDangling, kLoop, kFolder, kToFolder, kHardLink, kNone };

// The kind does not create anything: lay_out() makes each name by hand, and write() reads the kind
// to decide whether it may write. Keep the two in step.
struct Name {
    std::string name;
    Kind kind;
};

constexpr std::size_t kNames = 12;

// The order is what a choice number means. The last two names stand on either side of the usual
// 255-byte limit for a file name.
const std::array<Name, kNames>& names() {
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

void write_bytes(const fs::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

void FuzzFiles::lay_out() {
    const fs::path& root = private_folder();
    // Emptied first, since links left from an earlier input would make the creations below fail,
    // and those errors are ignored.
    empty_private_folder();
    std::error_code ignored;
    // Seven letters, then nine zero bytes.
    const std::array<uint8_t, 16> earlier = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    write_bytes(root / "block", earlier);
    write_bytes(root / "read-only", earlier);
    ::chmod((root / "read-only").c_str(), 0444);
    // Targets are relative to the link's own folder, so they stay within the private folder.
    fs::create_symlink("block", root / "link", ignored);
    fs::create_symlink("nowhere", root / "dangling", ignored);
    fs::create_symlink("loop", root / "loop", ignored);
    fs::create_directory(root / "folder", ignored);
    fs::create_symlink("folder", root / "to-folder", ignored);
    write_bytes(root / "hard", earlier);
    // Needs both the file and the folder made above.
    fs::create_hard_link(root / "hard", root / "folder" / "hard", ignored);
    laid_out_ = true;
}

const std::string& FuzzFiles::path(uint16_t choice) {
    if (!laid_out_) {
        lay_out();
    }
    // Built once, so returned references stay valid. Choice 14 gives 14 % 12 = 2, the link.
    static const std::array<std::string, kNames> paths = [] {
        std::array<std::string, kNames> full;
        for (std::size_t i = 0; i < kNames; ++i) {
            full[i] = (private_folder() / names()[i].name).string();
        }
        return full;
    }();
    return paths[choice % kNames];
}

void FuzzFiles::write(uint16_t choice, std::span<const uint8_t> bytes) {
    // Goes by the kind at the input's start, not by what calls have since made of the name; other
    // kinds are left alone.
    const Kind kind = names()[choice % kNames].kind;
    if (kind == Kind::kFile || kind == Kind::kNone) {
        write_bytes(path(choice), bytes);
    }
}

}  // namespace biosrt::fuzz
