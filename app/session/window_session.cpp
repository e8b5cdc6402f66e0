// The window session's loop: the program's process of the moment, its messages answered in
// order, and the session's journal, recording, crashes and reloads around it.
#include "app/session/window_session.hpp"

#include <signal.h>
#include <sys/wait.h>

#include <biosrt/biosrt.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "app/session/executable_watch.hpp"
#include "app/session/program_process.hpp"
#include "app/session/script_player.hpp"
#include "app/session/session_recording.hpp"
#include "backends/channel/payload_words.hpp"
#include "backends/channel/program_session.hpp"
#include "backends/channel/program_views.hpp"
#include "backends/channel/session_journal.hpp"
#include "backends/screenshot_file.hpp"
#include "os/echo_quote.hpp"

namespace biosrt {
namespace {

// The first program's process comes from this very executable, whatever became of its file.
constexpr const char* kThisExecutable = "/proc/self/exe";
// A replay that takes longer shows how far it got in the title.
constexpr std::chrono::milliseconds kReplayShown(500);
constexpr int kReplayLookMs = 5;
// How long the ticks before --pause-at's run unasked, between the window's looks at its events.
constexpr uint32_t kUnseenRunMicroseconds = 20'000;

// The path this executable was started from, for a reload to find the file there again (a
// rebuilt one); this executable itself when there is none to find.
std::string executable_path() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink(kThisExecutable, error);
    return error ? kThisExecutable : path.string();
}

// How a program's process ended, for a line: "crashed WHEN with SIGSEGV (Segmentation
// fault)" or "ended WHEN with status 3"; `when` may be empty.
std::string how_it_ended(int wait_status, const std::string& when) {
    const std::string at = when.empty() ? "" : " " + when;
    if (WIFSIGNALED(wait_status)) {
        const int signal = WTERMSIG(wait_status);
        const char* name = sigabbrev_np(signal);
        return "crashed" + at + " with " +
               (name != nullptr ? "SIG" + std::string(name) : "signal " + std::to_string(signal)) +
               " (" + strsignal(signal) + ")";
    }
    return "ended" + at + " with status " +
           std::to_string(WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 1);
}

// The status a run ends with when its program's process ended so: the shell's 128 + the
// signal, or the exit status.
int status_of(int wait_status) {
    if (WIFSIGNALED(wait_status)) {
        return 128 + WTERMSIG(wait_status);
    }
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 1;
}

class WindowSession {
  public:
    WindowSession(SessionWindow& window, const WindowSessionStart& start)
        : window_(window),
          start_(start),
          executable_(executable_path()),
          views_(start.program),
          capture_(start.program),
          run_to_(start.options.pause_at) {
        if (!start.options.play_path.empty()) {
            player_.emplace(start.play);
        }
    }

    WindowSessionEnd run();

  private:
    enum class Replay { live, again, given_up, failed };

    // Starts a program's process from `path` that replays the journal's ticks to `until`
    // (none for 0); a line when it cannot, which says whether it was to `reload`.
    std::optional<ProgramProcess> start(const std::string& path, uint64_t until,
                                        const SessionJournal& journal, bool reload);
    // Answers the program's messages until it has gone.
    void serve();
    void handle(const Envelope& message);
    void answer_retrace(const Envelope& retrace);
    // A tick before --pause-at's: unpaced, unseen, the ticks to the next key event run unasked.
    void answer_unseen();
    // What the keyboard read of the tick gets: the keys typed, or the script's while it plays.
    std::vector<uint8_t> keys_of_tick(uint16_t& flags);
    void show_progress(std::chrono::steady_clock::time_point began, uint64_t done, uint64_t of);
    void deliver(std::span<const uint8_t> codes);
    // What the program read besides keys, into the journal.
    void note_read(const Envelope& message);

    // F5 or --reload: the program started again from its file and replayed to the tick the
    // window shows (after a crash, to the tick before it); true once it took the window.
    bool reload(bool after_crash);
    // Waits for the new program's replay, the window answering meanwhile.
    Replay await_replay(ProgramProcess& candidate, uint64_t until);
    // The new program takes the window from the one there, which leaves.
    void take_over(ProgramProcess candidate, uint64_t until);
    void say(const std::string& text) const { std::cerr << start_.program << ": " << text << '\n'; }

    // The program's process ended without a way out: one line, its key script kept. The status
    // the run ends with.
    int crashed(int wait_status);
    // Where the session's key script now lies, or why it could not be written, for the line.
    std::string crash_key_script();
    uint32_t tick() const { return static_cast<uint32_t>(std::min<uint64_t>(tick_, UINT32_MAX)); }

    SessionWindow& window_;
    const WindowSessionStart& start_;
    std::string executable_;
    std::optional<ExecutableWatch> watch_;
    SessionRecording recording_;
    SessionJournal journal_;
    ProgramViews views_;
    ProgramCapture capture_;
    ProgramProcess current_;
    std::optional<ScriptPlayer> player_;
    std::optional<uint64_t> run_to_;  // --pause-at's tick, while the ticks run to it
    std::chrono::steady_clock::time_point run_began_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last_look_{};
    KeyMap key_map_ = kHorizontalKeyMap;  // the program's active one, as its retraces say
    uint64_t tick_ = 0;                   // the tick the program is in
    uint64_t shown_tick_ = 0;             // the tick whose picture the window shows
    bool present_waits_ = false;          // the program waits for its present's answer
    bool graphics_ = false;               // the window shows the program's screen
    bool views_shown_ = false;            // the window's state viewer follows the program
    bool ended_ = false;                  // the program said it ended through a way out
};

WindowSessionEnd WindowSession::run() {
    const WindowOptions& window = start_.window;
    if (const std::string problem =
            recording_.open(window.record_path, window.record_clock, window.record_frames,
                            window.end_signal_received);
        !problem.empty()) {
        say("cannot write " + echo_quote(window.record_path) + ": " + problem);
        return {BIOSRT_RUN_USAGE_ERROR};
    }
    window_.follow_key_map(key_map_);
    if (start_.options.reload) {
        watch_.emplace(executable_);
        watch_->started();
        window_.watch_for_reload([this] { return watch_->due(); });
    }
    std::optional<ProgramProcess> first = start(kThisExecutable, 0, journal_, false);
    if (!first) {
        return {1};
    }
    current_ = std::move(*first);
    views_.follow(current_.link.get());
    capture_.follow(current_.link.get());
    for (;;) {
        serve();
        const int status = wait_program(current_.pid);
        if (ended_) {
            recording_.finish(tick(), window_.end_requested());
            return {status_of(status), true};
        }
        const int crash_status = crashed(status);
        bool reloaded = false;
        while (graphics_ && !reloaded &&
               window_.hold_crashed("(CRASHED at tick " + std::to_string(tick_) + ")")) {
            reloaded = reload(true);
        }
        if (!reloaded) {
            return {crash_status, true};
        }
    }
}

std::optional<ProgramProcess> WindowSession::start(const std::string& path, uint64_t until,
                                                   const SessionJournal& journal, bool reload) {
    std::string error;
    std::optional<ProgramProcess> process = start_program(path, start_.argv, error);
    if (!process) {
        say((reload ? "cannot reload " + path_quote(path)
                    : std::string("cannot start the program")) +
            ": " + error);
        return std::nullopt;
    }
    SessionStart session;
    session.clock = start_.clock;
    session.replay_until = until;
    session.script_over = player_ && player_->taken_over();
    if (until > 0) {
        session.journal = journal;
    }
    process->link->answer(Message::session_start, 0, 0, encode_session_start(session));
    return process;
}

void WindowSession::serve() {
    Envelope message;
    // A reload puts another program in current_, whose messages come next.
    while (current_.link->next(message)) {
        handle(message);
    }
    // Nothing is left to record; the state viewer keeps the views it has.
    views_.follow(nullptr);
    capture_.follow(nullptr);
    window_.set_capture_control(nullptr);
}

void WindowSession::handle(const Envelope& message) {
    ProgramLink& link = *current_.link;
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
            shown_tick_ = message.value;
            window_.present(link.picture().screen, link.picture().colours);
            if (present_waits_) {
                link.answer(Message::presented);
            }
            break;
        case Message::retrace:
            answer_retrace(message);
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
            // A program that takes over from another keeps its state viewer open.
            if ((message.value != 0) != views_shown_) {
                views_shown_ = message.value != 0;
                window_.set_state_view_source(views_shown_ ? &views_ : nullptr);
            }
            break;
        case Message::capture_control:
            window_.set_capture_control(message.value != 0 ? &capture_ : nullptr);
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

void WindowSession::answer_retrace(const Envelope& retrace) {
    if (retrace.payload.size() == key_map_.size()) {
        std::copy(retrace.payload.begin(), retrace.payload.end(), key_map_.begin());
    }
    tick_ = retrace.value;
    if (run_to_ && tick_ < *run_to_) {
        answer_unseen();
        return;
    }
    if (run_to_ && tick_ > *run_to_) {
        // Its tick was shown: the program waits, paused, in the one after.
        run_to_.reset();
        window_.set_title_note({});
        window_.pause();
    }
    for (;;) {
        window_.wait_retrace();
        if (!window_.take_reload_request()) {
            break;
        }
        if (reload(false)) {
            return;  // another program took over, whose own retrace comes next
        }
        // One that fails leaves this program to go on, paused as it was.
    }
    uint16_t flags = 0;
    const std::vector<uint8_t> codes = keys_of_tick(flags);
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
    FreeRun run{static_cast<uint32_t>(window_.free_run().count()), 0};
    // A fast-forward runs unasked only up to the script's next key event.
    if (const std::optional<uint64_t> next = player_ ? player_->next_key_tick(tick_) : std::nullopt;
        next && run.microseconds > 0) {
        run.ticks = static_cast<uint32_t>(std::min<uint64_t>(*next - tick_ - 1, UINT32_MAX));
        run.microseconds = run.ticks > 0 ? run.microseconds : 0;
    }
    current_.link->answer(Message::go, free_run_value(run), flags, codes);
}

void WindowSession::answer_unseen() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_look_ >= std::chrono::microseconds(kUnseenRunMicroseconds)) {
        last_look_ = now;
        window_.attend(std::chrono::milliseconds(0));
        show_progress(run_began_, tick_, *run_to_);
    }
    std::vector<uint8_t> codes;
    if (player_) {
        player_->take(tick_, codes);
    }
    deliver(codes);
    // Up to the tick before the next key event, and never past the one before --pause-at's.
    uint64_t last_unasked = *run_to_ - 1;
    if (const std::optional<uint64_t> next =
            player_ ? player_->next_key_tick(tick_) : std::nullopt) {
        last_unasked = std::min(last_unasked, *next - 1);
    }
    const uint64_t unasked = last_unasked > tick_ ? last_unasked - tick_ : 0;
    const FreeRun run{unasked > 0 ? kUnseenRunMicroseconds : 0,
                      static_cast<uint32_t>(std::min<uint64_t>(unasked, UINT32_MAX))};
    const uint16_t flags = window_.end_requested() ? kGoEndRequested : 0;
    current_.link->answer(Message::go, free_run_value(run), flags, codes);
}

std::vector<uint8_t> WindowSession::keys_of_tick(uint16_t& flags) {
    std::vector<uint8_t> codes;
    window_.take_scan_codes(codes);
    if (player_ && player_->playing(tick_)) {
        if (!codes.empty()) {
            player_->take_over();
            flags |= kGoScriptOver;
        } else {
            player_->take(tick_, codes);
        }
    }
    deliver(codes);
    return codes;
}

void WindowSession::show_progress(std::chrono::steady_clock::time_point began, uint64_t done,
                                  uint64_t of) {
    if (std::chrono::steady_clock::now() - began > kReplayShown && of > 0) {
        window_.set_title_note("(REPLAYING " + std::to_string(done * 100 / of) + " %)");
    }
}

bool WindowSession::reload(bool after_crash) {
    // After a crash, to the tick before the one it crashed in, whose keys it has yet to read.
    const uint64_t until = after_crash ? (tick_ > 0 ? tick_ - 1 : 0) : shown_tick_;
    SessionJournal journal = journal_;
    journal.keep_until(until);
    for (;;) {
        if (watch_) {
            watch_->started();  // a file that does not start is not tried again until replaced
        }
        std::optional<ProgramProcess> candidate = start(executable_, until, journal, true);
        if (!candidate) {
            return false;
        }
        const Replay replay = await_replay(*candidate, until);
        window_.set_title_note({});
        if (replay == Replay::live) {
            journal_ = std::move(journal);
            take_over(std::move(*candidate), until);
            return true;
        }
        ::kill(candidate->pid, SIGKILL);
        const int status = wait_program(candidate->pid);
        if (replay == Replay::failed) {
            say("cannot reload " + path_quote(executable_) + ": its program " +
                how_it_ended(status, "") + " before it replayed to tick " + std::to_string(until));
            return false;
        }
        if (replay == Replay::given_up) {
            return false;
        }
    }
}

WindowSession::Replay WindowSession::await_replay(ProgramProcess& candidate, uint64_t until) {
    const auto began = std::chrono::steady_clock::now();
    std::deque<Envelope> for_later;  // what the program said before it went live, in order
    for (;;) {
        while (!candidate.link->readable(kReplayLookMs)) {
            window_.attend(std::chrono::milliseconds(0));
            if (window_.end_requested()) {
                return Replay::given_up;
            }
            if (window_.take_reload_request()) {
                return Replay::again;
            }
        }
        Envelope message;
        if (!candidate.link->next(message)) {
            return Replay::failed;
        }
        if (message.kind == Message::replay_progress) {
            show_progress(began, message.value, until);
            continue;
        }
        const bool live = message.kind == Message::retrace;
        for_later.push_back(std::move(message));
        if (live) {
            candidate.link->put_back(std::move(for_later));
            return Replay::live;
        }
    }
}

void WindowSession::take_over(ProgramProcess candidate, uint64_t until) {
    // A GIF the program records is written before it leaves, and its files are flushed.
    if (current_.link->alive()) {
        if (capture_.capturing()) {
            std::cerr << capture_.stop_capture() << '\n';
        }
        current_.link->answer(Message::leave);
        wait_program(current_.pid);
    }
    current_ = std::move(candidate);
    views_.follow(current_.link.get());
    capture_.follow(current_.link.get());
    tick_ = until;
    ended_ = false;
    present_waits_ = false;
    recording_.rewrite(journal_);
    if (player_) {
        player_->rewind(until);
    }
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

int WindowSession::crashed(int wait_status) {
    const std::string unlike_a_way_out =
        WIFSIGNALED(wait_status) ? "" : ", not through a way out of the runtime";
    say("the program " + how_it_ended(wait_status, "at tick " + std::to_string(tick_)) +
        unlike_a_way_out + "; " + crash_key_script());
    return status_of(wait_status);
}

std::string WindowSession::crash_key_script() {
    const uint32_t at = tick();
    if (recording_.recording()) {
        // --record's file ends at the crash, and goes on should the program be reloaded.
        recording_.crashed(at);
        const std::string failed = recording_.problem();
        return failed.empty() ? "the session's key script is " + path_quote(recording_.path())
                              : "its key script " + path_quote(recording_.path()) +
                                    " could not be written: " + failed;
    }
    const std::optional<std::string> name = create_screenshot_file(std::time(nullptr), "keys");
    if (!name) {
        return std::string("no file could take the session's key script: ") + std::strerror(errno);
    }
    // The clock the program read first, so that a replay reads what it read.
    const std::optional<HostDateTime> clock =
        journal_.clock().empty() ? start_.clock : journal_.clock().front().time;
    SessionRecording script;
    std::string failed = script.open(*name, clock, start_.options.frames);
    if (failed.empty()) {
        script.rewrite(journal_);
        script.crashed(at);
        failed = script.close();
    }
    return failed.empty()
               ? "the session's key script is " + path_quote(*name)
               : "its key script " + path_quote(*name) + " could not be written: " + failed;
}

}  // namespace

WindowSessionEnd keep_window_session(SessionWindow& window, const WindowSessionStart& start) {
    return WindowSession(window, start).run();
}

}  // namespace biosrt
