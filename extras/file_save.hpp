// Whole-file saves: the memory block files, the screenshot and the screen dumps all write a
// file this one way, so a save that fails leaves the earlier file or none, never a short one,
// and a save changes no more than opening the name for writing would be allowed to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <biosrt/biosrt.h>

namespace biosrt {

// Status results of the file extras.
inline constexpr uint16_t kFileDone = FILE_DONE;
inline constexpr uint16_t kFileNotOpened = FILE_NOT_OPENED;
inline constexpr uint16_t kFileTransferFailed = FILE_TRANSFER_FAILED;

// Makes `path` hold the `length` bytes at `bytes`; a null `bytes` with a length has nothing to
// give, and fails as a transfer would. The bytes go to a temporary file beside the file
// (".NAME.tmpPID-N", cut to fit the name limit), which then takes the file's name, its mode
// bits and its owner. A symbolic link is followed and stays a link; a dangling or looping one,
// a folder, or a file the process may not write gives kFileNotOpened and changes nothing.
// Devices and FIFOs, files with more than one name, files whose owner the process cannot
// give the new one, files mounted over their name, and writable files in folders the process
// may not write are written in place, as a plain create-and-write would. On a failure errno
// tells why.
uint16_t save_file(const char* path, const uint8_t* bytes, std::size_t length);

// save_file for bytes an encoder made: true when saved; false with errno telling why, ENOMEM
// when the encoder gave no bytes (which is how it fails).
bool save_encoded(const char* path, const std::vector<uint8_t>& bytes);

// Whether save_file could write `path` as things stand, without touching it: 0, or the errno
// value that explains why not.
int save_check(const char* path);

}  // namespace biosrt
