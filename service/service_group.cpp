// The dispatcher shared by the four service groups.
#include "service/service_group.hpp"

#include "runtime/runtime.hpp"
#include "runtime/runtime_control.hpp"
#include "service/call_watch.hpp"

namespace biosrt {

// Runs the call on group.block, a copy of the caller's registers, and copies the results back. A
// function number at or past the table size, or a slot without a handler, gives the caller its
// registers back as they were.
void dispatch(Runtime& runtime, ServiceGroup& group, ServiceRegisters& regs,
              const CallerBuffers& buffers) {
    CallWatch* const watch = runtime.watch.get();
    // Taken before the call because regs is overwritten below, while the watch compares what came
    // in with what went out.
    const ServiceRegisters caller = regs;
    if (watch != nullptr &&
        !watch->service_called(group, caller, buffers, runtime.ticks_completed)) {
        warning_stop(runtime);
    }
    const uint16_t caller_ds = regs.ds;
    const uint16_t caller_es = regs.es;
    group.block = regs;

    const uint8_t function = group.block.ah();
    if (function < group.slots.size()) {
        const ServiceSlot& slot = group.slots[function];
        if (slot.handler != nullptr) {
            ServiceCall call{group.block, buffers};
            slot.handler(runtime, call);
        }
    }

    regs.ax = group.block.ax;
    regs.bx = group.block.bx;
    regs.cx = group.block.cx;
    regs.dx = group.block.dx;
    regs.si = group.block.si;
    regs.di = group.block.di;
    // A handler may change DS and ES in the block, but the caller gets its own values back.
    regs.ds = caller_ds;
    regs.es = caller_es;
    if (watch != nullptr) {
        watch->service_returned(group, caller, regs, buffers, runtime.ticks_completed);
    }
}

}  // namespace biosrt
