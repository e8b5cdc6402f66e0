// Memory block files over POSIX file calls. A save writes a temporary file beside the target
// and renames it over the target only once every byte is on disk.
#include "extras/memory_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace biosrt {
namespace {

constexpr int kTemporaryAttempts = 100;

// Moves all `length` bytes with ::read or ::write, going on after partial transfers; false
// when a transfer fails or the file ends first. Bytes already moved stay moved.
template <typename Bytes, typename Transfer>
bool transfer_all(int fd, Bytes* bytes, std::size_t length, Transfer transfer) {
    while (length > 0) {
        const ssize_t moved = transfer(fd, bytes, length);
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        if (moved <= 0) {
            return false;
        }
        bytes += moved;
        length -= static_cast<std::size_t>(moved);
    }
    return true;
}

bool write_all(int fd, const uint8_t* bytes, std::size_t length) {
    return transfer_all(fd, bytes, length, ::write);
}

bool read_all(int fd, uint8_t* bytes, std::size_t length) {
    return transfer_all(fd, bytes, length, ::read);
}

// The file a save replaces: through a symbolic link to the file it names, so that the link
// stays a link.
std::string save_target(const char* path) {
    char* resolved = ::realpath(path, nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string target = resolved;
    std::free(resolved);
    return target;
}

// A new, empty file beside `target` under a name no other save is using. It is created with
// the permissions a plain create would give (0666 less the umask), not those of mkstemp.
int create_temporary(const std::string& target, std::string& name) {
    const std::string prefix = target + ".tmp" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        name = prefix + std::to_string(attempt);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// A file that is replaced keeps its permissions, as it would when emptied and rewritten.
void keep_permissions(int fd, const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        ::fchmod(fd, info.st_mode & 07777);
    }
}

}  // namespace

uint16_t save_memory(const char* path, const void* block, uint16_t length) {
    if (path == nullptr) {
        return kFileNotOpened;
    }
    const std::string target = save_target(path);
    std::string temporary;
    const int fd = create_temporary(target, temporary);
    if (fd < 0) {
        return kFileNotOpened;
    }
    keep_permissions(fd, target);
    // A null block has no bytes to give: the transfer fails.
    bool written = (block != nullptr || length == 0) &&
                   write_all(fd, static_cast<const uint8_t*>(block), length) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(temporary.c_str());
        return kFileTransferFailed;
    }
    // The name could not take the new file (a folder of that name, say): nothing was saved.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return kFileNotOpened;
    }
    return kFileDone;
}

uint16_t load_memory(const char* path, void* block, uint16_t length) {
    if (path == nullptr) {
        return kFileNotOpened;
    }
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return kFileNotOpened;
    }
    // A folder opens for reading here, but it is not a file to load from.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return kFileNotOpened;
    }
    // A null block has no room for the bytes: the transfer fails and no memory is touched.
    const bool complete =
        (block != nullptr || length == 0) && read_all(fd, static_cast<uint8_t*>(block), length);
    ::close(fd);
    return complete ? kFileDone : kFileTransferFailed;
}

}  // namespace biosrt
