// The call watch of a run that asked for a trace, warnings or both, and how a service slot's
// call looks to it.
#pragma once

#include <memory>

#include "runtime/call_watch.hpp"
#include "runtime/runtime.hpp"
#include "service/dispatch.hpp"

namespace biosrt {

class CallTrace;
class CallWarnings;

class CallWatchers final : public CallWatch {
  public:
    // Either may be null.
    CallWatchers(std::unique_ptr<CallTrace> trace, std::unique_ptr<CallWarnings> warnings);
    ~CallWatchers() override;
    CallWatchers(const CallWatchers&) = delete;
    CallWatchers& operator=(const CallWatchers&) = delete;

    bool called(const CallView& call) override;
    void returned(const CallView& call, const CallResults& results) override;
    void tick_started(uint64_t tick) override;

    const CallTrace* trace() const { return trace_.get(); }

  private:
    std::unique_ptr<CallTrace> trace_;
    std::unique_ptr<CallWarnings> warnings_;
};

// The call a service slot makes of its registers and buffers: its inputs, the buffer it reads
// or fills and its length.
CallView service_call_view(const ServiceGroup& group, const Registers& in,
                           const CallerBuffers& buffers, uint64_t tick);
// The result words of that slot.
CallResults service_results(const ServiceGroup& group, const Registers& in, const Registers& out);

}  // namespace biosrt
