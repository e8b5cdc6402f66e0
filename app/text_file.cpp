// Whole files through the waiting reads.
#include "app/text_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "os/end_signals.hpp"
#include "os/waiting_io.hpp"

namespace biosrt {

std::optional<std::string> read_text_file(const std::string& path, std::size_t max_bytes) {
    // A FIFO's writer is waited for as a plain read would, until an end signal.
    const int fd = open_waiting(path.c_str(), O_RDONLY | O_CLOEXEC, 0, end_signal_received);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string text;
    char chunk[4096];
    ssize_t got = 0;
    bool too_large = false;
    while ((got = read_waiting(fd, chunk, sizeof chunk, end_signal_received)) > 0) {
        if (text.size() + static_cast<std::size_t>(got) > max_bytes) {
            too_large = true;
            break;
        }
        text.append(chunk, static_cast<std::size_t>(got));
    }
    const bool failed = too_large || got < 0;
    const int read_error = too_large ? EFBIG : errno;
    ::close(fd);
    if (failed) {
        errno = read_error;
        return std::nullopt;
    }
    return text;
}

}  // namespace biosrt
