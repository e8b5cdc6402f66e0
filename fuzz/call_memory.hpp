// The caller's buffers of one fuzz call: each a heap block of exactly the bytes the call may
// read or write, so that the sanitizer sees any access beyond it, filled with the call's
// content over and over.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace biosrt::fuzz {

class CallMemory {
  public:
    CallMemory(std::span<const uint8_t> content, bool null_buffer)
        : content_(content), null_(null_buffer) {}

    // `size` bytes of content; null when the call gives no buffer. A size of 0 is a block of
    // its own that no byte may be read from.
    void* block(std::size_t size) {
        if (null_) {
            return nullptr;
        }
        uint8_t* bytes = allocate(size);
        for (std::size_t i = 0; i < size && !content_.empty(); ++i) {
            bytes[i] = content_[i % content_.size()];
        }
        return bytes;
    }

    // A text: the content followed by `end`; unterminated, `limit` bytes in which neither the
    // end nor a 00h occurs, so only the reader's own limit stops it.
    const char* text(bool unterminated, std::size_t limit, char end) {
        if (null_) {
            return nullptr;
        }
        if (!unterminated) {
            uint8_t* bytes = allocate(content_.size() + 1);
            std::copy(content_.begin(), content_.end(), bytes);
            bytes[content_.size()] = static_cast<uint8_t>(end);
            return reinterpret_cast<const char*>(bytes);
        }
        uint8_t* bytes = allocate(limit);
        for (std::size_t i = 0; i < limit; ++i) {
            const uint8_t c = content_.empty() ? 'A' : content_[i % content_.size()];
            bytes[i] = c == 0 || c == static_cast<uint8_t>(end) ? 'A' : c;
        }
        return reinterpret_cast<const char*>(bytes);
    }

    // A stop text: the content and a "$"; `nul_ended`, the content with no "$" and a NUL, the
    // end a C string's reader stops at when the "$" is missing.
    const char* stop_text(bool nul_ended) {
        if (null_ || !nul_ended) {
            return text(false, 0, '$');
        }
        uint8_t* bytes = allocate(content_.size() + 1);
        for (std::size_t i = 0; i < content_.size(); ++i) {
            bytes[i] = content_[i] == '$' ? 'A' : content_[i];
        }
        return reinterpret_cast<const char*>(bytes);
    }

  private:
    uint8_t* allocate(std::size_t size) {
        blocks_.emplace_back(new uint8_t[size]());
        return blocks_.back().get();
    }

    std::span<const uint8_t> content_;
    bool null_;
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
};

}  // namespace biosrt::fuzz
