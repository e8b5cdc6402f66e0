// The channel between a window and the program it shows, in two processes: a stream socket of
// messages, each a fixed header and a payload of the size it names. The program asks and the
// window answers; while the program waits for an answer it serves the window's own requests
// (the state viewer's views, a capture), so each side only ever waits on the other's answer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace biosrt {

enum class Message : uint16_t {
    // From the program. Those marked "asks" wait for the window's answer.
    graphics_mode,    // value: 1 graphics, 0 text
    present,          // the picture lies in the shared memory; value: its tick; asks while
                      // the go's flags say so
    retrace,          // asks: value: the tick that begins; payload: the active KeyMap
    scan_codes,       // asks: the codes that arrived, outside a tick
    wait_scan_codes,  // asks: waits for a key
    end_recording,    // asks: the session's key recording ends
    view_source,      // value: 1 while the program serves the state viewer
    capture_control,  // value: 1 while the program works the capture key
    clock_reading,    // value: the tick; payload: the reading
    file_extra,       // value: the tick; payload: what a file extra read or wrote
    replay_progress,  // value: the ticks replayed so far
    ended,            // value: the status the run ended with through a way out

    // From the window: the first message, what the session starts with.
    session_start,

    // The window's answers.
    go,         // to retrace; payload: scan codes; flags: kGo*; value: free run in microseconds
    presented,  // to present
    codes,      // to scan_codes and wait_scan_codes; value: 1 when codes came
    text,       // to end_recording, and to the requests below; payload: the text

    // The window's requests, which the program answers with `text` (views with `views`).
    update_views,  // answered with views
    describe,      // payload: view, x, y
    dump_now,
    picture_toggles,  // payload: the toggles; not answered
    start_capture,    // payload: the file
    stop_capture,
    leave,  // the program is replaced: it ends at once, its files flushed
    views,  // the answer to update_views: the views that changed, then the status line
};

// The flags of a go.
inline constexpr uint16_t kGoEndRequested = 1;  // the user asked the program to end
inline constexpr uint16_t kGoPicture = 2;       // the tick shows its picture
// The present waits for the window to have drawn it: the state viewer is open and follows
// the state the picture came from.
inline constexpr uint16_t kGoPresentWaits = 4;
// The keyboard took over from the script --play plays: its events left are void.
inline constexpr uint16_t kGoScriptOver = 8;

// A go's free run: the ticks after it that the program runs without asking, for at most this
// many microseconds, and this many ticks when the count is not 0.
struct FreeRun {
    uint32_t microseconds = 0;
    uint32_t ticks = 0;
};
inline uint64_t free_run_value(FreeRun run) {
    return static_cast<uint64_t>(run.ticks) << 32 | run.microseconds;
}
inline FreeRun free_run_of(uint64_t value) {
    return {static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
}
// The flags the program sends with retrace, present and capture_control.
inline constexpr uint16_t kProgramCapturing = 1;  // a GIF is being recorded

struct Envelope {
    Message kind = Message::ended;
    uint16_t flags = 0;
    uint64_t value = 0;
    std::vector<uint8_t> payload;

    std::string_view payload_text() const {
        return {reinterpret_cast<const char*>(payload.data()), payload.size()};
    }
};

class Channel {
  public:
    // Takes the socket's descriptor; -1 for none.
    explicit Channel(int fd = -1) : fd_(fd) {}
    ~Channel();
    Channel(Channel&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Channel& operator=(Channel&& other) noexcept;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // False once the other side has gone.
    bool send(Message kind, uint64_t value = 0, uint16_t flags = 0,
              std::span<const uint8_t> payload = {});
    bool send_text(Message kind, std::string_view text, uint64_t value = 0, uint16_t flags = 0);
    // Waits for the next message; false at the end of the stream (the other side has gone)
    // or on an error.
    bool receive(Envelope& message);
    // Whether a message, or the end of the stream, waits to be received within `timeout_ms`.
    bool readable(int timeout_ms) const;

    int fd() const { return fd_; }
    bool open() const { return fd_ >= 0; }

  private:
    int fd_;
};

// A stream socket pair for a window and its program; both descriptors close on exec, so the
// caller opens the program's end to the child it starts.
bool make_channel_pair(int& window_end, int& program_end);

}  // namespace biosrt
