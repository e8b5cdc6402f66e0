// The key group's slot table.
#include <array>

#include "service/groups.hpp"

namespace biosrt {
namespace {

constexpr std::array<ServiceSlot, kKeySlotCount> kKeySlots = {{
    {"KEY_READ", do_nothing},
    {"KEY_SLOT_01", do_nothing},
    {"KEY_SLOT_02", do_nothing},
    {"KEY_SLOT_03", do_nothing},
    {"KEY_SLOT_04", do_nothing},
    {"KEY_SLOT_05", do_nothing},
}};

}  // namespace

std::span<const ServiceSlot> key_slots() { return kKeySlots; }

}  // namespace biosrt
