// Key scripts: one event a line, "TICK press|release KEY"; '#' starts a comment.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "backends/headless/headless_backend.hpp"
#include "input/key_names.hpp"

namespace biosrt {

// A script holds at most this many events (at eight bytes an event, 128 MiB), and a line at
// most this many bytes before its line end, so that no input can grow the program without end.
inline constexpr std::size_t kMaxScriptEvents = std::size_t{1} << 24;
inline constexpr std::size_t kMaxScriptLine = 1024;
// The highest tick a script can name: the ticks of a run counted in 32 bits.
inline constexpr uint64_t kMaxScriptTick = 0xFFFFFFFFu;

struct KeyScriptResult {
    KeyScript script;
    std::string error;  // empty on success; otherwise "LINE: what is wrong"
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
    bool fail(const std::string& what);

    std::size_t max_events_;
    std::string line_;  // the part of a line read so far
    std::size_t line_number_ = 1;
    KeyScriptResult result_;
};

KeyScriptResult parse_key_script(std::string_view text, std::size_t max_events = kMaxScriptEvents);

}  // namespace biosrt
