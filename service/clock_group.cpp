// The clock group: one date or time field, or the whole ClockRecord, from the host clock;
// the other slots do nothing.
#include <array>

#include "pc/virtual_pc.hpp"
#include "runtime/runtime.hpp"
#include "service/groups.hpp"

namespace biosrt {
namespace {

void read_field_service(Runtime& runtime, ServiceCall& call) {
    const uint16_t field = call.regs.bx;
    if (field > 6) {
        call.regs.ax = 0;  // an unknown field reads no clock
        return;
    }
    const HostDateTime now = runtime.pc.date_time();
    const std::array<uint16_t, 7> fields = {
        static_cast<uint16_t>(now.year - 2000),
        now.month,
        now.day,
        now.weekday,
        now.hour,
        now.minute,
        now.second,
    };
    call.regs.ax = fields[field];
}

void read_record_service(Runtime& runtime, ServiceCall& call) {
    auto* record = static_cast<uint8_t*>(call.buffers.ds_dx);
    if (record == nullptr) {
        return;
    }
    // One reading for the whole record: around midnight two would pair one day's date with
    // the next day's time.
    const HostDateTime now = runtime.pc.date_time();
    record[0] = static_cast<uint8_t>(now.year - 2000);
    record[1] = now.month;
    record[2] = now.day;
    record[3] = now.weekday;
    record[4] = now.hour;
    record[5] = now.minute;
    record[6] = now.second;
}

constexpr std::array<ServiceSlot, kClockSlotCount> kClockSlots = {{
    {"CLOCK_SLOT_00", do_nothing},
    {"CLOCK_SLOT_01", do_nothing},
    {"CLOCK_READ_FIELD", read_field_service},
    {"CLOCK_SLOT_03", do_nothing},
    {"CLOCK_READ_RECORD", read_record_service},
    {"CLOCK_SLOT_05", do_nothing},
    {"CLOCK_SLOT_06", do_nothing},
    {"CLOCK_SLOT_07", do_nothing},
    {"CLOCK_SLOT_08", do_nothing},
    {"CLOCK_SLOT_09", do_nothing},
}};

}  // namespace

std::span<const ServiceSlot> clock_slots() {
    return kClockSlots;
}

}  // namespace biosrt
