// The stand-ins' requests on the program's link.
#include "backends/channel/program_views.hpp"

#include "backends/channel/view_payload.hpp"

namespace biosrt {

// Passes the window's questions to the program behind link_, naming the kind of message expected
// back. A null link and a request that brings no answer both come out as nullopt, which the
// callers turn into no changes, an empty string or a line saying the program is gone. The toggles
// are kept on this side as well, so that each program that follow() attaches can be told them.
std::optional<Envelope> ProgramViews::request(Message kind, Message answer,
                                              std::span<const uint8_t> payload) {
    return link_ != nullptr ? link_->request(kind, answer, payload) : std::nullopt;
}

void ProgramViews::follow(ProgramLink* link) {
    link_ = link;
    if (link_ != nullptr) {
        link_->answer(Message::picture_toggles, 0, 0, encode_toggles(toggles_));
    }
}

StateViewChanges ProgramViews::update_views() {
    const std::optional<Envelope> answer = request(Message::update_views, Message::views);
    if (!answer) {
        return {};  // the last views stay as the program left them
    }
    return decode_views(answer->payload, images_, status_).value_or(StateViewChanges{});
}

std::string ProgramViews::describe(StateView view, int x, int y) {
    const std::optional<Envelope> answer =
        request(Message::describe, Message::text, encode_point({view, x, y}));
    return answer ? std::string(answer->payload_text()) : std::string();
}

std::string ProgramViews::dump_now() {
    const std::optional<Envelope> answer = request(Message::dump_now, Message::text);
    return answer ? std::string(answer->payload_text())
                  : program_ + ": no state dump: the program is gone";
}

void ProgramViews::set_picture_toggles(const PictureToggles& toggles) {
    // Stored before the link is looked at, so toggles set while no program is there still reach
    // the next one through follow().
    toggles_ = toggles;
    if (link_ != nullptr) {
        link_->answer(Message::picture_toggles, 0, 0, encode_toggles(toggles));
    }
}

std::string ProgramCapture::start_capture(const std::string& path) {
    // The path travels as its bare characters with no terminator; the payload's size is its
    // length.
    const std::optional<Envelope> answer =
        link_ != nullptr
            ? link_->request(Message::start_capture, Message::text,
                             {reinterpret_cast<const uint8_t*>(path.data()), path.size()})
            : std::nullopt;
    return answer ? std::string(answer->payload_text())
                  : program_ + ": no GIF: the program is gone";
}

std::string ProgramCapture::stop_capture() {
    const std::optional<Envelope> answer =
        link_ != nullptr ? link_->request(Message::stop_capture, Message::text) : std::nullopt;
    // With no program to answer, the result is empty, where start_capture() gives a line that
    // names the program.
    return answer ? std::string(answer->payload_text()) : std::string();
}

}  // namespace biosrt
