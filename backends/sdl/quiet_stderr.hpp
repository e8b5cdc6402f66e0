// Keeps the warnings that SDL and the display libraries print while a window opens (such as
// Wayland's XDG_RUNTIME_DIR line) off the terminal, unless BIOSRT_VERBOSE=1 asks for them.
#pragma once

namespace biosrt {

// Points the standard error at /dev/null for its lifetime and puts it back after; does nothing
// with BIOSRT_VERBOSE=1. SDL's own log goes the same way, for the whole run.
class QuietStderr {
  public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace biosrt
