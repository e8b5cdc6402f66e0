// The screenshot: the console picture in the FrameBuffer written as an uncompressed 24-bit
// BMP file, bottom row first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "display/display_state.hpp"
#include "extras/file_save.hpp"
#include "render/frame_buffer.hpp"

namespace biosrt {

inline constexpr std::size_t kBmpHeaderBytes = 54;
inline constexpr std::size_t kBmpRowBytes = kScreenWidth * 3;
inline constexpr std::size_t kBmpFileBytes = kBmpHeaderBytes + kBmpRowBytes * kScreenHeight;

// Saves the picture as the file `path` by the rules of save_file; kFileDone, kFileNotOpened
// when the file cannot be created or replaced, kFileTransferFailed when a write fails.
uint16_t write_screenshot(const char* path, const DisplayState& state, const FrameBuffer& frame);

}  // namespace biosrt
