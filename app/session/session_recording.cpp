// The session's key script file.
#include "app/session/session_recording.hpp"

#include <cerrno>
#include <cstring>

namespace biosrt {

std::string SessionRecording::open(const std::string& path, std::optional<HostDateTime> clock,
                                   std::optional<uint64_t> frames) {
    if (path.empty()) {
        return {};
    }
    errno = 0;
    file_.open(path, std::ios::out | std::ios::trunc);
    if (!file_) {
        return std::strerror(errno != 0 ? errno : EIO);
    }
    recorder_.emplace(file_, clock, frames);
    return {};
}

void SessionRecording::record(uint32_t tick, std::span<const uint8_t> codes) {
    if (recorder_) {
        for (const uint8_t code : codes) {
            recorder_->record(tick, code);
        }
    }
}

void SessionRecording::finish(uint32_t tick, bool from_outside) {
    if (recorder_) {
        recorder_->finish(tick, from_outside);
    }
}

std::string SessionRecording::end(uint32_t tick, bool from_outside) {
    if (!recorder_) {
        return {};
    }
    recorder_->finish(tick, from_outside);
    int error = recorder_->error();
    recorder_.reset();
    errno = 0;
    file_.close();
    if (error == 0 && file_.fail()) {
        error = errno != 0 ? errno : EIO;
    }
    return error == 0 ? std::string() : std::strerror(error);
}

}  // namespace biosrt
