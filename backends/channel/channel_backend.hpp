// The program's backend in a window session, whose window lives in the process that started
// this one: the picture goes to it through shared memory, and each retrace, the keys that
// came and the user's request to end come back over the channel, so pacing, pause, single
// ticks and fast-forward stay the window's. While it waits for the window it serves the
// window's requests: the state viewer's views, the state dump, the capture key. A program
// started again first replays the session's journal to the moment the window shows, as fast
// as the ticks go and seen by nobody, and then goes on live.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/channel/channel.hpp"
#include "backends/channel/journal_replay.hpp"
#include "backends/channel/program_session.hpp"
#include "backends/channel/shared_picture.hpp"
#include "backends/channel/silent_streams.hpp"
#include "backends/window_backend.hpp"

namespace biosrt {

class ChannelBackend final : public WindowBackend, public ProgramSession {
  public:
    // The program's side of a session the window started: its channel and picture memory,
    // and the session's start read from the channel. Nothing (with why in `error`) when the
    // descriptors are no such thing or the window said nothing.
    static std::unique_ptr<ChannelBackend> join(int channel_fd, int picture_fd, std::string& error);

    void set_graphics_mode(bool graphics) override;
    void present(const HostScreen& screen, const HostColourTable& colours) override;
    void wait_retrace() override;
    void take_scan_codes(std::vector<uint8_t>& codes) override;
    bool wait_scan_codes(std::vector<uint8_t>& codes) override;
    void write_text(std::string_view text) override;
    bool end_requested() override;

    void set_state_view_source(StateViewSource* view_source) override;
    void set_capture_control(CaptureControl* capture) override;
    void follow_key_map(const KeyMap& active) override { key_map_ = &active; }
    std::string end_recording() override;
    ProgramSession* program_session() override { return this; }

    const SessionStart& session_start() const override { return start_; }
    void when_live(std::function<void()> live) override;
    void when_script_over(std::function<void()> over) override { script_over_ = std::move(over); }
    void ended(int status) override;
    void set_live_clock(HostClock live, bool follows_ticks) override;
    HostDateTime read_clock() override;
    uint16_t load(const char* path, void* block, uint16_t length,
                  const std::function<uint16_t()>& read_file) override;
    uint16_t write(FileExtra kind, const char* path, uint16_t length,
                   const std::function<uint16_t()>& write_file) override;

    uint64_t ticks() const override { return ticks_; }
    // For what the session tells the window beside the backend (clock readings, file extras).
    Channel& channel() { return channel_; }

  private:
    using Clock = std::chrono::steady_clock;

    ChannelBackend(Channel channel, SharedPicture picture, SessionStart start);

    // Sends `kind` and waits for the window's `answer`, serving its requests meanwhile.
    Envelope ask(Message kind, Message answer, uint64_t value = 0,
                 std::span<const uint8_t> payload = {});
    void serve(const Envelope& request);
    void send_views();
    uint16_t capture_flags() const;
    // The window went away: nobody is left to show the program, nor to hear its end.
    [[noreturn]] static void window_gone();

    // Tells the window what the program read or wrote.
    void tell(const FileRecord& record);
    // A tick of the replay; false once the replay is over.
    bool replay_tick();
    void go_live();

    Channel channel_;
    SharedPicture picture_;
    SessionStart start_;
    HostClock live_clock_;
    bool clock_follows_ticks_ = false;
    std::optional<JournalReplay> replay_;  // while the program replays
    std::optional<SilentStreams> silent_;
    std::function<void()> when_live_;
    std::function<void()> script_over_;
    Clock::time_point next_progress_{};
    uint64_t ticks_ = 0;
    std::vector<uint8_t> arrived_;  // what the last go brought, for the tick's keyboard read
    bool arrived_fresh_ = false;
    bool end_requested_ = false;
    bool picture_wanted_ = true;
    bool present_waits_ = false;
    Clock::time_point free_until_{};  // the window lets the ticks run unasked until then
    uint32_t free_ticks_ = 0;         // and this many more of them; 0: as many as come
    const KeyMap* key_map_ = nullptr;
    StateViewSource* view_source_ = nullptr;
    CaptureControl* capture_ = nullptr;
};

}  // namespace biosrt
