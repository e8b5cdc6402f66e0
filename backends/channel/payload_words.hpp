// The words of the channel's payloads and of the session journal: little-endian integers,
// texts and clock readings written in order and read back in the same order, every read
// checked against the bytes left.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/host_clock.hpp"

namespace biosrt {

class PayloadWriter {
  public:
    void word(uint32_t value);
    void wide(uint64_t value);
    void bytes(std::span<const uint8_t> bytes);
    // Its length, then its bytes.
    void text(std::string_view text);
    void date_time(const HostDateTime& time);

    std::vector<uint8_t>& out() { return out_; }

  private:
    std::vector<uint8_t> out_;
};

class PayloadReader {
  public:
    explicit PayloadReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // Each false, and nothing read, when too few bytes are left.
    bool word(uint32_t& value);
    bool wide(uint64_t& value);
    bool bytes(void* into, std::size_t length);
    // At most `max_length` bytes long.
    bool text(std::string& value, std::size_t max_length);
    bool date_time(HostDateTime& time);

    std::size_t left() const { return bytes_.size() - at_; }

  private:
    std::span<const uint8_t> bytes_;
    std::size_t at_ = 0;
};

}  // namespace biosrt
