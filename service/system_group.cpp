// The system group: frame waiting, the tick count, the owner record and a fixed word; every
// other system service of the console stops the program with its name.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "runtime/frame_tick.hpp"
#include "runtime/runtime.hpp"
#include "runtime/runtime_control.hpp"
#include "service/groups.hpp"

namespace biosrt {
namespace {

constexpr std::array<uint8_t, 22> kOwnerRecord = {
    'K', 'E', 'V', 'R', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAF, 0x07, 0x06, 0x10, 0x01, 0x01,
};

// CX = 0 waits for no frame. The counter is as wide as CX, so the longest wait of 65535 frames
// still ends.
void wait_frames_service(Runtime& runtime, ServiceCall& call) {
    for (uint16_t frame = 0; frame < call.regs.cx; ++frame) {
        tick_frame(runtime);
    }
}

// Splits the count over two registers: 0x00123456 gives DX = 0x0012 and AX = 0x3456.
void read_ticks_service(Runtime& runtime, ServiceCall& call) {
    call.regs.ax = static_cast<uint16_t>(runtime.tick_count);
    call.regs.dx = static_cast<uint16_t>(runtime.tick_count >> 16);
}

// Copies the first CX bytes of the record, at most its 22: CX = 100 copies 22 and CX = 0 copies
// none. A null buffer skips the copy, and AX is 0 either way.
void copy_owner_record_service(Runtime&, ServiceCall& call) {
    const std::size_t length = std::min<std::size_t>(call.regs.cx, kOwnerRecord.size());
    if (length != 0 && call.buffers.ds_dx != nullptr) {
        std::memcpy(call.buffers.ds_dx, kOwnerRecord.data(), length);
    }
    call.regs.ax = 0;
}

void read_fixed_word_service(Runtime&, ServiceCall& call) {
    call.regs.ax = 0xAAAA;
}

// The stop prints the name of the slot the call came in on.
void unsupported_service(Runtime& runtime, ServiceCall& call) {
    // dispatch chose this slot by the same AH after checking it against the table size, so the
    // index is in range.
    const std::string name = std::string(system_slots()[call.regs.ah()].name) + "$";
    unsupported_service_stop(runtime, name.c_str());
}

// The position of a row is the function number that dispatch takes from AH, so the order must
// stay: AH = 2 waits for frames and AH = 18 reads the fixed word. A missing row would shift those
// after it and leave a null handler at the end.
constexpr std::array<ServiceSlot, kSystemSlotCount> kSystemSlots = {{
    {"SYS_INTERRUPT_SET_HOOK", unsupported_service},
    {"SYS_INTERRUPT_RESET_HOOK", unsupported_service},
    {"SYS_WAIT_FRAMES", wait_frames_service},
    {"SYS_READ_TICKS", read_ticks_service},
    {"SYS_SLEEP", unsupported_service},
    {"SYS_SET_SLEEP_TIME", unsupported_service},
    {"SYS_GET_SLEEP_TIME", unsupported_service},
    {"SYS_SET_AWAKE_KEY", unsupported_service},
    {"SYS_GET_AWAKE_KEY", unsupported_service},
    {"SYS_SET_KEEPALIVE_INT", unsupported_service},
    {"SYS_COPY_OWNER_RECORD", copy_owner_record_service},
    {"SYS_SUSPEND", unsupported_service},
    {"SYS_RESUME", unsupported_service},
    {"SYS_SET_REMOTE", unsupported_service},
    {"SYS_GET_REMOTE", unsupported_service},
    {"SYS_ALLOC_IRAM", unsupported_service},
    {"SYS_FREE_IRAM", unsupported_service},
    {"SYS_GET_MY_IRAM", unsupported_service},
    {"SYS_READ_FIXED_WORD", read_fixed_word_service},
    {"SYS_SWAP", unsupported_service},
    {"SYS_SET_RESUME", unsupported_service},
    {"SYS_GET_RESUME", unsupported_service},
}};

}  // namespace

std::span<const ServiceSlot> system_slots() {
    return kSystemSlots;
}

}  // namespace biosrt
