// Waits in poll(2), a few milliseconds at a time, between non-blocking calls.
#include "os/waiting_io.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace biosrt {
namespace {

// Long enough to cost nothing while it waits, short enough that a signal another thread took
// ends the wait at once to a person.
constexpr int kPollMilliseconds = 50;

// Waits until `events` come on `fd` (fd -1: a pause only); false with EINTR once the end is
// asked for.
bool wait_for(int fd, short events, EndAsked ended) {
    if (ended != nullptr && ended()) {
        errno = EINTR;
        return false;
    }
    pollfd watched{fd, events, 0};
    ::poll(fd >= 0 ? &watched : nullptr, fd >= 0 ? 1 : 0, kPollMilliseconds);
    if (ended != nullptr && ended()) {
        errno = EINTR;
        return false;
    }
    return true;
}

bool is_fifo(const char* path) {
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISFIFO(info.st_mode);
}

}  // namespace

int open_waiting(const char* path, int flags, mode_t mode, EndAsked ended) {
    for (;;) {
        // A FIFO opened for reading does not wait; one opened for writing has no reader yet.
        const int fd = ::open(path, flags | O_NONBLOCK, mode);
        if (fd >= 0 || errno != ENXIO || !is_fifo(path)) {
            return fd;
        }
        if (!wait_for(-1, 0, ended)) {
            return -1;
        }
    }
}

ssize_t read_waiting(int fd, void* bytes, std::size_t length, EndAsked ended) {
    for (;;) {
        // A FIFO with no writer yet shows no event: reading it now would look like its end.
        pollfd watched{fd, POLLIN, 0};
        if (::poll(&watched, 1, 0) == 1) {
            const ssize_t got = ::read(fd, bytes, length);
            if (got >= 0 || (errno != EAGAIN && errno != EINTR)) {
                return got;
            }
        }
        if (!wait_for(fd, POLLIN, ended)) {
            return -1;
        }
    }
}

bool write_all_waiting(int fd, const void* bytes, std::size_t length, EndAsked ended) {
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (length > 0) {
        const ssize_t moved = ::write(fd, next, length);
        if (moved > 0) {
            next += moved;
            length -= static_cast<std::size_t>(moved);
            continue;
        }
        if (moved == 0) {
            errno = EIO;
            return false;
        }
        if (errno != EAGAIN && errno != EINTR) {
            return false;
        }
        if (errno == EAGAIN && !wait_for(fd, POLLOUT, ended)) {
            return false;
        }
    }
    return true;
}

}  // namespace biosrt
