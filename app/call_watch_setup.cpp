// The trace file and the call watch.
#include "app/call_watch_setup.hpp"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "os/echo_quote.hpp"
#include "service/call_trace.hpp"
#include "service/call_warnings.hpp"
#include "service/call_watchers.hpp"

namespace biosrt {

// Covers runs that end before trace_written, such as one with a client error; the result is
// dropped, and after an earlier close this does nothing.
TraceFile::~TraceFile() {
    close(0);
}

// Returns an empty string on success, else the reason. For "-" owned_ stays false, so close
// flushes stderr but leaves it open.
std::string TraceFile::open(const std::string& path, bool append) {
    if (path == "-") {
        stream_ = stderr;
        return {};
    }
    stream_ = std::fopen(path.c_str(), append ? "a" : "w");
    if (stream_ == nullptr) {
        return std::strerror(errno);
    }
    owned_ = true;
    return {};
}

// The first failure wins: write_error, then the flush, then fclose. With no stream, the argument
// comes straight back.
int TraceFile::close(int write_error) {
    if (stream_ == nullptr) {
        return write_error;
    }
    // Cleared so that a failure which sets no errno is reported as EIO, not as some older error.
    errno = 0;
    const bool flushed = std::fflush(stream_) == 0;
    int error = write_error != 0 ? write_error : (flushed ? 0 : (errno != 0 ? errno : EIO));
    // owned_ is tested first, so the file is closed even when an error is already known.
    if (owned_ && std::fclose(stream_) != 0 && error == 0) {
        error = errno != 0 ? errno : EIO;
    }
    stream_ = nullptr;
    owned_ = false;
    return error;
}

// The pointer returned is borrowed: runtime.watch owns the trace. It is null when only warnings
// are on.
const CallTrace* watch_calls(Runtime& runtime, const HostOptions& options,
                             const std::string& program, const TraceFile& trace) {
    if (trace.stream() == nullptr && options.warn == WarnLevel::off) {
        return nullptr;
    }
    std::unique_ptr<CallTrace> call_trace;
    if (trace.stream() != nullptr) {
        call_trace = std::make_unique<CallTrace>(trace.stream(), options.trace_filter);
    }
    std::unique_ptr<CallWarnings> warnings;
    if (options.warn != WarnLevel::off) {
        warnings = std::make_unique<CallWarnings>(runtime.display, std::cerr, program,
                                                  options.warn == WarnLevel::error);
    }
    auto watchers = std::make_unique<CallWatchers>(std::move(call_trace), std::move(warnings));
    // Read before the move, which leaves watchers null.
    const CallTrace* made = watchers->trace();
    runtime.watch = std::move(watchers);
    return made;
}

bool trace_written(const HostOptions& options, const std::string& program, TraceFile& trace,
                   const CallTrace* call_trace) {
    if (trace.stream() == nullptr) {
        return true;
    }
    // call_trace is still null if a session's program ended before its watch was set up.
    const int error = trace.close(call_trace != nullptr ? call_trace->write_error() : 0);
    if (error == 0) {
        return true;
    }
    std::cerr << program << ": cannot write the trace "
              << (options.trace_path == "-" ? std::string("on the standard error")
                                            : echo_quote(options.trace_path))
              << ": " << std::strerror(error) << '\n';
    return false;
}

}  // namespace biosrt
