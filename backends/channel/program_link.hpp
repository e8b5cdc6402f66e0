// The window's side of the channel to one program process: the program's messages in order,
// the answers to them, and the window's own requests, whose answers the program gives while
// it waits; what comes in between is kept for afterwards. The state viewer and the capture key
// reach the program through the stand-ins here, which keep the last views and the capture's
// state for when the program is gone.
#pragma once

#include <deque>
#include <string>

#include "backends/capture_control.hpp"
#include "backends/channel/channel.hpp"
#include "backends/channel/shared_picture.hpp"
#include "backends/state_view_source.hpp"

namespace biosrt {

class ProgramLink {
  public:
    // `program` leads the lines said for a program that is gone.
    ProgramLink(Channel channel, SharedPicture picture, std::string program);
    ProgramLink(const ProgramLink&) = delete;
    ProgramLink& operator=(const ProgramLink&) = delete;

    // The program's next message; false once it has gone.
    bool next(Envelope& message);
    bool answer(Message kind, uint64_t value = 0, uint16_t flags = 0,
                std::span<const uint8_t> payload = {});
    bool alive() const { return alive_; }

    const PictureMemory& picture() const { return picture_.memory(); }
    StateViewSource& views() { return views_; }
    CaptureControl& capture() { return capture_; }

  private:
    // Sends a request and waits for its answer; nothing once the program has gone.
    std::optional<Envelope> request(Message kind, Message answer,
                                    std::span<const uint8_t> payload = {});
    void note_flags(const Envelope& message);

    class Views final : public StateViewSource {
      public:
        explicit Views(ProgramLink& link) : link_(link) {}
        StateViewChanges update_views() override;
        const StateViewImages& views() const override { return images_; }
        std::string describe(StateView view, int x, int y) override;
        std::string dump_now() override;
        void set_picture_toggles(const PictureToggles& toggles) override;
        std::string status() const override { return status_; }

      private:
        ProgramLink& link_;
        StateViewImages images_;
        std::string status_;
    };

    class Capture final : public CaptureControl {
      public:
        explicit Capture(ProgramLink& link) : link_(link) {}
        bool capturing() const override { return link_.capturing_; }
        std::string start_capture(const std::string& path) override;
        std::string stop_capture() override;

      private:
        ProgramLink& link_;
    };

    Channel channel_;
    SharedPicture picture_;
    std::string program_;
    std::deque<Envelope> kept_;  // what came while the window waited for an answer
    bool alive_ = true;
    bool capturing_ = false;
    Views views_{*this};
    Capture capture_{*this};
};

}  // namespace biosrt
