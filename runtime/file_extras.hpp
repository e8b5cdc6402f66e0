// The file extras' way to the files (the memory block files and the screenshot), which a
// window session's program takes through its session: it tells the window what they read and
// wrote, and in a replay answers from the journal. Without one they reach the files directly.
#pragma once

#include <cstdint>

#include "display/display_state.hpp"
#include "render/frame_buffer.hpp"

namespace biosrt {

class FileExtras {
  public:
    virtual ~FileExtras() = default;

    virtual uint16_t save_memory(const char* path, const void* block, uint16_t length) = 0;
    virtual uint16_t load_memory(const char* path, void* block, uint16_t length) = 0;
    virtual uint16_t save_screenshot(const char* path, const DisplayState& state,
                                     const FrameBuffer& frame) = 0;
};

}  // namespace biosrt
