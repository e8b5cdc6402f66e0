// Starting, feeding and saving GIF recordings.
#include "app/gif_capture.hpp"

#include <cerrno>
#include <cstring>

#include "extras/file_save.hpp"
#include "os/echo_quote.hpp"

namespace biosrt {

GifCapture::GifCapture(GifSettings settings) : settings_(settings) {}

// The order matters: stop() names the old path in its message, so path_ may be replaced only after
// it. The new recording starts even when saving the old one failed.
std::string GifCapture::start(std::string path) {
    std::string stopped = stop();
    recorder_ = std::make_unique<GifRecorder>(settings_);
    path_ = std::move(path);
    return stopped;
}

std::string GifCapture::stop() {
    if (recorder_ == nullptr) {
        return {};
    }
    // Asked before finish() and reset(), while the recorder still exists.
    const bool pictures = recorder_->pictures_added() > 0;
    const std::vector<uint8_t> bytes = recorder_->finish();
    recorder_.reset();
    if (!pictures) {
        failed_ = true;
        return "no tick ran while recording " + echo_quote(path_) + ", so it was not written";
    }
    // Cleared so that an errno left by an earlier call isn't reported; a failure that sets none is
    // told as ENOMEM.
    errno = 0;
    if (save_encoded(path_.c_str(), bytes)) {
        return {};
    }
    failed_ = true;
    const int error = errno != 0 ? errno : ENOMEM;
    return "cannot write " + echo_quote(path_) + ": " + std::strerror(error);
}

void GifCapture::add(const HostScreen& screen, const HostColourTable& colours, uint16_t layout) {
    if (recorder_ != nullptr) {
        recorder_->add(screen, colours, layout);
    }
}

}  // namespace biosrt
