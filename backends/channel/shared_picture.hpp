// The picture a program shows, in memory the window and the program share: the HostScreen
// and its colour table, written by the program before it asks the window to present them.
#pragma once

#include <optional>

#include "pc/host_screen.hpp"

namespace biosrt {

struct PictureMemory {
    HostScreen screen;
    HostColourTable colours;
};

class SharedPicture {
  public:
    // New memory for one program the window starts; nothing when the system gives none.
    static std::optional<SharedPicture> create();
    // The memory behind a descriptor the window handed over.
    static std::optional<SharedPicture> map(int fd);

    SharedPicture(SharedPicture&& other) noexcept;
    SharedPicture& operator=(SharedPicture&& other) noexcept;
    SharedPicture(const SharedPicture&) = delete;
    SharedPicture& operator=(const SharedPicture&) = delete;
    ~SharedPicture();

    PictureMemory& memory() const { return *memory_; }
    int fd() const { return fd_; }

  private:
    SharedPicture(int fd, PictureMemory* memory) : fd_(fd), memory_(memory) {}
    void release();

    int fd_ = -1;
    PictureMemory* memory_ = nullptr;
};

}  // namespace biosrt
