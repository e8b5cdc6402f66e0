// Memory block files: a block of the client's memory saved to a host file and loaded back,
// the file holding the block's bytes and nothing else.
#pragma once

#include <cstdint>

#include "extras/file_save.hpp"

namespace biosrt {

// Makes the file `path` hold the `length` bytes of `block`, by the rules of save_file: a save
// that fails leaves an earlier file as it was.
uint16_t save_memory(const char* path, const void* block, uint16_t length);

// Reads the first `length` bytes of the file `path` into `block`. A short file fills the
// block as far as it goes and gives kFileTransferFailed.
uint16_t load_memory(const char* path, void* block, uint16_t length);

}  // namespace biosrt
