// One GIF recording at a time, started and stopped by the key script's events, --gif or a
// key of the window, and saved as its file when it stops.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "extras/gif_recorder.hpp"
#include "pc/host_screen.hpp"

namespace biosrt {

class GifCapture {
  public:
    explicit GifCapture(GifSettings settings);

    // Starts recording into `path`; a recording already running is stopped first, and what
    // its stop gives is returned.
    std::string start(std::string path);
    // Saves the recording as its file: empty when none runs or it was saved, else one line
    // of why not.
    std::string stop();
    bool recording() const { return recorder_ != nullptr; }
    // Whether a recording could not be saved, which fails the run.
    bool failed() const { return failed_; }
    const std::string& path() const { return path_; }

    void add(const HostScreen& screen, const HostColourTable& colours, uint16_t layout);

  private:
    GifSettings settings_;
    std::unique_ptr<GifRecorder> recorder_;
    std::string path_;
    bool failed_ = false;
};

}  // namespace biosrt
