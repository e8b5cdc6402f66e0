// Memory block files: a save is a whole-file save; a load reads through POSIX file calls.
#include "extras/memory_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "os/end_signals.hpp"
#include "os/waiting_io.hpp"

namespace biosrt {
namespace {

// Reads all `length` bytes, going on after partial reads; false when a read fails or the
// file ends first. Bytes already read stay in the block.
bool read_all(int fd, uint8_t* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t moved = read_waiting(fd, bytes, length, end_signal_received);
        if (moved <= 0) {
            return false;
        }
        bytes += moved;
        length -= static_cast<std::size_t>(moved);
    }
    return true;
}

}  // namespace

uint16_t save_memory(const char* path, const void* block, uint16_t length) {
    return save_file(path, static_cast<const uint8_t*>(block), length);
}

uint16_t load_memory(const char* path, void* block, uint16_t length) {
    if (path == nullptr) {
        return kFileNotOpened;
    }
    // A FIFO's writer is waited for as a plain read would, until an end signal.
    const int fd = open_waiting(path, O_RDONLY | O_CLOEXEC, 0, end_signal_received);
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
