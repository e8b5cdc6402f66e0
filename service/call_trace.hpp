// The call trace: one line for each service call and direct routine, with the tick, the name,
// the inputs in hex, the caller's buffers by length and first bytes, and the results; a tick
// line before the first traced call of every tick.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/call_watch.hpp"

namespace biosrt {

// What --trace-filter takes: group words (disp, display, key, sys, system, clock, routine)
// and the names of services and direct routines, in any case.
bool is_trace_filter_word(std::string_view word);

// "NAME label(REG)=hex ..." and the buffer the call reads, as a trace line shows a call.
void append_call(std::string& out, const CallView& call);

class CallTrace {
  public:
    // Writes to `out`, which stays the caller's. An empty filter traces every call.
    CallTrace(std::FILE* out, std::vector<std::string> filter);

    void called(const CallView& call);
    void returned(const CallView& call, const CallResults& results);
    void tick_started(uint64_t tick);

    // The errno of the first write that failed, 0 while every one went through.
    int write_error() const { return write_error_; }

  private:
    bool wanted(const CallView& call) const;
    void write_line(const CallView& call, const CallResults* results);
    void write(const std::string& text);

    std::FILE* out_;
    std::vector<std::string> filter_;
    uint64_t tick_ = 0;              // the tick running now
    bool tick_line_written_ = true;  // none before the first tick
    std::string line_;
    int write_error_ = 0;
};

}  // namespace biosrt
