// The standard output and error of a replay, which runs a program again to a moment it showed
// before: it says nothing it said then, so its streams go to /dev/null until it goes on live.
#pragma once

namespace biosrt {

class SilentStreams {
  public:
    SilentStreams();  // what was written so far goes out first
    ~SilentStreams();
    SilentStreams(const SilentStreams&) = delete;
    SilentStreams& operator=(const SilentStreams&) = delete;

  private:
    int saved_output_ = -1;
    int saved_error_ = -1;
};

}  // namespace biosrt
