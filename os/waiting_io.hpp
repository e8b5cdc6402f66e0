// Opening, reading and writing files that may wait on another process: a FIFO with no reader
// or writer yet, a pipe that is full or empty. Each wait is a poll, which a signal cuts short
// and which looks again every few milliseconds, so that an end signal taken by any thread ends
// it: then the call fails with EINTR, and the run goes on to its end with that file not used.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace biosrt {

// Whether the run has been asked to end (end_signal_received, for the program's own files);
// null: never, and the calls wait as the plain ones would.
using EndAsked = bool (*)();

// open(2), waiting for a FIFO's other end as a blocking open would, unless `ended` says so
// first. The descriptor is non-blocking: use the two calls below on it.
int open_waiting(const char* path, int flags, mode_t mode, EndAsked ended);

// read(2) of at most `length` bytes, waiting for some as a blocking read would: the count, 0
// at the end, or -1 with errno.
ssize_t read_waiting(int fd, void* bytes, std::size_t length, EndAsked ended);

// All `length` bytes, waiting while the file takes no more; false with errno (EIO when a
// write took none).
bool write_all_waiting(int fd, const void* bytes, std::size_t length, EndAsked ended);

}  // namespace biosrt
