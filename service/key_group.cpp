// The key group: KEY_READ hands out the latched KeyWord and keeps frames going for a client
// that only polls; slots 01h-05h do nothing.
#include <array>

#include "runtime/frame_tick.hpp"
#include "runtime/runtime.hpp"
#include "service/groups.hpp"

namespace biosrt {
namespace {

// A client polling this often without waiting for a frame gets a frame tick anyway.
constexpr uint16_t kPollsPerTick = 6000;

void key_read_service(Runtime& runtime, ServiceCall& call) {
    call.regs.ax = runtime.keyboard.latched_key_word;
    runtime.key_poll_count = static_cast<uint16_t>(runtime.key_poll_count + 1);
    if (runtime.key_poll_count >= kPollsPerTick) {
        tick_frame(runtime);
    }
}

constexpr std::array<ServiceSlot, kKeySlotCount> kKeySlots = {{
    {"KEY_READ", key_read_service},
    {"KEY_SLOT_01", do_nothing},
    {"KEY_SLOT_02", do_nothing},
    {"KEY_SLOT_03", do_nothing},
    {"KEY_SLOT_04", do_nothing},
    {"KEY_SLOT_05", do_nothing},
}};

}  // namespace

std::span<const ServiceSlot> key_slots() {
    return kKeySlots;
}

}  // namespace biosrt
