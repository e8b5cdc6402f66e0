// The dispatcher shared by the four service groups, and the slot table it looks in for each.
#include "service/dispatch.hpp"

#include <optional>

#include "runtime/runtime.hpp"
#include "runtime/runtime_control.hpp"
#include "service/call_watchers.hpp"
#include "service/groups.hpp"

namespace biosrt {

// The table is looked up anew on each dispatch. An id that matches no case yields an empty span,
// so the bounds test in dispatch fails for every function number and no handler runs.
std::span<const ServiceSlot> group_slots(ServiceGroupId id) {
    switch (id) {
        case ServiceGroupId::display:
            return display_slots();
        case ServiceGroupId::key:
            return key_slots();
        case ServiceGroupId::system:
            return system_slots();
        case ServiceGroupId::clock:
            return clock_slots();
    }
    return {};
}

void dispatch(Runtime& runtime, ServiceGroup& group, Registers& regs,
              const CallerBuffers& buffers) {
    // Built only for a watched run: a run without a watch tests the one pointer.
    CallWatch* const watch = runtime.watch.get();
    std::optional<CallView> view;
    std::optional<Registers> caller;
    if (watch != nullptr) {
        // The watch needs the registers as given after the handler has run, and regs is
        // overwritten below, so a copy is kept for service_results.
        caller = regs;
        view = service_call_view(group, regs, buffers, runtime.ticks_completed);
        if (!watch->called(*view)) {
            warning_stop(runtime);
        }
    }
    const uint16_t caller_ds = regs.ds;
    const uint16_t caller_es = regs.es;
    group.block = regs;

    const uint8_t function = group.block.ah();
    const std::span<const ServiceSlot> slots = group_slots(group.id);
    // A number past the table or a null handler leaves the block as loaded, so the caller gets its
    // registers back unchanged, AX with the function number included.
    if (function < slots.size()) {
        const ServiceSlot& slot = slots[function];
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
    // Handlers work on the block, so a DS or ES changed there goes no further than the block.
    regs.ds = caller_ds;
    regs.es = caller_es;
    if (watch != nullptr) {
        watch->returned(*view, service_results(group, *caller, regs));
    }
}

}  // namespace biosrt
