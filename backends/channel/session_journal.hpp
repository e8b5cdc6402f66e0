// The session journal: what the program of a window session read through the runtime, and
// at which tick: the key bytes each tick's keyboard read got, the clock's readings, and the
// file extras' results with the bytes a load put into its block. A program reads time, keys
// and files only through the runtime, so the journal rebuilds any moment of the session by
// running the program again to it. Ticks count as the frame ticks do: the N-th wait for the
// retrace begins tick N, and a reading between two ticks belongs to the one before.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/host_clock.hpp"

namespace biosrt {

enum class FileExtra : uint8_t { load_memory, save_memory, save_screenshot };

struct ClockReading {
    uint64_t tick = 0;
    HostDateTime time;
    bool operator==(const ClockReading&) const = default;
};

struct FileRecord {
    uint64_t tick = 0;
    FileExtra kind = FileExtra::load_memory;
    std::string path;
    uint16_t length = 0;         // the block's; 0 for a screenshot
    uint16_t result = 0;         // the status the program got
    std::vector<uint8_t> bytes;  // a load's block as the load left it
    bool operator==(const FileRecord&) const = default;
};

// A record as a file_extra message carries it.
std::vector<uint8_t> encode_file_record(const FileRecord& record);
std::optional<FileRecord> decode_file_record(std::span<const uint8_t> bytes);

// The key bytes of one tick, in the order they came.
struct TickKeys {
    uint64_t tick = 0;
    std::vector<uint8_t> codes;
    bool operator==(const TickKeys&) const = default;
};

class SessionJournal {
  public:
    // Each tick comes at or after the last one added of its kind.
    void add_keys(uint64_t tick, std::span<const uint8_t> codes);
    void add_clock(const ClockReading& reading);
    void add_file(FileRecord record);

    // Keeps what the program read up to the end of `tick`: a program started again goes on
    // from there.
    void keep_until(uint64_t tick);

    const std::vector<TickKeys>& keys() const { return keys_; }
    const std::vector<ClockReading>& clock() const { return clock_; }
    const std::vector<FileRecord>& files() const { return files_; }
    // The last tick anything was read at; 0 for an empty journal.
    uint64_t last_tick() const;

    std::vector<uint8_t> encode() const;
    // Nothing when the bytes are not a whole journal.
    static std::optional<SessionJournal> decode(std::span<const uint8_t> bytes);

    bool operator==(const SessionJournal&) const = default;

  private:
    std::vector<TickKeys> keys_;
    std::vector<ClockReading> clock_;
    std::vector<FileRecord> files_;
};

}  // namespace biosrt
