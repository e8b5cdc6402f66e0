// The window session's loop: one program process, its messages answered in order.
#include "app/session/window_session.hpp"

#include <sys/wait.h>

#include <biosrt/biosrt.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>
#include <iostream>

#include "app/session/program_process.hpp"
#include "app/session/session_recording.hpp"
#include "backends/channel/payload_words.hpp"
#include "backends/channel/program_session.hpp"
#include "backends/channel/session_journal.hpp"
#include "backends/screenshot_file.hpp"
#include "os/echo_quote.hpp"

namespace biosrt {
namespace {

// The executable the program's process is started from: this one, whatever became of its
// file since.
constexpr const char* kThisExecutable = "/proc/self/exe";

class WindowSession {
  public:
    WindowSession(SessionWindow& window, const WindowSessionStart& start)
        : window_(window), start_(start) {}

    WindowSessionEnd run();

  private:
    void serve(ProgramLink& link);
    void answer_retrace(ProgramLink& link, const Envelope& retrace);
    void deliver(std::span<const uint8_t> codes);
    // What the program read besides keys, into the journal.
    void note_read(const Envelope& message);
    // The program's process ended without a way out: one line, its key script kept, and the
    // window held until it is closed. The status the run ends with.
    int crashed(int wait_status);
    // Where the session's key script now lies, or why it could not be written, for the line.
    std::string crash_key_script();
    uint32_t tick() const { return static_cast<uint32_t>(std::min<uint64_t>(tick_, UINT32_MAX)); }

    SessionWindow& window_;
    const WindowSessionStart& start_;
    SessionRecording recording_;
    SessionJournal journal_;
    KeyMap key_map_ = kHorizontalKeyMap;  // the program's active one, as its retraces say
    uint64_t tick_ = 0;                   // the tick the program is in
    bool present_waits_ = false;          // the program waits for its present's answer
    bool graphics_ = false;               // the window shows the program's screen
    bool ended_ = false;                  // the program said it ended through a way out
};

WindowSessionEnd WindowSession::run() {
    const WindowOptions& window = start_.window;
    if (const std::string problem =
            recording_.open(window.record_path, window.record_clock, window.record_frames);
        !problem.empty()) {
        std::cerr << start_.program << ": cannot write " << echo_quote(window.record_path) << ": "
                  << problem << '\n';
        return {BIOSRT_RUN_USAGE_ERROR};
    }
    window_.follow_key_map(key_map_);
    std::string error;
    std::optional<ProgramProcess> process =
        start_program(kThisExecutable, start_.argv, start_.program, error);
    if (!process) {
        std::cerr << start_.program << ": cannot start the program: " << error << '\n';
        return {1};
    }
    SessionStart session;
    session.clock = start_.clock;
    process->link->answer(Message::session_start, 0, 0, encode_session_start(session));
    serve(*process->link);
    const int status = wait_program(process->pid);
    if (!ended_) {
        return {crashed(status), true};
    }
    recording_.finish(tick(), window_.end_requested());
    if (WIFSIGNALED(status)) {
        return {128 + WTERMSIG(status), true};
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 1, true};
}

void WindowSession::serve(ProgramLink& link) {
    Envelope message;
    while (link.next(message)) {
        std::vector<uint8_t> codes;
        switch (message.kind) {
            case Message::graphics_mode:
                graphics_ = message.value != 0;
                if (!graphics_) {
                    recording_.finish(tick(), window_.end_requested());
                }
                window_.set_graphics_mode(graphics_);
                break;
            case Message::present:
                window_.present(link.picture().screen, link.picture().colours);
                if (present_waits_) {
                    link.answer(Message::presented);
                }
                break;
            case Message::retrace:
                answer_retrace(link, message);
                break;
            case Message::scan_codes:
                window_.take_scan_codes(codes);
                deliver(codes);
                link.answer(Message::codes, 1, 0, codes);
                break;
            case Message::wait_scan_codes: {
                const bool came = window_.wait_scan_codes(codes);
                deliver(codes);
                link.answer(Message::codes, came ? 1 : 0, 0, codes);
                break;
            }
            case Message::view_source:
                window_.set_state_view_source(message.value != 0 ? &link.views() : nullptr);
                break;
            case Message::capture_control:
                window_.set_capture_control(message.value != 0 ? &link.capture() : nullptr);
                break;
            case Message::clock_reading:
            case Message::file_extra:
                note_read(message);
                break;
            case Message::ended:
                ended_ = true;
                break;
            case Message::end_recording: {
                const std::string failed = recording_.end(tick(), window_.end_requested());
                link.answer(Message::text, 0, 0,
                            {reinterpret_cast<const uint8_t*>(failed.data()), failed.size()});
                break;
            }
            default:
                break;
        }
    }
    // Nothing is left to record; the state viewer keeps the views it has.
    window_.set_capture_control(nullptr);
}

void WindowSession::answer_retrace(ProgramLink& link, const Envelope& retrace) {
    if (retrace.payload.size() == key_map_.size()) {
        std::copy(retrace.payload.begin(), retrace.payload.end(), key_map_.begin());
    }
    tick_ = retrace.value;
    window_.wait_retrace();
    std::vector<uint8_t> codes;
    window_.take_scan_codes(codes);
    deliver(codes);
    uint16_t flags = 0;
    if (window_.end_requested()) {
        flags |= kGoEndRequested;
    }
    if (window_.picture_wanted()) {
        flags |= kGoPicture;
    }
    present_waits_ = window_.state_viewer_open();
    if (present_waits_) {
        flags |= kGoPresentWaits;
    }
    link.answer(Message::go, static_cast<uint64_t>(window_.free_run().count()), flags, codes);
}

int WindowSession::crashed(int wait_status) {
    const std::string at = "at tick " + std::to_string(tick_);
    std::string what;
    int status = 1;
    if (WIFSIGNALED(wait_status)) {
        const int signal = WTERMSIG(wait_status);
        const char* name = sigabbrev_np(signal);
        what = "crashed " + at + " with " +
               (name != nullptr ? "SIG" + std::string(name) : "signal " + std::to_string(signal)) +
               " (" + strsignal(signal) + ")";
        status = 128 + signal;
    } else {
        status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 1;
        what = "ended " + at + " with status " + std::to_string(status) +
               ", not through a way out of the runtime";
    }
    std::cerr << start_.program << ": the program " << what << "; " << crash_key_script() << '\n';
    if (graphics_) {
        window_.hold_crashed("(CRASHED " + at + ")");
    }
    return status;
}

std::string WindowSession::crash_key_script() {
    const uint32_t at = tick();
    if (!recording_.recording()) {
        const std::optional<std::string> name = create_screenshot_file(std::time(nullptr), "keys");
        if (!name) {
            return std::string("no file could take the session's key script: ") +
                   std::strerror(errno);
        }
        // The clock the program read first, so that a replay reads what it read.
        const std::optional<HostDateTime> clock =
            journal_.clock().empty() ? start_.clock : journal_.clock().front().time;
        recording_.open(*name, clock, start_.options.frames);
        recording_.rewrite(journal_);
    }
    recording_.crashed(at);
    const std::string path = recording_.path();
    const std::string failed = recording_.close();
    if (!failed.empty()) {
        return "its key script " + path_quote(path) + " could not be written: " + failed;
    }
    return "the session's key script is " + path_quote(path);
}

void WindowSession::deliver(std::span<const uint8_t> codes) {
    journal_.add_keys(tick_, codes);
    recording_.record(tick(), codes);
}

void WindowSession::note_read(const Envelope& message) {
    if (message.kind == Message::clock_reading) {
        PayloadReader in(message.payload);
        ClockReading reading{message.value, {}};
        if (in.date_time(reading.time)) {
            journal_.add_clock(reading);
        }
        return;
    }
    if (std::optional<FileRecord> record = decode_file_record(message.payload)) {
        journal_.add_file(std::move(*record));
    }
}

}  // namespace

WindowSessionEnd keep_window_session(SessionWindow& window, const WindowSessionStart& start) {
    return WindowSession(window, start).run();
}

}  // namespace biosrt
