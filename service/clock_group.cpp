// The clock group's slot table.
#include <array>

#include "service/groups.hpp"

namespace biosrt {
namespace {

constexpr std::array<ServiceSlot, kClockSlotCount> kClockSlots = {{
    {"CLOCK_SLOT_00", do_nothing},
    {"CLOCK_SLOT_01", do_nothing},
    {"CLOCK_READ_FIELD", do_nothing},
    {"CLOCK_SLOT_03", do_nothing},
    {"CLOCK_READ_RECORD", do_nothing},
    {"CLOCK_SLOT_05", do_nothing},
    {"CLOCK_SLOT_06", do_nothing},
    {"CLOCK_SLOT_07", do_nothing},
    {"CLOCK_SLOT_08", do_nothing},
    {"CLOCK_SLOT_09", do_nothing},
}};

}  // namespace

std::span<const ServiceSlot> clock_slots() { return kClockSlots; }

}  // namespace biosrt
