// Both streams pointed at /dev/null, and back.
#include "backends/channel/silent_streams.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace biosrt {

// Points descriptors 1 and 2 at /dev/null for as long as the object lives, and keeps copies of the
// old ones for the destructor to put back. The stdio buffers are flushed before each switch, so
// buffered text goes where the streams pointed when it was written.
SilentStreams::SilentStreams() {
    std::fflush(nullptr);
    const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // The saved descriptors stay -1, so the destructor has nothing to put back.
    if (nothing < 0) {
        return;
    }
    // The copies are numbered 3 or higher, which keeps them off the standard descriptors.
    saved_output_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    saved_error_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    ::dup2(nothing, STDOUT_FILENO);
    ::dup2(nothing, STDERR_FILENO);
    ::close(nothing);
}

SilentStreams::~SilentStreams() {
    // What the replay buffered stays unsaid.
    std::fflush(nullptr);
    if (saved_output_ >= 0) {
        ::dup2(saved_output_, STDOUT_FILENO);
        ::close(saved_output_);
    }
    if (saved_error_ >= 0) {
        ::dup2(saved_error_, STDERR_FILENO);
        ::close(saved_error_);
    }
}

}  // namespace biosrt
