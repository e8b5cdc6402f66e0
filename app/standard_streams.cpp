// /dev/null in place of closed standard streams, and which ones they were.
#include "app/standard_streams.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace biosrt {
namespace {

// Kept for the whole process: a later run in it finds /dev/null there, not the closed stream.
bool closed_at_start[3] = {false, false, false};

}  // namespace

void open_closed_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        closed_at_start[fd] = true;
        // The lowest free number is this one: those below it are open by now.
        const int opened = ::open("/dev/null", O_RDWR);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

bool standard_stream_closed(int fd) {
    return fd >= 0 && fd <= 2 && closed_at_start[fd];
}

}  // namespace biosrt
