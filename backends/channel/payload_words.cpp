// Payload words: each integer least significant byte first.
#include "backends/channel/payload_words.hpp"

#include <cstring>

namespace biosrt {

// Turns integers, texts and clock readings into bytes and back. The bytes carry no type marks, so
// a reader has to make the same calls in the same order as the writer. The reader moves a single
// position forward, and a read that fails leaves it where it was.
void PayloadWriter::word(uint32_t value) {
    // 0x12345678 is written as 78 56 34 12, whatever the machine's own byte order.
    for (int shift = 0; shift < 32; shift += 8) {
        out_.push_back(static_cast<uint8_t>(value >> shift));
    }
}

void PayloadWriter::wide(uint64_t value) {
    word(static_cast<uint32_t>(value));
    word(static_cast<uint32_t>(value >> 32));
}

void PayloadWriter::bytes(std::span<const uint8_t> bytes) {
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void PayloadWriter::text(std::string_view text) {
    word(static_cast<uint32_t>(text.size()));
    out_.insert(out_.end(), text.begin(), text.end());
}

void PayloadWriter::date_time(const HostDateTime& time) {
    word(time.year);
    out_.insert(out_.end(), {time.month, time.day, time.weekday, time.hour, time.minute,
                             time.second, time.hundredths});
}

bool PayloadReader::word(uint32_t& value) {
    // Checked once for all four bytes, so the loop cannot stop halfway through a word.
    if (left() < 4) {
        return false;
    }
    value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<uint32_t>(bytes_[at_++]) << (8 * i);
    }
    return true;
}

bool PayloadReader::wide(uint64_t& value) {
    uint32_t low = 0;
    uint32_t high = 0;
    // Both halves are checked for together; otherwise seven bytes left would let the low word be
    // taken before the high one failed.
    if (left() < 8) {
        return false;
    }
    word(low);
    word(high);
    value = static_cast<uint64_t>(high) << 32 | low;
    return true;
}

bool PayloadReader::bytes(void* into, std::size_t length) {
    if (left() < length) {
        return false;
    }
    // An empty span may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (length > 0) {
        std::memcpy(into, bytes_.data() + at_, length);
    }
    at_ += length;
    return true;
}

bool PayloadReader::text(std::string& value, std::size_t max_length) {
    const std::size_t start = at_;
    uint32_t length = 0;
    // The length word is already consumed when the later tests fail, so the position is put back.
    // Both tests come before the assignment, so a large length allocates nothing.
    if (!word(length) || length > max_length || left() < length) {
        at_ = start;
        return false;
    }
    value.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
    at_ += length;
    return true;
}

bool PayloadReader::date_time(HostDateTime& time) {
    uint32_t year = 0;
    // Four bytes of year and seven single-byte fields make 11. The fields must keep the order in
    // which the writer puts them.
    if (left() < 11) {
        return false;
    }
    word(year);
    time.year = static_cast<uint16_t>(year);
    uint8_t fields[7] = {};
    bytes(fields, sizeof fields);
    time.month = fields[0];
    time.day = fields[1];
    time.weekday = fields[2];
    time.hour = fields[3];
    time.minute = fields[4];
    time.second = fields[5];
    time.hundredths = fields[6];
    return true;
}

}  // namespace biosrt
