// The call watch hands each call to the trace and the warnings that were asked for.
#include "service/call_watch.hpp"

#include "service/call_trace.hpp"
#include "service/call_warnings.hpp"

namespace biosrt {

// Passes each call to the trace and then to the warnings, either of which may be null. Services
// are first turned into a CallView, so they share the path of the direct routines. Only the
// warnings can ask for the run to end, through the bool of the called methods.
CallWatch::CallWatch(std::unique_ptr<CallTrace> trace, std::unique_ptr<CallWarnings> warnings)
    : trace_(std::move(trace)), warnings_(std::move(warnings)) {}

// Defined here because unique_ptr needs the complete CallTrace and CallWarnings to delete them.
CallWatch::~CallWatch() = default;

bool CallWatch::service_called(const ServiceGroup& group, const ServiceRegisters& in,
                               const CallerBuffers& buffers, uint64_t tick) {
    return routine_called(service_call_view(group, in, buffers, tick));
}

void CallWatch::service_returned(const ServiceGroup& group, const ServiceRegisters& in,
                                 const ServiceRegisters& out, const CallerBuffers& buffers,
                                 uint64_t tick) {
    if (trace_) {
        trace_->returned(service_call_view(group, in, buffers, tick),
                         service_results(group, in, out));
    }
}

bool CallWatch::routine_called(const CallView& call) {
    if (trace_) {
        trace_->called(call);
    }
    // The trace has already had the call, so one that ends the run can still appear there.
    return !warnings_ || warnings_->check(call);
}

void CallWatch::routine_returned(const CallView& call, const CallResults& results) {
    if (trace_) {
        trace_->returned(call, results);
    }
}

void CallWatch::tick_started(uint64_t tick) {
    if (trace_) {
        trace_->tick_started(tick);
    }
}

}  // namespace biosrt
