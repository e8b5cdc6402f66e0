// The state viewer and the capture key of a window session, which reach the program that is
// there now: the stand-ins the window holds, whose program may be replaced (a reload) or gone
// (a crash). The views the program gave last stay, so the state viewer keeps showing them.
#pragma once

#include <string>

#include "backends/capture_control.hpp"
#include "backends/channel/program_link.hpp"
#include "backends/state_view_source.hpp"

namespace biosrt {

class ProgramViews final : public StateViewSource {
  public:
    // `program` leads the lines said for a program that is gone.
    explicit ProgramViews(std::string program) : program_(std::move(program)) {}

    // The program asked from now on (none: it is gone), told the toggles in force.
    void follow(ProgramLink* link);

    StateViewChanges update_views() override;
    const StateViewImages& views() const override { return images_; }
    std::string describe(StateView view, int x, int y) override;
    std::string dump_now() override;
    // Only the page asks for the dump's files, and a page has no window session.
    StateDumpFiles dump_files() override { return {}; }
    void set_picture_toggles(const PictureToggles& toggles) override;
    std::string status() const override { return status_; }

  private:
    std::optional<Envelope> request(Message kind, Message answer,
                                    std::span<const uint8_t> payload = {});

    std::string program_;
    ProgramLink* link_ = nullptr;
    StateViewImages images_;
    std::string status_;
    PictureToggles toggles_;
};

class ProgramCapture final : public CaptureControl {
  public:
    explicit ProgramCapture(std::string program) : program_(std::move(program)) {}

    void follow(ProgramLink* link) { link_ = link; }

    bool capturing() const override { return link_ != nullptr && link_->capturing(); }
    std::string start_capture(const std::string& path) override;
    std::string stop_capture() override;

  private:
    std::string program_;
    ProgramLink* link_ = nullptr;
};

}  // namespace biosrt
