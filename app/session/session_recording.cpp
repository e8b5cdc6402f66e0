// The session's key script file.
#include "app/session/session_recording.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace biosrt {

std::string SessionRecording::open(const std::string& path, std::optional<HostDateTime> clock,
                                   std::optional<uint64_t> frames, EndAsked ended) {
    if (path.empty()) {
        return {};
    }
    path_ = path;
    clock_ = clock;
    frames_ = frames;
    ended_ = ended;
    return start_file();
}

std::string SessionRecording::start_file() {
    // The recorder is built on file_, so it goes before the file closes. If the start fails it
    // stays empty, and record, finish and crashed then do nothing.
    recorder_.reset();
    file_.close();
    file_.clear();
    // A FIFO's reader is waited for here, until an end signal: the stream's own open
    // would wait past it. Held open, the reader stays for the stream's open.
    const int waited = open_waiting(path_.c_str(), O_WRONLY | O_CLOEXEC, 0, ended_);
    // Only an interrupted wait stops the start. Any other failure, such as a file not there yet
    // (no O_CREAT above), is left to the stream's open, which creates it.
    errno = waited < 0 && errno == EINTR ? EINTR : 0;
    if (errno == 0) {
        file_.open(path_, std::ios::out | std::ios::trunc);
    }
    if (waited >= 0) {
        // The close may change errno, which still has to tell why the stream's open failed.
        const int opened_error = errno;
        ::close(waited);
        errno = opened_error;
    }
    if (!file_.is_open()) {
        return std::strerror(errno != 0 ? errno : EIO);
    }
    recorder_.emplace(file_, clock_, frames_);
    return {};
}

void SessionRecording::record(uint32_t tick, std::span<const uint8_t> codes) {
    if (recorder_) {
        for (const uint8_t code : codes) {
            recorder_->record(tick, code);
        }
    }
}

void SessionRecording::rewrite(const SessionJournal& journal) {
    // start_file truncates, so keys written before do not appear twice.
    if (!recorder_ || !start_file().empty()) {
        return;
    }
    for (const TickKeys& keys : journal.keys()) {
        // Held at the largest 32-bit tick: 4294967296 becomes 4294967295, where a bare cast would
        // give 0.
        record(static_cast<uint32_t>(std::min<uint64_t>(keys.tick, UINT32_MAX)), keys.codes);
    }
}

void SessionRecording::finish(uint32_t tick, bool from_outside) {
    if (recorder_) {
        recorder_->finish(tick, from_outside);
    }
}

void SessionRecording::crashed(uint32_t tick) {
    if (recorder_) {
        recorder_->crashed(tick);
    }
}

std::string SessionRecording::end(uint32_t tick, bool from_outside) {
    finish(tick, from_outside);
    return close();
}

std::string SessionRecording::problem() const {
    return recorder_ && recorder_->error() != 0 ? std::strerror(recorder_->error()) : std::string();
}

std::string SessionRecording::close() {
    if (!recorder_) {
        return {};
    }
    // Read before the reset destroys it; a recorder's error is reported ahead of one from the
    // close.
    int error = recorder_->error();
    recorder_.reset();
    // Cleared so that an old errno is not taken for the close's; EIO stands in when the close sets
    // none.
    errno = 0;
    file_.close();
    if (error == 0 && file_.fail()) {
        error = errno != 0 ? errno : EIO;
    }
    return error == 0 ? std::string() : std::strerror(error);
}

}  // namespace biosrt
