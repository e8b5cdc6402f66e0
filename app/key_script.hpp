// Key scripts: one event a line, "TICK EVENT ..."; '#' starts a comment. Key events become
// scan code bytes; the others ask something of the run at their tick.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/picture_mask.hpp"
#include "input/key_names.hpp"
#include "input/script_events.hpp"
#include "input/script_words.hpp"
#include "pc/host_clock.hpp"

namespace biosrt {

// What a script asks of the run besides keys, once its tick has completed.
enum class TickAction : uint8_t {
    snap,            // write the screen as a PNG
    expect,          // compare the screen with a PNG
    expect_picture,  // compare the console picture of the current layout with a PNG
    end,             // end through the exit path, as --frames does
    gif,             // start recording a GIF, from this tick's picture on
    gif_stop,        // end the GIF being recorded, before this tick's picture
};

struct TickEvent {
    uint32_t tick = 1;
    TickAction action = TickAction::end;
    std::string file;                 // as the script names it; empty for end and gif-stop
    std::vector<PictureRect> ignore;  // what an expect leaves out of its comparison
    std::size_t line = 0;             // the script's line, for what is said of the file
};

// A script holds at most this many events (at eight bytes an event, 128 MiB), and a line at
// most this many bytes before its line end, so that no input can grow the program without end.
inline constexpr std::size_t kMaxScriptEvents = std::size_t{1} << 24;
inline constexpr std::size_t kMaxScriptLine = 1024;
// Events that are not keys are kept with the names of their files, so a script holds fewer.
inline constexpr std::size_t kMaxTickEvents = std::size_t{1} << 16;
// The highest tick a script can name: the ticks of a run counted in 32 bits.
inline constexpr uint64_t kMaxScriptTick = 0xFFFFFFFFu;

struct KeyScriptResult {
    KeyScript script;
    std::vector<TickEvent> tick_events;  // sorted by tick, those of one tick in file order
    std::optional<HostDateTime> clock;   // the host clock the run starts with
    std::string error;                   // empty on success; otherwise "LINE: what is wrong"
};

// Takes a script in pieces of any size, as they are read from a file or a pipe, and holds no
// more of it than one line and the events so far.
class KeyScriptParser {
  public:
    explicit KeyScriptParser(std::size_t max_events = kMaxScriptEvents);

    // False once the script has an error; the rest is then ignored.
    bool add(std::string_view text);
    // Events of one tick keep their order; the script comes out sorted by tick.
    KeyScriptResult finish();

  private:
    bool add_line(std::string_view line);
    bool add_event(uint32_t tick, std::string_view event, std::string_view rest);
    bool fail(const std::string& what);

    std::size_t max_events_;
    std::string line_;  // the part of a line read so far
    std::size_t line_number_ = 1;
    KeyScriptResult result_;
};

KeyScriptResult parse_key_script(std::string_view text, std::size_t max_events = kMaxScriptEvents);

// The tick of the script's last event of any kind (its clock counts as tick 1); 0 when it has
// none.
uint64_t last_event_tick(const KeyScriptResult& script);

// Whether the script has an end event.
bool has_end_event(const KeyScriptResult& script);

}  // namespace biosrt
