// The call watch hands each call to the trace and the warnings that were asked for.
#include "service/call_watchers.hpp"

#include "service/call_trace.hpp"
#include "service/call_warnings.hpp"

namespace biosrt {

CallWatchers::CallWatchers(std::unique_ptr<CallTrace> trace, std::unique_ptr<CallWarnings> warnings)
    : trace_(std::move(trace)), warnings_(std::move(warnings)) {}

CallWatchers::~CallWatchers() = default;

bool CallWatchers::called(const CallView& call) {
    if (trace_) {
        trace_->called(call);
        // A trace that can no longer be written ends the run, which would otherwise go on
        // unseen (a reader of a pipe gone, a full disk).
        if (trace_->write_error() != 0) {
            return false;
        }
    }
    return !warnings_ || warnings_->check(call);
}

void CallWatchers::returned(const CallView& call, const CallResults& results) {
    if (trace_) {
        trace_->returned(call, results);
    }
}

void CallWatchers::tick_started(uint64_t tick) {
    if (trace_) {
        trace_->tick_started(tick);
    }
}

}  // namespace biosrt
