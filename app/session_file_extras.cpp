// The file extras through the session.
#include "app/session_file_extras.hpp"

#include "extras/memory_files.hpp"
#include "extras/screenshot.hpp"

namespace biosrt {

// Wraps each file operation in a closure and hands it to the session with the path, so no method
// here touches a file itself, and the session's answer goes back unchanged. The closures capture
// by reference and are good only until the call returns.
uint16_t SessionFileExtras::save_memory(const char* path, const void* block, uint16_t length) {
    // The biosrt:: in the closure picks the free function; the bare name would find this method
    // again.
    return session_.write(FileExtra::save_memory, path, length,
                          [&] { return biosrt::save_memory(path, block, length); });
}

uint16_t SessionFileExtras::load_memory(const char* path, void* block, uint16_t length) {
    // Unlike a save, a load passes the block beside the closure, so the session can reach the
    // bytes and not only the returned number.
    return session_.load(path, block, length,
                         [&] { return biosrt::load_memory(path, block, length); });
}

uint16_t SessionFileExtras::save_screenshot(const char* path, const DisplayState& state,
                                            const FrameBuffer& frame) {
    // The length is 0 because the caller hands over no block of bytes here.
    return session_.write(FileExtra::save_screenshot, path, 0,
                          [&] { return write_screenshot(path, state, frame); });
}

}  // namespace biosrt
