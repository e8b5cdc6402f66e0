// A replay of a session journal up to a tick, by the rules that rebuild the session's moment:
// each tick's keyboard read gets the bytes it got then; the clock answers with the reading the
// journal has next at that tick, or where it stood last; a load is answered from the journal
// while the program asks for the same file and length as then, in the same order, and from the
// file once it asks for anything else; a save or screenshot writes nothing and answers as it
// did then (or, once the program saves something else, as a save that went well). A replay
// never changes the user's files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "backends/channel/session_journal.hpp"

namespace biosrt {

class JournalReplay {
  public:
    // Replays ticks 1 to `until`, and the reads after the last of them.
    JournalReplay(SessionJournal journal, uint64_t until);

    uint64_t until() const { return until_; }
    // Whether the reads of `tick` (the ticks begun so far) come from the journal.
    bool replaying(uint64_t tick) const { return tick <= until_; }

    // The bytes of the keyboard read of `tick`; ticks come in order, each once.
    std::span<const uint8_t> keys(uint64_t tick);
    // A reading at `tick`; nothing when the journal has none at or before it.
    std::optional<HostDateTime> clock(uint64_t tick);
    // The journal's load for this one, or none: then it reads the file.
    const FileRecord* load(std::string_view path, uint16_t length);
    // The status a save or screenshot answers with, writing nothing.
    uint16_t write(FileExtra kind, std::string_view path, uint16_t length);

    // The last reading the replay gave.
    const std::optional<HostDateTime>& last_reading() const { return last_reading_; }

  private:
    SessionJournal journal_;
    uint64_t until_;
    std::size_t next_keys_ = 0;
    std::size_t next_reading_ = 0;
    std::optional<HostDateTime> last_reading_;
    std::size_t next_load_ = 0;
    bool loads_on_track_ = true;
    std::size_t next_write_ = 0;
    bool writes_on_track_ = true;
};

}  // namespace biosrt
