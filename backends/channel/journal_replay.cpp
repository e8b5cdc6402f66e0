// The replay's cursors over the journal, each moving only forward.
#include "backends/channel/journal_replay.hpp"

#include <biosrt/biosrt.h>

namespace biosrt {
namespace {

// Answers a program's reads from what the journal recorded, through separate cursors for keys,
// clock readings, loads and writes. Ticks must be asked for in rising order, since no cursor goes
// back. Loads and writes share one list of records, and each cursor steps over the other's, so how
// the two interleave does not matter. After a first mismatch each of them stays off the journal
// for good.
bool is_load(const FileRecord& record) {
    return record.kind == FileExtra::load_memory;
}

// The next record from `at` that `wanted` accepts.
template <typename Wanted>
std::size_t next_record(const std::vector<FileRecord>& records, std::size_t at, Wanted wanted) {
    while (at < records.size() && !wanted(records[at])) {
        ++at;
    }
    return at;
}

}  // namespace

JournalReplay::JournalReplay(SessionJournal journal, uint64_t until)
    : journal_(std::move(journal)), until_(until) {}

std::span<const uint8_t> JournalReplay::keys(uint64_t tick) {
    const std::vector<TickKeys>& keys = journal_.keys();
    // With keys at ticks 3 and 7, asking for tick 5 drops those of 3, returns nothing and leaves
    // those of 7 in place.
    while (next_keys_ < keys.size() && keys[next_keys_].tick < tick) {
        ++next_keys_;
    }
    if (next_keys_ < keys.size() && keys[next_keys_].tick == tick) {
        // The span points into the journal held here, so it is good only as long as the replay is;
        // the backend copies it.
        return keys[next_keys_++].codes;
    }
    return {};
}

std::optional<HostDateTime> JournalReplay::clock(uint64_t tick) {
    const std::vector<ClockReading>& readings = journal_.clock();
    // Readings of earlier ticks that this program did not take show where the clock stood.
    while (next_reading_ < readings.size() && readings[next_reading_].tick < tick) {
        last_reading_ = readings[next_reading_++].time;
    }
    // With one reading at tick 2 and two at tick 5, a call at 3 gives the first, two calls at 5
    // give the others in turn, and a third call at 5 repeats the last.
    if (next_reading_ < readings.size() && readings[next_reading_].tick == tick) {
        last_reading_ = readings[next_reading_++].time;
    }
    return last_reading_;
}

const FileRecord* JournalReplay::load(std::string_view path, uint16_t length) {
    const std::vector<FileRecord>& files = journal_.files();
    next_load_ = next_record(files, next_load_, is_load);
    // If the journal has A then B and the program asks for C after A, a later request for B gets
    // null as well.
    if (!loads_on_track_ || next_load_ >= files.size() || files[next_load_].path != path ||
        files[next_load_].length != length) {
        loads_on_track_ = false;
        return nullptr;
    }
    return &files[next_load_++];
}

uint16_t JournalReplay::write(FileExtra kind, std::string_view path, uint16_t length) {
    const std::vector<FileRecord>& files = journal_.files();
    next_write_ =
        next_record(files, next_write_, [](const FileRecord& record) { return !is_load(record); });
    if (!writes_on_track_ || next_write_ >= files.size() || files[next_write_].kind != kind ||
        files[next_write_].path != path || files[next_write_].length != length) {
        writes_on_track_ = false;
        return FILE_DONE;
    }
    return files[next_write_++].result;
}

}  // namespace biosrt
