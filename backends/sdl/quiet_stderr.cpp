// The standard error sent to /dev/null while the window opens.
#include "backends/sdl/quiet_stderr.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace biosrt {
namespace {

bool verbose() {
    const char* value = std::getenv("BIOSRT_VERBOSE");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

void drop_log(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

QuietStderr::QuietStderr() {
    if (verbose()) {
        return;
    }
    SDL_LogSetOutputFunction(drop_log, nullptr);
    // Text already buffered still belongs on the old standard error.
    std::fflush(stderr);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) {
        return;
    }
    // The copy is numbered 3 or higher, clear of the standard descriptors. If it fails, nothing is
    // redirected and saved_ stays negative, which tells the destructor to do nothing.
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved_ >= 0) {
        ::dup2(null, STDERR_FILENO);
    }
    ::close(null);
}

QuietStderr::~QuietStderr() {
    if (saved_ < 0) {
        return;
    }
    // Flushed before the switch back, so that text buffered meanwhile still goes to /dev/null.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

}  // namespace biosrt
