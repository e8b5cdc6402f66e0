// The inputs, buffers and results of every service slot, as the handlers read and write them,
// so a trace or a warning can name them.
#include <algorithm>
#include <string_view>

#include "service/call_watchers.hpp"
#include "service/groups.hpp"

namespace biosrt {
namespace {

// Describes a service call from its saved registers: its labelled inputs and buffer before it
// runs, its answer registers afterwards. The group name and the slot number in AH select a Shape,
// and both service_call_view and service_results work from that same shape, so a slot is described
// in one place. The buffer is passed on as a pointer and a length and is not read here. The order
// of the Reg values matters: the byte registers stand before bx, and reg_name uses the position as
// an index.
enum class Reg { al, bl, bh, cl, ch, dl, dh, bx, cx, dx, si };

// The label is also a lookup key: the trace and the warning rules ask for inputs such as "first"
// or "width" by this text and take a default when it is absent, so a renamed label changes their
// result without an error.
struct Input {
    std::string_view label;
    Reg reg;
};

// The direction is the handler's: read means it takes data from the caller's buffer, written means
// it fills it.
enum class Buffer { none, read, written };
enum class Results { none, ax, ax_dx };

// A default Shape has no inputs, no buffer and no results, and is what a slot without an entry
// gets. Only the first `count` places of `inputs` are filled.
struct Shape {
    std::array<Input, kMaxCallInputs> inputs{};
    std::size_t count = 0;
    Buffer buffer = Buffer::none;
    uint32_t bytes_per_unit = 0;  // of the buffer: a tile's, a cell's, a record's bytes
    Results results = Results::none;
};

// Byte registers come back widened to 32 bits with the upper bits zero, so BH = 0x12 gives 0x12
// and not its place within BX.
uint32_t reg_value(const Registers& r, Reg reg) {
    switch (reg) {
        case Reg::al:
            return r.al();
        case Reg::bl:
            return r.bl();
        case Reg::bh:
            return r.bh();
        case Reg::cl:
            return r.cl();
        case Reg::ch:
            return r.ch();
        case Reg::dl:
            return r.dl();
        case Reg::dh:
            return r.dh();
        case Reg::bx:
            return r.bx;
        case Reg::cx:
            return r.cx;
        case Reg::dx:
            return r.dx;
        case Reg::si:
            return r.si;
    }
    return 0;
}

// kNames has to keep the order of Reg, since the enum value is the index.
constexpr std::string_view reg_name(Reg reg) {
    constexpr std::string_view kNames[] = {"AL", "BL", "BH", "CL", "CH", "DL",
                                           "DH", "BX", "CX", "DX", "SI"};
    return kNames[static_cast<int>(reg)];
}

// Holds only while every byte register is declared before bx in Reg; it decides whether an input
// is shown with two or four hex digits.
constexpr bool is_byte(Reg reg) {
    return reg < Reg::bx;
}

// Copies the inputs in the order given, which is also the order a trace line shows them. There is
// no bounds check, so the list must not exceed kMaxCallInputs.
constexpr Shape shape(std::initializer_list<Input> inputs, Results results = Results::none,
                      Buffer buffer = Buffer::none, uint32_t bytes_per_unit = 0) {
    Shape s;
    for (const Input& input : inputs) {
        s.inputs[s.count++] = input;
    }
    s.results = results;
    s.buffer = buffer;
    s.bytes_per_unit = bytes_per_unit;
    return s;
}

constexpr Input kFirst{"first", Reg::bx};
constexpr Input kCount{"count", Reg::cx};
// The same register as kFirst under another label: the warning rules check "sprite" as a single
// number, but "first" together with "count" as a range.
constexpr Input kSprite{"sprite", Reg::bx};
constexpr Input kLayer{"layer", Reg::al};
constexpr Input kWidth{"width", Reg::cl};
constexpr Input kHeight{"height", Reg::ch};

// The slots' shapes as tables, a line a slot, which clang-format would break in two.
// clang-format off
Shape display_shape(uint8_t slot) {
    switch (slot) {
        case 0x00: return shape({{"control", Reg::bx}});
        case 0x01: return shape({}, Results::ax);
        // The last argument is the bytes for each unit counted in CX: 8 here, so CX = 3 makes a
        // buffer of 24 bytes.
        case 0x02: return shape({kFirst, kCount}, Results::none, Buffer::read, 8);
        case 0x03: return shape({kFirst, kCount}, Results::none, Buffer::read, 16);
        case 0x04: return shape({kFirst, kCount}, Results::none, Buffer::written, 16);
        case 0x05: return shape({{"colours", Reg::bx}});
        case 0x06: return shape({}, Results::ax);
        case 0x07: return shape({kLayer, {"x", Reg::bl}, {"y", Reg::bh}, kWidth, kHeight},
                                Results::none, Buffer::read, 2);
        case 0x08: return shape({kLayer, {"x", Reg::bl}, {"y", Reg::bh}, kWidth, kHeight},
                                Results::ax, Buffer::written, 2);
        case 0x09: {
            Shape s = shape({kLayer, {"x", Reg::bl}, {"y", Reg::bh}, kWidth, kHeight});
            // DX carries the cell value here, so this shape names no DS:DX buffer.
            s.inputs[s.count++] = {"cell", Reg::dx};
            return s;
        }
        case 0x0A: {
            Shape s = shape({kLayer, {"x", Reg::bl}, {"y", Reg::bh}, kWidth, kHeight});
            s.inputs[s.count++] = {"set_bits", Reg::dx};
            // The seventh input, the longest list in these tables; kMaxCallInputs cannot be
            // smaller than this.
            s.inputs[s.count++] = {"keep_mask", Reg::si};
            return s;
        }
        case 0x0B: return shape({kFirst, kCount});
        case 0x0C: return shape({kSprite, {"tile_word", Reg::cx}});
        case 0x0D: return shape({kSprite}, Results::ax);
        case 0x0E: return shape({kSprite, {"x", Reg::dl}, {"y", Reg::dh}});
        case 0x0F: return shape({kSprite}, Results::ax);
        case 0x10: return shape({kSprite, {"tile_word", Reg::cx}, {"x", Reg::dl}, {"y", Reg::dh}});
        case 0x11: return shape({kSprite}, Results::ax_dx);
        case 0x12: return shape({kFirst, kCount}, Results::none, Buffer::read, 4);
        case 0x13: return shape({{"layer", Reg::al}, {"x", Reg::bl}, {"y", Reg::bh}});
        case 0x14: return shape({{"layer", Reg::al}}, Results::ax);
        case 0x15:
        case 0x17: return shape({{"left", Reg::bl}, {"top", Reg::bh}, kWidth, kHeight});
        case 0x16:
        case 0x18:
        case 0x1C: return shape({}, Results::ax_dx);
        case 0x19: return shape({{"palette", Reg::bx}, {"shades", Reg::cx}});
        case 0x1A: return shape({{"palette", Reg::bx}}, Results::ax);
        case 0x1B: return shape({{"low", Reg::bx}, {"high", Reg::cx}});
        case 0x1D: return shape({{"code", Reg::bx}});
        case 0x1E:
        case 0x20: return shape({}, Results::ax);
        default: return {};
    }
}

Shape group_shape(std::string_view group, uint8_t slot) {
    if (group == "display") {
        return display_shape(slot);
    }
    if (group == "key") {
        return slot == 0x00 ? shape({}, Results::ax) : Shape{};
    }
    if (group == "system") {
        switch (slot) {
            case 0x02: return shape({{"frames", Reg::cx}});
            case 0x03: return shape({}, Results::ax_dx);
            case 0x0A: return shape({{"length", Reg::cx}}, Results::ax, Buffer::written, 1);
            case 0x12: return shape({}, Results::ax);
            default: return {};
        }
    }
    if (group == "clock") {
        switch (slot) {
            case 0x02: return shape({{"field", Reg::bx}}, Results::ax);
            // A fixed 7 bytes, whatever the registers hold; buffer_length returns bytes_per_unit
            // unchanged for this group.
            case 0x04: return shape({}, Results::none, Buffer::written, 7);
            default: return {};
        }
    }
    return {};
}
// clang-format on

// How many bytes the slot's buffer takes, from the registers as the handler reads them.
std::size_t buffer_length(std::string_view group, uint8_t slot, const Shape& s,
                          const Registers& in) {
    if (group == "display") {
        switch (slot) {
            case 0x07:
            case 0x08:
                // Width times height cells: CL = 3 and CH = 2 at 2 bytes a cell make 12 bytes. If
                // either is 0 the length is 0.
                return std::size_t{s.bytes_per_unit} * in.cl() * in.ch();
            default:
                return std::size_t{s.bytes_per_unit} * in.cx;
        }
    }
    if (group == "system") {
        // CX limits the length only below 22: CX = 10 gives 10 bytes, CX = 100 gives 22.
        return std::min<std::size_t>(in.cx, 22);  // the owner record
    }
    return s.bytes_per_unit;
}

// What the slot's buffer holds, where its records have fields a trace names.
CallRecords buffer_records(std::string_view group, uint8_t slot) {
    if (group != "display") {
        return CallRecords::bytes;
    }
    switch (slot) {
        case 0x07:
        case 0x08:
            return CallRecords::map_cells;
        case 0x12:
            return CallRecords::sprites;
        default:
            return CallRecords::bytes;
    }
}

// DISP_GET_MAP_BLOCK with CX = 0 answers one cell in AX and has no buffer.
bool single_cell_read(const ServiceGroup& group, const Registers& in) {
    // CX = 0 means width and height are both 0. With only one of them 0 the call still counts as a
    // block read, with a buffer of length 0.
    return std::string_view(group.name) == "display" && in.ah() == 0x08 && in.cx == 0;
}

}  // namespace

CallView service_call_view(const ServiceGroup& group, const Registers& in,
                           const CallerBuffers& buffers, uint64_t tick) {
    const uint8_t slot = in.ah();
    CallView view;
    view.tick = tick;
    view.group = group.name;
    const std::span<const ServiceSlot> slots = group_slots(group.id);
    // A slot number beyond the group's table gets an empty name instead of an index past its end.
    view.name = slot < slots.size() ? slots[slot].name : "";
    const Shape s = group_shape(group.name, slot);
    for (std::size_t i = 0; i < s.count; ++i) {
        const Input& input = s.inputs[i];
        view.inputs[i] = {input.label, reg_name(input.reg), reg_value(in, input.reg),
                          is_byte(input.reg) ? 2 : 4};
    }
    view.input_count = s.count;
    // Tells CallTrace when to write the line: a call with an answer or a filled buffer waits until
    // it returns, the others are written on entry.
    view.returns = s.results != Results::none || s.buffer == Buffer::written;
    if (s.buffer != Buffer::none && !single_cell_read(group, in)) {
        // The label is set even when the pointer is null; that is how the trace can print "=null"
        // and the warnings can tell a missing buffer from a call that takes none.
        const CallBytes bytes{"DS:DX", buffers.ds_dx, buffer_length(group.name, slot, s, in), false,
                              buffer_records(group.name, slot)};
        (s.buffer == Buffer::read ? view.read : view.written) = bytes;
    }
    return view;
}

CallResults service_results(const ServiceGroup& group, const Registers& in, const Registers& out) {
    // The slot is taken from the registers at entry, because a result in AX replaces AH in `out`.
    const Shape s = group_shape(group.name, in.ah());
    CallResults results;
    // A map-block read answers in AX only when it is the single-cell read.
    const bool block_read = std::string_view(group.name) == "display" && in.ah() == 0x08 &&
                            !single_cell_read(group, in);
    // Slot 0x08 has both an AX result and a written buffer in its shape, but one call uses only
    // one of them, so a block read lists no AX.
    if (s.results != Results::none && !block_read) {
        results.words[results.count++] = {"AX", "", out.ax, 4};
    }
    if (s.results == Results::ax_dx) {
        results.words[results.count++] = {"DX", "", out.dx, 4};
    }
    return results;
}

}  // namespace biosrt
