// The fuzz input: a sequence of calls. Each call is an op byte, a function number, six
// register words (AX, BX, CX, DX, SI, DI, little-endian), a length and that many bytes of
// content; reads past the end of the input give zeros, and the input ends where no call
// begins. The length is one byte below FFh; FFh is followed by a 16-bit length, of which at
// most kMaxContentBytes count.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

namespace biosrt::fuzz {

// Op byte: bits 0-2 the family, bits 3-5 a repeat code (key family only), bit 6 an
// unterminated text, bit 7 a null buffer.
enum class Family : uint8_t {
    kDisplay,
    kKey,
    kSystem,
    kClock,
    kRoutine,    // the direct C++ routines on the fresh runtime
    kEntry,      // the C entry table, bound to the fresh runtime for the call
    kScanCodes,  // the content bytes through the keyboard-intercept chain
    kHostInput,  // the content as a key script, a command line, a clock setting or typed keys
};

inline constexpr std::size_t kCallHeaderBytes = 15;
inline constexpr std::size_t kLongContentMark = 0xFF;
inline constexpr std::size_t kMaxContentBytes = 4096;

struct FuzzCall {
    uint8_t op = 0;
    uint8_t function = 0;
    uint16_t ax = 0;
    uint16_t bx = 0;
    uint16_t cx = 0;
    uint16_t dx = 0;
    uint16_t si = 0;
    uint16_t di = 0;
    std::span<const uint8_t> content;

    Family family() const { return static_cast<Family>(op & 7); }
    int repeat_code() const { return (op >> 3) & 7; }
    bool unterminated_text() const { return (op & 0x40) != 0; }
    bool null_buffer() const { return (op & 0x80) != 0; }
};

class CallReader {
  public:
    CallReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::optional<FuzzCall> next() {
        if (position_ >= size_) {
            return std::nullopt;
        }
        FuzzCall call;
        call.op = byte();
        call.function = byte();
        for (uint16_t* word : {&call.ax, &call.bx, &call.cx, &call.dx, &call.si, &call.di}) {
            const uint8_t low = byte();
            *word = static_cast<uint16_t>(low | (byte() << 8));
        }
        std::size_t wanted = byte();
        if (wanted == kLongContentMark) {
            const uint8_t low = byte();
            wanted = std::min<std::size_t>(static_cast<std::size_t>(low | (byte() << 8)),
                                           kMaxContentBytes);
        }
        const std::size_t length = std::min(wanted, size_ - std::min(position_, size_));
        call.content = {data_ + std::min(position_, size_), length};
        position_ += length;
        return call;
    }

  private:
    uint8_t byte() {
        const uint8_t value = position_ < size_ ? data_[position_] : 0;
        ++position_;
        return value;
    }

    const uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

}  // namespace biosrt::fuzz
