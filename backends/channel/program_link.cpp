// The window's side of the channel.
#include "backends/channel/program_link.hpp"

namespace biosrt {

// Holds the window's end of the conversation with one program. next hands out messages in order,
// while request sends one and blocks for its answer, setting aside in kept_ whatever comes first
// for next to deliver later. Once a send or receive fails, alive_ stays false and nothing more is
// sent.
ProgramLink::ProgramLink(Channel channel, SharedPicture picture)
    : channel_(std::move(channel)), picture_(std::move(picture)) {}

bool ProgramLink::next(Envelope& message) {
    // Kept messages come first, even after the program has gone. Those set aside by request had
    // their flags noted on arrival.
    if (!kept_.empty()) {
        message = std::move(kept_.front());
        kept_.pop_front();
        return true;
    }
    if (!alive_ || !channel_.receive(message)) {
        alive_ = false;
        return false;
    }
    note_flags(message);
    return true;
}

bool ProgramLink::readable(int timeout_ms) const {
    // A program that has gone counts as readable, so that the caller goes on to next and learns of
    // the end there.
    return !kept_.empty() || !alive_ || channel_.readable(timeout_ms);
}

void ProgramLink::put_back(std::deque<Envelope> messages) {
    kept_.insert(kept_.begin(), std::make_move_iterator(messages.begin()),
                 std::make_move_iterator(messages.end()));
}

bool ProgramLink::answer(Message kind, uint64_t value, uint16_t flags,
                         std::span<const uint8_t> payload) {
    alive_ = alive_ && channel_.send(kind, value, flags, payload);
    return alive_;
}

std::optional<Envelope> ProgramLink::request(Message kind, Message answer,
                                             std::span<const uint8_t> payload) {
    if (!alive_ || !channel_.send(kind, 0, 0, payload)) {
        alive_ = false;
        return std::nullopt;
    }
    Envelope message;
    for (;;) {
        if (!channel_.receive(message)) {
            alive_ = false;
            return std::nullopt;
        }
        // Noted before the message is set aside, so capturing() is current even while the message
        // waits.
        note_flags(message);
        if (message.kind == answer) {
            return message;
        }
        kept_.push_back(std::move(message));
    }
}

void ProgramLink::note_flags(const Envelope& message) {
    // Only these kinds are looked at: views and clock readings are sent with zero flags, which
    // would wrongly clear the state.
    switch (message.kind) {
        case Message::retrace:
        case Message::present:
        case Message::capture_control:
        case Message::text:
            capturing_ = (message.flags & kProgramCapturing) != 0;
            break;
        default:
            break;
    }
}

}  // namespace biosrt
