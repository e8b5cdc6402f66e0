// A window session's key script: the key events that reached the program, written as the
// session runs (--record) or at once from the journal (after a crash), with the clock the run
// started with first and an end event where it ended, so that --keys replays it alone.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string>

#include "backends/channel/session_journal.hpp"
#include "input/key_recorder.hpp"
#include "os/waiting_io.hpp"

namespace biosrt {

class SessionRecording {
  public:
    // Starts the script in `path` (none: records nothing), with the run's clock and frame
    // limit; strerror's words when the file cannot be written, else empty. A FIFO's reader
    // is waited for until `ended` says the run is to end.
    std::string open(const std::string& path, std::optional<HostDateTime> clock,
                     std::optional<uint64_t> frames, EndAsked ended = nullptr);

    // The bytes the program's keyboard read got at `tick`.
    void record(uint32_t tick, std::span<const uint8_t> codes);
    // Writes the script again from the start with the key bytes of the journal: the
    // session goes on from what the journal holds.
    void rewrite(const SessionJournal& journal);
    // The end event: `tick` is the last tick, `from_outside` whether the user or a signal
    // ended the run (see KeyRecorder::finish).
    void finish(uint32_t tick, bool from_outside);
    // The end event after a crash at `tick` (see KeyRecorder::crashed).
    void crashed(uint32_t tick);
    // Finishes and closes the file; why a line, the last one or the close failed, in
    // strerror's words; empty when none did.
    std::string end(uint32_t tick, bool from_outside);
    // Closes the file as it stands; the same words as end.
    std::string close();
    // Why a line could not be written so far, in strerror's words; empty when all were.
    std::string problem() const;

    bool recording() const { return recorder_.has_value(); }
    const std::string& path() const { return path_; }

  private:
    std::string start_file();

    std::string path_;
    std::optional<HostDateTime> clock_;
    std::optional<uint64_t> frames_;
    EndAsked ended_ = nullptr;
    std::ofstream file_;
    std::optional<KeyRecorder> recorder_;
};

}  // namespace biosrt
