// The window's side of the channel to one program process: the program's messages in order,
// the answers to them, and the window's own requests, whose answers the program gives while
// it waits; what comes in between is kept for afterwards.
#pragma once

#include <deque>
#include <optional>
#include <span>

#include "backends/channel/channel.hpp"
#include "backends/channel/shared_picture.hpp"

namespace biosrt {

class ProgramLink {
  public:
    ProgramLink(Channel channel, SharedPicture picture);
    ProgramLink(const ProgramLink&) = delete;
    ProgramLink& operator=(const ProgramLink&) = delete;

    // The program's next message; false once it has gone.
    bool next(Envelope& message);
    // Whether a message, or the program's end, waits within `timeout_ms`.
    bool readable(int timeout_ms) const;
    // Messages taken that are to come again first, in their order.
    void put_back(std::deque<Envelope> messages);
    bool answer(Message kind, uint64_t value = 0, uint16_t flags = 0,
                std::span<const uint8_t> payload = {});
    // Sends a request and waits for its answer; nothing once the program has gone.
    std::optional<Envelope> request(Message kind, Message answer,
                                    std::span<const uint8_t> payload = {});
    bool alive() const { return alive_; }

    const PictureMemory& picture() const { return picture_.memory(); }
    // Whether the program records a GIF, as its last message said.
    bool capturing() const { return capturing_; }

  private:
    void note_flags(const Envelope& message);

    Channel channel_;
    SharedPicture picture_;
    std::deque<Envelope> kept_;  // what came while the window waited for an answer
    bool alive_ = true;
    bool capturing_ = false;
};

}  // namespace biosrt
