// The trace file and the call watch of a run that asked for --trace or --warn.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "app/host_options.hpp"
#include "runtime/runtime.hpp"

namespace biosrt {

class TraceFile {
  public:
    TraceFile() = default;
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Opens --trace's file ("-": the standard error), to go on after what it holds with
    // `append`; the strerror words when it cannot.
    std::string open(const std::string& path, bool append = false);
    std::FILE* stream() const { return stream_; }
    // Flushes and closes it; the errno of the first failed write or of the close, else 0.
    int close(int write_error);

  private:
    std::FILE* stream_ = nullptr;
    bool owned_ = false;
};

class CallTrace;

// Gives the runtime the watch the options ask for, writing the trace into `trace`; none when
// they ask for neither. The trace it made, owned by the runtime's watch, or null.
const CallTrace* watch_calls(Runtime& runtime, const HostOptions& options,
                             const std::string& program, const TraceFile& trace);

// After the run, with the runtime's trace still alive: the trace's first failure as one line
// on stderr; false when there was one.
bool trace_written(const HostOptions& options, const std::string& program, TraceFile& trace,
                   const CallTrace* call_trace);

}  // namespace biosrt
