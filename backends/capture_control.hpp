// What a window's capture key works: a GIF recording that the program around the runtime
// keeps and feeds with the ticks' pictures.
#pragma once

#include <string>

namespace biosrt {

class CaptureControl {
  public:
    virtual ~CaptureControl() = default;

    virtual bool capturing() const = 0;
    // Each gives the line to show on stderr: what was started, written, or went wrong.
    virtual std::string start_capture(const std::string& path) = 0;
    virtual std::string stop_capture() = 0;
};

}  // namespace biosrt
