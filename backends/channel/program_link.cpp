// The window's side of the channel.
#include "backends/channel/program_link.hpp"

#include "backends/channel/view_payload.hpp"

namespace biosrt {

ProgramLink::ProgramLink(Channel channel, SharedPicture picture, std::string program)
    : channel_(std::move(channel)), picture_(std::move(picture)), program_(std::move(program)) {}

bool ProgramLink::next(Envelope& message) {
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
        note_flags(message);
        if (message.kind == answer) {
            return message;
        }
        kept_.push_back(std::move(message));
    }
}

void ProgramLink::note_flags(const Envelope& message) {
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

StateViewChanges ProgramLink::Views::update_views() {
    const std::optional<Envelope> answer = link_.request(Message::update_views, Message::views);
    if (!answer) {
        return {};  // the last views stay as the program left them
    }
    return decode_views(answer->payload, images_, status_).value_or(StateViewChanges{});
}

std::string ProgramLink::Views::describe(StateView view, int x, int y) {
    const std::optional<Envelope> answer =
        link_.request(Message::describe, Message::text, encode_point({view, x, y}));
    return answer ? std::string(answer->payload_text()) : std::string();
}

std::string ProgramLink::Views::dump_now() {
    const std::optional<Envelope> answer = link_.request(Message::dump_now, Message::text);
    return answer ? std::string(answer->payload_text())
                  : link_.program_ + ": no state dump: the program is gone";
}

void ProgramLink::Views::set_picture_toggles(const PictureToggles& toggles) {
    link_.answer(Message::picture_toggles, 0, 0, encode_toggles(toggles));
}

std::string ProgramLink::Capture::start_capture(const std::string& path) {
    const std::optional<Envelope> answer =
        link_.request(Message::start_capture, Message::text,
                      {reinterpret_cast<const uint8_t*>(path.data()), path.size()});
    return answer ? std::string(answer->payload_text())
                  : link_.program_ + ": no GIF: the program is gone";
}

std::string ProgramLink::Capture::stop_capture() {
    const std::optional<Envelope> answer = link_.request(Message::stop_capture, Message::text);
    return answer ? std::string(answer->payload_text()) : std::string();
}

}  // namespace biosrt
