// The slot tables of the four service groups, fixed when the program is built.
#pragma once

#include <span>

#include "runtime/runtime.hpp"
#include "service/dispatch.hpp"

namespace biosrt {

inline constexpr std::size_t kDisplaySlotCount = 35;
inline constexpr std::size_t kKeySlotCount = 6;
inline constexpr std::size_t kSystemSlotCount = 22;
inline constexpr std::size_t kClockSlotCount = 10;

std::span<const ServiceSlot> display_slots();
std::span<const ServiceSlot> key_slots();
std::span<const ServiceSlot> system_slots();
std::span<const ServiceSlot> clock_slots();

// The table of the group the runtime knows by `id`.
std::span<const ServiceSlot> group_slots(ServiceGroupId id);

// The handler of every slot that does nothing.
void do_nothing(Runtime& runtime, ServiceCall& call);

}  // namespace biosrt
