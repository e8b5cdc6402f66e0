// Warnings where a call relies on what the console leaves to its caller: sprite numbers and
// ranges past the table, map blocks past the last cell or empty, shade palettes above 15,
// tile loops past tile 511, missing buffers, 4-bit tiles outside ColourModes 2 and 3, colour
// modes outside 0-3. Each kind of warning is given once for each service or routine.
#pragma once

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "display/display_state.hpp"
#include "runtime/call_watch.hpp"

namespace biosrt {

class CallWarnings {
  public:
    // Lines go to `out` as "PROGRAM: warning: tick N: CALL: what biosrt did"; `fatal` (for
    // --warn=error) makes the first one end the run.
    CallWarnings(const DisplayState& display, std::ostream& out, std::string program, bool fatal);

    // False when the call warned and the run must end.
    bool check(const CallView& call);

    int warnings_given() const { return given_; }

  private:
    void warn(const CallView& call, int kind, const std::string& text);

    const DisplayState& display_;
    std::ostream& out_;
    std::string program_;
    bool fatal_;
    std::set<std::pair<std::string, int>> seen_;
    int given_ = 0;
};

}  // namespace biosrt
