// Whole-file saves: the memory block files, the screenshot and the screen dumps all write a
// file this one way, so a save that replaces a file leaves the earlier file or the new one,
// never a short one, and a save changes no more than opening the name for writing would be
// allowed to. A save written in place (see save_file) can be left short by a failure
// part-way, as a plain create-and-write would be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <biosrt/biosrt.h>

namespace biosrt {

// Status results of the file extras.
inline constexpr uint16_t kFileDone = FILE_DONE;
inline constexpr uint16_t kFileNotOpened = FILE_NOT_OPENED;
inline constexpr uint16_t kFileTransferFailed = FILE_TRANSFER_FAILED;

// Makes `path` hold the `length` bytes at `bytes`; a null `bytes` with a length has nothing to
// give, and fails as a transfer would. The name is opened as a plain open would (a symbolic
// link followed by the kernel, so its protections of links in shared folders hold); the bytes
// go to a temporary file beside the file that open reached (".NAME.tmpPID-N", cut to fit the
// name limit), which then takes that file's name, its owner, its mode bits and its extended
// attributes (its ACL among them; those the process can list: the kernel hides trusted.* from a
// process without root's rights, and a replace by one loses them). The mode bits are set before the
// bytes are written, so the set-user-ID and set-group-ID bits end as a plain write would leave them
// (an unprivileged writer loses them). A link stays a link; a dangling or looping one, a folder, or
// a file the process may not write gives kFileNotOpened and changes nothing. Written in place, as a
// plain create-and-write would (and so short after a failure part-way): devices and FIFOs, files
// with more than one name, files whose owner or extended attributes the process cannot give the new
// one, files mounted over their name, and writable files in folders the process may not write.
// /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N are the streams the process holds,
// written where they stand (not emptied, as "-" is written). A temporary file of this name that a
// killed process left behind (a minute old or more) is removed. On a failure errno tells why.
uint16_t save_file(const char* path, const uint8_t* bytes, std::size_t length);

// A save in its two steps, so that a set of files changes together: every one prepared (its
// bytes in a temporary file beside it, or, for a file save_file writes in place, the file
// open), then every one committed. A stage not committed leaves its file as it was; commit
// the stages that write in place first, since only those can fail part-way.
class FileStage {
  public:
    FileStage();
    ~FileStage();
    FileStage(FileStage&&) noexcept;
    FileStage& operator=(FileStage&&) noexcept;

    // The first step of save_file(path, bytes, length); the bytes must stay until the commit.
    // kFileDone, or the status save_file would give, with errno.
    uint16_t prepare(const char* path, const uint8_t* bytes, std::size_t length);
    // Whether the commit writes the bytes (a stream, a device, a FIFO, a file with other
    // names...) rather than renames a complete file.
    bool in_place() const;
    // The second step: the status save_file would give, with errno.
    uint16_t commit();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// save_file for bytes an encoder made: true when saved; false with errno telling why, ENOMEM
// when the encoder gave no bytes (which is how it fails).
bool save_encoded(const char* path, const std::vector<uint8_t>& bytes);

// Whether save_file could write `path` as things stand, without touching it: 0, or the errno
// value that explains why not.
int save_check(const char* path);

// The descriptor number a stream name (/dev/stdout, /dev/fd/N, ...) stands for, else -1.
int save_stream_number(const char* path);

// Removes the temporary file of the save in progress, if any. Safe in a signal handler: the
// one that ends the process at once calls it.
void remove_unfinished_save();

}  // namespace biosrt
