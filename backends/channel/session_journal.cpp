// The journal kept in order of ticks, and written as payload words: a mark, then the key
// ticks, the readings and the file records, each list after its count.
#include "backends/channel/session_journal.hpp"

#include <algorithm>

#include "backends/channel/payload_words.hpp"

namespace biosrt {
namespace {

// Keeps three lists, each in the order its entries were added, and turns them into bytes and back.
// encode() and decode() walk one layout and have to change together; write_record() and
// read_record() serve both the journal and a file record sent alone. Decoding is all or nothing: a
// wrong mark, a size over its limit, a short input or leftover bytes gives nullopt. keep_until()
// and last_tick() depend on ticks that do not go down within a list, which the add methods take as
// given.
constexpr uint32_t kJournalMark = 0x4A535242;  // "BRSJ"
// A path as long as a file name may be; a file's bytes as long as a block.
constexpr std::size_t kMaxPath = 4096;
constexpr std::size_t kMaxBlock = 0xFFFF;

void write_record(PayloadWriter& out, const FileRecord& record) {
    out.wide(record.tick);
    out.word(static_cast<uint32_t>(record.kind));
    out.text(record.path);
    out.word(record.length);
    out.word(record.result);
    out.word(static_cast<uint32_t>(record.bytes.size()));
    out.bytes(record.bytes);
}

bool read_record(PayloadReader& in, FileRecord& record) {
    uint32_t kind = 0;
    uint32_t length = 0;
    uint32_t result = 0;
    uint32_t size = 0;
    // The fields arrive as 32-bit words and are checked before they are narrowed: a kind past the
    // last enumerator, or a length or result above 65535, would otherwise turn into a different
    // value in the casts below. The byte count is also held against what is left, so that resize()
    // does not allocate for bytes that never came.
    if (!in.wide(record.tick) || !in.word(kind) ||
        kind > static_cast<uint32_t>(FileExtra::save_screenshot) ||
        !in.text(record.path, kMaxPath) || !in.word(length) || length > kMaxBlock ||
        !in.word(result) || result > 0xFFFF || !in.word(size) || size > kMaxBlock ||
        size > in.left()) {
        return false;
    }
    record.kind = static_cast<FileExtra>(kind);
    record.length = static_cast<uint16_t>(length);
    record.result = static_cast<uint16_t>(result);
    record.bytes.resize(size);
    return in.bytes(record.bytes.data(), size);
}

// Cuts a list at its first entry later than `tick`, which is enough because the ticks are in
// order. With entries at 3, 5, 5 and 9 and a tick of 5, the search stops at 9 and the first three
// stay. When no entry is later, the search gives end() and nothing is erased.
template <typename Entry>
void keep_entries_until(std::vector<Entry>& entries, uint64_t tick) {
    const auto after = std::find_if(entries.begin(), entries.end(),
                                    [tick](const Entry& entry) { return entry.tick > tick; });
    entries.erase(after, entries.end());
}

}  // namespace

std::vector<uint8_t> encode_file_record(const FileRecord& record) {
    PayloadWriter out;
    write_record(out, record);
    return std::move(out.out());
}

std::optional<FileRecord> decode_file_record(std::span<const uint8_t> bytes) {
    PayloadReader in(bytes);
    FileRecord record;
    // A record alone has to use up its input; inside a journal the next record may follow, so
    // read_record() leaves this check to its callers.
    if (!read_record(in, record) || in.left() != 0) {
        return std::nullopt;
    }
    return record;
}

void SessionJournal::add_keys(uint64_t tick, std::span<const uint8_t> codes) {
    // An empty read leaves no entry, so it does not move last_tick() either.
    if (codes.empty()) {
        return;
    }
    // Reads within one tick share an entry: code 30 and then code 158, both at tick 7, become one
    // entry for tick 7 holding 30, 158. Only the last entry is compared, which relies on the ticks
    // coming in order.
    if (keys_.empty() || keys_.back().tick != tick) {
        keys_.push_back({tick, {}});
    }
    keys_.back().codes.insert(keys_.back().codes.end(), codes.begin(), codes.end());
}

void SessionJournal::add_clock(const ClockReading& reading) {
    clock_.push_back(reading);
}

void SessionJournal::add_file(FileRecord record) {
    files_.push_back(std::move(record));
}

void SessionJournal::keep_until(uint64_t tick) {
    keep_entries_until(keys_, tick);
    keep_entries_until(clock_, tick);
    keep_entries_until(files_, tick);
}

uint64_t SessionJournal::last_tick() const {
    // The last entry of a list has its highest tick, so three comparisons are enough: keys up to
    // 12, clock readings up to 15 and no files give 15.
    uint64_t last = 0;
    if (!keys_.empty()) {
        last = std::max(last, keys_.back().tick);
    }
    if (!clock_.empty()) {
        last = std::max(last, clock_.back().tick);
    }
    if (!files_.empty()) {
        last = std::max(last, files_.back().tick);
    }
    return last;
}

std::vector<uint8_t> SessionJournal::encode() const {
    PayloadWriter out;
    out.word(kJournalMark);
    out.word(static_cast<uint32_t>(keys_.size()));
    for (const TickKeys& keys : keys_) {
        out.wide(keys.tick);
        out.word(static_cast<uint32_t>(keys.codes.size()));
        out.bytes(keys.codes);
    }
    out.word(static_cast<uint32_t>(clock_.size()));
    for (const ClockReading& reading : clock_) {
        out.wide(reading.tick);
        out.date_time(reading.time);
    }
    out.word(static_cast<uint32_t>(files_.size()));
    for (const FileRecord& record : files_) {
        write_record(out, record);
    }
    return std::move(out.out());
}

std::optional<SessionJournal> SessionJournal::decode(std::span<const uint8_t> bytes) {
    PayloadReader in(bytes);
    SessionJournal journal;
    uint32_t mark = 0;
    uint32_t count = 0;
    if (!in.word(mark) || mark != kJournalMark || !in.word(count)) {
        return std::nullopt;
    }
    // The count is not used to reserve space. One larger than the data holds ends in a failed read
    // instead of a huge allocation.
    for (uint32_t i = 0; i < count; ++i) {
        TickKeys keys;
        uint32_t size = 0;
        if (!in.wide(keys.tick) || !in.word(size) || size > in.left()) {
            return std::nullopt;
        }
        keys.codes.resize(size);
        // The size was checked against the bytes left, so this read cannot fall short.
        in.bytes(keys.codes.data(), size);
        journal.keys_.push_back(std::move(keys));
    }
    if (!in.word(count)) {
        return std::nullopt;
    }
    for (uint32_t i = 0; i < count; ++i) {
        ClockReading reading;
        if (!in.wide(reading.tick) || !in.date_time(reading.time)) {
            return std::nullopt;
        }
        journal.clock_.push_back(reading);
    }
    if (!in.word(count)) {
        return std::nullopt;
    }
    for (uint32_t i = 0; i < count; ++i) {
        FileRecord record;
        if (!read_record(in, record)) {
            return std::nullopt;
        }
        journal.files_.push_back(std::move(record));
    }
    if (in.left() != 0) {
        return std::nullopt;
    }
    return journal;
}

}  // namespace biosrt
