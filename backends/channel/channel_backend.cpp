// The program's side of the channel.
#include "backends/channel/channel_backend.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "backends/channel/payload_words.hpp"
#include "backends/channel/view_payload.hpp"
#include "os/end_signals.hpp"

namespace biosrt {

// Runs a program whose picture, keys and pacing are handled by another process. join maps the
// shared memory and takes the session's start before a backend exists. After that wait_retrace
// sets the rhythm: it counts the tick and fills the state that take_scan_codes, present and
// end_requested read, taking it from the replay, a free run or the window's answer. ask is the
// blocking round trip under these calls, and serves the window's requests while it waits. While
// replay_ is set the journal answers clock and file calls where it can; go_live drops it, and from
// then on they are done for real and reported with their tick.
std::unique_ptr<ChannelBackend> ChannelBackend::join(int channel_fd, int picture_fd,
                                                     std::string& error) {
    Channel channel(channel_fd);
    std::optional<SharedPicture> picture = SharedPicture::map(picture_fd);
    if (!picture) {
        ::close(picture_fd);
        error = "the window's picture memory cannot be mapped";
        return nullptr;
    }
    // The start has to be the first message. The payload is decoded only once the kind matches,
    // and one that does not decode ends the join just as a closed channel does.
    Envelope first;
    std::optional<SessionStart> start;
    if (!channel.receive(first) || first.kind != Message::session_start ||
        !(start = decode_session_start(first.payload))) {
        error = "the window's process did not start the session";
        return nullptr;
    }
    return std::unique_ptr<ChannelBackend>(
        new ChannelBackend(std::move(channel), std::move(*picture), std::move(*start)));
}

ChannelBackend::ChannelBackend(Channel channel, SharedPicture picture, SessionStart start)
    : channel_(std::move(channel)), picture_(std::move(picture)), start_(std::move(start)) {
    // With replay_until at 0 there is nothing to replay and the backend is live from its first
    // tick. Otherwise the journal moves into the replay, and start_ is given an empty one in place
    // of the moved-from one.
    if (start_.replay_until > 0) {
        replay_.emplace(std::move(start_.journal), start_.replay_until);
        start_.journal = {};
        silent_.emplace();
    }
}

void ChannelBackend::when_live(std::function<void()> live) {
    if (replay_) {
        when_live_ = std::move(live);
    } else {
        live();
    }
}

bool ChannelBackend::replay_tick() {
    if (!replay_) {
        return false;
    }
    // wait_retrace has already counted this tick. With until at 3, ticks 1 to 3 replay, and tick 4
    // goes live and returns false, so that the same call goes on to the window.
    if (!replay_->replaying(ticks_)) {
        go_live();
        return false;
    }
    const std::span<const uint8_t> keys = replay_->keys(ticks_);
    arrived_.assign(keys.begin(), keys.end());
    arrived_fresh_ = true;
    end_requested_ = false;
    // Only the moment the window is to show again is presented.
    picture_wanted_ = ticks_ == replay_->until();
    // Without the wait, present only sends its message and the replay is not held up by an answer.
    present_waits_ = false;
    // The window hears how far the replay got ten times a second; the clock is looked at
    // every 1024 ticks only.
    if ((ticks_ & 1023) == 0 && Clock::now() >= next_progress_) {
        next_progress_ = Clock::now() + std::chrono::milliseconds(100);
        channel_.send(Message::replay_progress, ticks_);
    }
    return true;
}

void ChannelBackend::set_live_clock(HostClock live, bool follows_ticks) {
    live_clock_ = std::move(live);
    clock_follows_ticks_ = follows_ticks;
}

// The order matters: the last reading lives inside replay_, so the clock takes it over before the
// reset, and the reset comes before the callback, so that what the callback reads is answered
// live.
void ChannelBackend::go_live() {
    silent_.reset();
    // A clock that was set and runs with real time goes on from where the replay left it, as
    // it moved on then; one that follows the ticks goes on with them.
    if (start_.clock && !clock_follows_ticks_ && replay_->last_reading()) {
        live_clock_ = HostClock(*replay_->last_reading(), true);
    }
    replay_.reset();
    if (when_live_) {
        // Moved to a local and cleared before the call, so it runs once, and the callback may
        // itself call when_live, which by now runs its argument at once.
        const std::function<void()> live = std::move(when_live_);
        when_live_ = nullptr;
        live();
    }
}

void ChannelBackend::ended(int status) {
    // Going through 32 bits keeps a negative status from being sign-extended: -1 travels as
    // 0xFFFFFFFF, not as 64 set bits.
    channel_.send(Message::ended, static_cast<uint64_t>(static_cast<uint32_t>(status)));
}

void ChannelBackend::window_gone() {
    // _Exit runs no destructors and no atexit handlers, so nothing on the way out tries to use the
    // channel again.
    std::_Exit(1);
}

// Does not return without the answer: a failed send or receive ends the process. Messages that
// come first are served in the order they arrive, so the view source and the capture control can
// be called from inside any method that asks.
Envelope ChannelBackend::ask(Message kind, Message answer, uint64_t value,
                             std::span<const uint8_t> payload) {
    if (!channel_.send(kind, value, capture_flags(), payload)) {
        window_gone();
    }
    Envelope message;
    for (;;) {
        if (!channel_.receive(message)) {
            window_gone();
        }
        if (message.kind == answer) {
            return message;
        }
        serve(message);
    }
}

void ChannelBackend::serve(const Envelope& request) {
    switch (request.kind) {
        case Message::update_views:
            send_views();
            return;
        case Message::describe: {
            const std::optional<ViewPoint> point = decode_point(request.payload);
            // Without a source or a readable point the text is empty but still sent, because the
            // window's request blocks until a text comes.
            const std::string text = view_source_ != nullptr && point
                                         ? view_source_->describe(point->view, point->x, point->y)
                                         : std::string();
            channel_.send_text(Message::text, text, 0, capture_flags());
            return;
        }
        case Message::dump_now:
            channel_.send_text(Message::text,
                               view_source_ != nullptr ? view_source_->dump_now() : std::string(),
                               0, capture_flags());
            return;
        case Message::picture_toggles:
            if (const auto toggles = decode_toggles(request.payload);
                toggles && view_source_ != nullptr) {
                view_source_->set_picture_toggles(*toggles);
            }
            return;
        case Message::start_capture:
        case Message::stop_capture: {
            std::string text;
            // The capture is started or stopped before the reply is built, so the flags sent with
            // the text already show the new state.
            if (capture_ != nullptr) {
                text = request.kind == Message::start_capture
                           ? capture_->start_capture(std::string(request.payload_text()))
                           : capture_->stop_capture();
            }
            channel_.send_text(Message::text, text, 0, capture_flags());
            return;
        }
        case Message::leave:
            // Another program takes the window: a trace, say, keeps what this one wrote.
            std::fflush(nullptr);
            // _Exit need not write out buffered streams, hence the flush before it.
            std::_Exit(0);
        default:
            return;  // nothing the program answers
    }
}

void ChannelBackend::send_views() {
    if (view_source_ == nullptr) {
        channel_.send(Message::views, 0, 0, encode_views({}, {}, {}));
        return;
    }
    // The update comes first and its changes are held in a local, so that the views and the status
    // encoded with them are those after the update.
    const StateViewChanges changes = view_source_->update_views();
    channel_.send(Message::views, 0, 0,
                  encode_views(changes, view_source_->views(), view_source_->status()));
}

uint16_t ChannelBackend::capture_flags() const {
    return capture_ != nullptr && capture_->capturing() ? kProgramCapturing : 0;
}

void ChannelBackend::set_graphics_mode(bool graphics) {
    channel_.send(Message::graphics_mode, graphics ? 1 : 0);
}

void ChannelBackend::present(const HostScreen& screen, const HostColourTable& colours) {
    if (!picture_wanted_) {
        return;
    }
    // The window reads the memory before it answers the next retrace, the first time the
    // program could write it again.
    PictureMemory& memory = picture_.memory();
    memory.screen = screen;
    memory.colours = colours;
    // The screen and colours are in the shared memory by now; the message only tells the window
    // that they are there.
    if (!present_waits_) {
        if (!channel_.send(Message::present, ticks_, capture_flags())) {
            window_gone();
        }
        return;
    }
    // The window draws it before the program goes on, so that the state viewer, which the
    // window brings up to date meanwhile, sees the state the picture came from.
    ask(Message::present, Message::presented, ticks_);
}

void ChannelBackend::wait_retrace() {
    // Counted before anything else, so the first retrace is tick 1, and the replay, the messages
    // and the file records of this tick all carry the same number.
    ++ticks_;
    arrived_.clear();
    if (replay_tick()) {
        return;
    }
    // In a free run the tick passes without a message. The empty arrived_ is marked fresh so that
    // the tick's keyboard read finds no keys instead of asking the window.
    if (Clock::now() < free_until_) {
        picture_wanted_ = false;
        arrived_fresh_ = true;
        // A count of 5 lets five ticks through: the fifth brings it to 0 and clears the deadline,
        // so the sixth asks again. A count that starts at 0 is never decremented, and only the
        // deadline ends the run.
        if (free_ticks_ > 0 && --free_ticks_ == 0) {
            free_until_ = {};
        }
        return;
    }
    // The map goes along with each retrace that is asked for, so a change made through
    // follow_key_map reaches the window with the next one.
    const KeyMap& keys = key_map_ != nullptr ? *key_map_ : kHorizontalKeyMap;
    Envelope go = ask(Message::retrace, Message::go, ticks_, keys);
    arrived_ = std::move(go.payload);
    arrived_fresh_ = true;
    end_requested_ = (go.flags & kGoEndRequested) != 0;
    picture_wanted_ = (go.flags & kGoPicture) != 0;
    present_waits_ = (go.flags & kGoPresentWaits) != 0;
    const FreeRun run = free_run_of(go.value);
    // Zero microseconds means no free run: the deadline becomes the clock's epoch, and the next
    // tick asks again.
    free_until_ = run.microseconds == 0
                      ? Clock::time_point{}
                      : Clock::now() + std::chrono::microseconds(run.microseconds);
    free_ticks_ = run.ticks;
    // Called last, when the state of this tick is complete.
    if ((go.flags & kGoScriptOver) != 0 && script_over_) {
        script_over_();
    }
}

void ChannelBackend::take_scan_codes(std::vector<uint8_t>& codes) {
    // Only the first read of a tick is answered from arrived_. A second read in the same tick asks
    // the window when live, and adds nothing during a replay.
    if (arrived_fresh_) {
        // The tick's own keyboard read takes what came with its retrace.
        codes.insert(codes.end(), arrived_.begin(), arrived_.end());
        arrived_fresh_ = false;
        return;
    }
    if (replay_) {
        return;  // what came between ticks then came to a program at its end
    }
    const Envelope answer = ask(Message::scan_codes, Message::codes);
    codes.insert(codes.end(), answer.payload.begin(), answer.payload.end());
}

// Live, this blocks until the window sends its codes, and the answer's value is the result. A
// replay returns false at once and leaves the codes as they were.
bool ChannelBackend::wait_scan_codes(std::vector<uint8_t>& codes) {
    if (replay_) {
        return false;
    }
    const Envelope answer = ask(Message::wait_scan_codes, Message::codes);
    codes.insert(codes.end(), answer.payload.begin(), answer.payload.end());
    return answer.value != 0;
}

void ChannelBackend::write_text(std::string_view text) {
    // The standard output is the window's as well: the stops' text goes there at once.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

bool ChannelBackend::end_requested() {
    // The program's own end signals count too: a terminal's Ctrl+C reaches both processes.
    return end_requested_ || end_signal_received();
}

void ChannelBackend::set_state_view_source(StateViewSource* view_source) {
    view_source_ = view_source;
    channel_.send(Message::view_source, view_source != nullptr ? 1 : 0);
}

void ChannelBackend::set_capture_control(CaptureControl* capture) {
    capture_ = capture;
    // The flags go along because the window takes its capturing state from this message too.
    channel_.send(Message::capture_control, capture != nullptr ? 1 : 0, capture_flags());
}

// During a replay the live clock stands in only while the journal has no reading at or before this
// tick. Live readings are sent with their tick, the key by which a replay finds them again.
HostDateTime ChannelBackend::read_clock() {
    if (replay_) {
        // The window has these readings already.
        return replay_->clock(ticks_).value_or(live_clock_.now());
    }
    const HostDateTime reading = live_clock_.now();
    PayloadWriter out;
    out.date_time(reading);
    channel_.send(Message::clock_reading, ticks_, 0, out.out());
    return reading;
}

uint16_t ChannelBackend::load(const char* path, void* block, uint16_t length,
                              const std::function<uint16_t()>& read_file) {
    if (replay_) {
        // A null path counts as an empty one here and in the record made below, so the two still
        // match when replayed.
        const FileRecord* record = replay_->load(path != nullptr ? path : "", length);
        if (record == nullptr) {
            return read_file();
        }
        if (block != nullptr) {
            // Copies no more than the caller's length, even if the record holds more bytes, and
            // fewer if it holds fewer.
            std::copy(record->bytes.begin(),
                      record->bytes.begin() + std::min<std::size_t>(record->bytes.size(), length),
                      static_cast<uint8_t*>(block));
        }
        return record->result;
    }
    const uint16_t result = read_file();
    FileRecord record{ticks_, FileExtra::load_memory, path != nullptr ? path : "", length, result,
                      {}};
    // read_file has to fill the block itself; the copy is taken after it has run, so the record
    // holds what it left there.
    if (block != nullptr) {
        const auto* bytes = static_cast<const uint8_t*>(block);
        record.bytes.assign(bytes, bytes + length);
    }
    tell(record);
    return result;
}

uint16_t ChannelBackend::write(FileExtra kind, const char* path, uint16_t length,
                               const std::function<uint16_t()>& write_file) {
    // write_file is not called in a replay, not even when the program saves something other than
    // it did then.
    if (replay_) {
        return replay_->write(kind, path != nullptr ? path : "", length);
    }
    const uint16_t result = write_file();
    tell({ticks_, kind, path != nullptr ? path : "", length, result, {}});
    return result;
}

void ChannelBackend::tell(const FileRecord& record) {
    channel_.send(Message::file_extra, record.tick, 0, encode_file_record(record));
}

std::string ChannelBackend::end_recording() {
    // The window answers with the same kind of message that this side uses for its own replies.
    return std::string(ask(Message::end_recording, Message::text).payload_text());
}

}  // namespace biosrt
