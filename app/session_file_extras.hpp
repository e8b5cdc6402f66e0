// The file extras of a window session's program: each goes to the files through the session,
// which tells the window what it read and wrote and in a replay answers instead.
#pragma once

#include "backends/channel/program_session.hpp"
#include "runtime/file_extras.hpp"

namespace biosrt {

class SessionFileExtras final : public FileExtras {
  public:
    explicit SessionFileExtras(ProgramSession& session) : session_(session) {}

    uint16_t save_memory(const char* path, const void* block, uint16_t length) override;
    uint16_t load_memory(const char* path, void* block, uint16_t length) override;
    uint16_t save_screenshot(const char* path, const DisplayState& state,
                             const FrameBuffer& frame) override;

  private:
    ProgramSession& session_;
};

}  // namespace biosrt
