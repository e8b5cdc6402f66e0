// The window's capture key on the run's GIF capture.
#pragma once

#include <string>

#include "app/gif_capture.hpp"
#include "backends/capture_control.hpp"

namespace biosrt {

class WindowCapture final : public CaptureControl {
  public:
    WindowCapture(GifCapture& gif, std::string program);

    bool capturing() const override { return gif_.recording(); }
    std::string start_capture(const std::string& path) override;
    std::string stop_capture() override;

  private:
    GifCapture& gif_;
    std::string program_;
};

}  // namespace biosrt
