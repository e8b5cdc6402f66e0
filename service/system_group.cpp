// The system group's slot table.
#include <array>

#include "service/groups.hpp"

namespace biosrt {
namespace {

constexpr std::array<ServiceSlot, kSystemSlotCount> kSystemSlots = {{
    {"SYS_INTERRUPT_SET_HOOK", do_nothing},
    {"SYS_INTERRUPT_RESET_HOOK", do_nothing},
    {"SYS_WAIT_FRAMES", do_nothing},
    {"SYS_READ_TICKS", do_nothing},
    {"SYS_SLEEP", do_nothing},
    {"SYS_SET_SLEEP_TIME", do_nothing},
    {"SYS_GET_SLEEP_TIME", do_nothing},
    {"SYS_SET_AWAKE_KEY", do_nothing},
    {"SYS_GET_AWAKE_KEY", do_nothing},
    {"SYS_SET_KEEPALIVE_INT", do_nothing},
    {"SYS_COPY_OWNER_RECORD", do_nothing},
    {"SYS_SUSPEND", do_nothing},
    {"SYS_RESUME", do_nothing},
    {"SYS_SET_REMOTE", do_nothing},
    {"SYS_GET_REMOTE", do_nothing},
    {"SYS_ALLOC_IRAM", do_nothing},
    {"SYS_FREE_IRAM", do_nothing},
    {"SYS_GET_MY_IRAM", do_nothing},
    {"SYS_READ_FIXED_WORD", do_nothing},
    {"SYS_SWAP", do_nothing},
    {"SYS_SET_RESUME", do_nothing},
    {"SYS_GET_RESUME", do_nothing},
}};

}  // namespace

std::span<const ServiceSlot> system_slots() { return kSystemSlots; }

}  // namespace biosrt
