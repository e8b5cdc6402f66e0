// The entry family: one C entry per call, the table bound to the fuzz run's runtime for the
// call only (or not at all). Arguments come from the call's words in C order: AX, BX, CX, DX,
// SI, DI.
#include <biosrt/biosrt.h>

#include <algorithm>
#include <array>
#include <optional>

#include "buffer_sizes.hpp"
#include "call_memory.hpp"
#include "fuzz_run.hpp"
#include "render/screen_output.hpp"
#include "service/entry_table.hpp"

namespace biosrt::fuzz {
namespace {

// Unbinds on every way out, the ProgramEnd of a stop included.
struct Binding {
    explicit Binding(Runtime& runtime) { bind_entry_table(&runtime); }
    ~Binding() { bind_entry_table(nullptr); }
    // A copy would unbind the table at its own end while the first Binding still stood for a bound
    // one.
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;
};

// What a table function works from. The run and the call are borrowed, but the memory is owned
// here, so each buffer handed to an entry stays allocated until run_entry is left.
struct Entry {
    FuzzRun& run;
    const FuzzCall& call;
    CallMemory memory;
};

// Calls one family's C dispatcher with the call's registers and a buffer sized from them, then
// hands the registers from before and after to check_registers. The family must match the
// dispatcher, since it picks both the size rule and the check.
void dispatch_c(Entry& e, Family family, void (*dispatcher)(::ServiceRegisters*, void*)) {
    const FuzzCall& c = e.call;
    // DS and ES are not part of the input: they get fixed patterns here and are compared with the
    // rest afterwards.
    Registers in{c.ax, c.bx, c.cx, c.dx, c.si, c.di, 0xD5D5, 0xE5E5};
    // The frame count is capped in `in` itself, before the copy for the dispatcher is made, so the
    // check compares against the CX that was really passed.
    if (family == Family::kSystem && in.ah() == 0x02) {
        in.cx = capped_wait_frames(in.cx);
    }
    // Stays 0 for the key family, which then gets an empty block, or null if the call asks for a
    // null buffer.
    std::size_t bytes = 0;
    switch (family) {
        case Family::kDisplay:
            bytes = display_buffer_bytes(in);
            break;
        case Family::kSystem:
            bytes = system_buffer_bytes(in);
            break;
        case Family::kClock:
            bytes = clock_buffer_bytes(in);
            break;
        default:
            break;
    }
    ::ServiceRegisters regs{in.ax, in.bx, in.cx, in.dx, in.si, in.di, in.ds, in.es};
    // The dispatcher changes `regs` in place; `in` keeps the values from before for the check.
    dispatcher(&regs, e.memory.block(bytes));
    const Registers out{regs.ax, regs.bx, regs.cx, regs.dx, regs.si, regs.di, regs.ds, regs.es};
    check_registers(family, in, out, c);
}

// Map sizes are counted from the low byte of a word: a DX of 0102h is a width of 2.
uint8_t low(uint16_t word) {
    return static_cast<uint8_t>(word);
}

// The text for debug_print. The layout is read at the time of the call, because earlier calls of
// the same input may have changed it. An unterminated text is just as long as the cells left on
// its line, so a reader going past the line's end leaves the block; a place off the grid gives 0
// bytes. A terminated text ignores that limit.
const char* debug_text(Entry& e) {
    const FuzzCall& c = e.call;
    const uint16_t layout = get_output_layout(e.run.runtime.screen_output);
    return e.memory.text(c.unterminated_text(), debug_text_cells(layout, c.bx, c.cx), '\0');
}

// A seventh argument, for an entry that has used up the six register words. It is little-endian:
// content 34h 12h gives 1234h, and content under two bytes gives 0.
uint16_t second_word(const FuzzCall& c) {
    return c.content.size() >= 2 ? static_cast<uint16_t>(c.content[0] | (c.content[1] << 8)) : 0;
}

using EntryCall = void (*)(Entry&);

// A wait for a button ends with the frames of a --frames limit, when the queued scan codes
// have not pressed and released one before.
void wait_for_a_button(Entry& e) {
    Runtime& runtime = e.run.runtime;
    const std::optional<uint64_t> limit = runtime.frame_limit;
    // The wait may last 1 to 8 more ticks: with 100 ticks completed and a CX of 000Ah, 10 % 8 + 1
    // = 3, so the limit is 103.
    const uint64_t frames = runtime.ticks_completed + low(e.call.cx) % 8 + 1;
    // A limit the run already has is only ever shortened here, so the wait cannot outlast it.
    runtime.frame_limit = limit ? std::min(*limit, frames) : frames;
    (void)::wait_button_press();
    // The short limit belongs to this wait; left in place, it would cut off the later calls of the
    // input.
    runtime.frame_limit = limit;
}

// The file extras on names of the fuzz run's private folder; DI chooses the name, and an
// unterminated-text call gives none.
const char* file_name(Entry& e) {
    // The pointer stays valid after the return, because path() gives a reference to a string that
    // lives as long as the process.
    return e.call.unterminated_text() ? nullptr : e.run.files.path(e.call.di).c_str();
}

// Every entry; the file extras reach only the private folder.
constexpr auto kEntries = std::to_array<EntryCall>({
    [](Entry& e) { dispatch_c(e, Family::kDisplay, dispatch_display); },
    [](Entry& e) { dispatch_c(e, Family::kKey, dispatch_key); },
    [](Entry& e) { dispatch_c(e, Family::kSystem, dispatch_system); },
    [](Entry& e) { dispatch_c(e, Family::kClock, dispatch_clock); },
    [](Entry& e) { ::disp_set_control(e.call.bx); },
    [](Entry&) { (void)::disp_get_control(); },
    [](Entry& e) {
        ::disp_set_tiles_2bpp(e.call.bx, e.call.cx,
                              e.memory.block(tile_bytes(e.call.bx, e.call.cx, 16)));
    },
    [](Entry& e) {
        ::disp_get_tiles_2bpp(e.call.bx, e.call.cx,
                              e.memory.block(tile_bytes(e.call.bx, e.call.cx, 16)));
    },
    [](Entry& e) {
        ::disp_set_tiles_1bpp(e.call.bx, e.call.cx,
                              e.memory.block(tile_bytes(e.call.bx, e.call.cx, 8)));
    },
    [](Entry& e) {
        // DX is the width and SI the height. The entry gets the whole words, while the buffer is
        // sized from their low bytes.
        const FuzzCall& c = e.call;
        ::disp_set_map_block(c.ax, c.bx, c.cx, c.dx, c.si,
                             e.memory.block(map_block_bytes(low(c.dx), low(c.si))));
    },
    [](Entry& e) {
        const FuzzCall& c = e.call;
        ::disp_get_map_block(c.ax, c.bx, c.cx, c.dx, c.si,
                             e.memory.block(map_block_bytes(low(c.dx), low(c.si))));
    },
    [](Entry& e) { (void)::disp_get_map_cell(e.call.ax, e.call.bx, e.call.cx); },
    [](Entry& e) {
        const FuzzCall& c = e.call;
        ::disp_fill_map_block(c.ax, c.bx, c.cx, c.dx, c.si, c.di);
    },
    [](Entry& e) {
        // All six words are taken, so the last argument comes from the first two content bytes.
        const FuzzCall& c = e.call;
        ::disp_modify_map_block(c.ax, c.bx, c.cx, c.dx, c.si, c.di, second_word(c));
    },
    [](Entry& e) { ::disp_set_1bpp_colours(e.call.bx); },
    [](Entry&) { (void)::disp_get_1bpp_colours(); },
    [](Entry& e) { ::disp_set_sprite_range(e.call.bx, e.call.cx); },
    [](Entry& e) { ::disp_set_sprite_tile(e.call.bx, e.call.cx); },
    [](Entry& e) { (void)::disp_get_sprite_tile(e.call.bx); },
    [](Entry& e) { ::disp_set_sprite_position(e.call.bx, e.call.cx, e.call.dx); },
    [](Entry& e) { (void)::disp_get_sprite_position(e.call.bx); },
    [](Entry& e) { ::disp_set_sprite(e.call.bx, e.call.cx, e.call.dx, e.call.si); },
    [](Entry& e) {
        ::disp_set_sprite_block(e.call.bx, e.call.cx,
                                e.memory.block(sprite_block_bytes(e.call.bx, e.call.cx)));
    },
    [](Entry& e) { ::disp_set_scroll(e.call.ax, e.call.bx, e.call.cx); },
    [](Entry& e) { ::disp_set_layer2_window(e.call.ax, e.call.bx, e.call.cx, e.call.dx); },
    [](Entry& e) { ::disp_set_sprite_window(e.call.ax, e.call.bx, e.call.cx, e.call.dx); },
    [](Entry& e) { ::disp_set_shade_palette(e.call.bx, e.call.cx); },
    [](Entry& e) { (void)::disp_get_shade_palette(e.call.bx); },
    [](Entry& e) { ::disp_set_shade_map(e.call.bx, e.call.cx); },
    [](Entry&) { (void)::disp_get_shade_map(); },
    [](Entry& e) { ::disp_set_orientation(e.call.bx); },
    [](Entry&) { (void)::disp_get_orientation(); },
    [](Entry&) { ::reserved_entry_1(); },
    [](Entry&) { (void)::reserved_entry_2(); },
    [](Entry&) { ::reserved_entry_3(); },
    [](Entry& e) {
        const FuzzCall& c = e.call;
        ::set_line_override(c.ax, c.bx, c.cx, c.dx, c.si, c.di);
    },
    [](Entry&) { (void)::key_read(); },
    [](Entry&) { (void)::sys_read_fixed_word(); },
    [](Entry& e) {
        ::sys_copy_owner_record(e.call.cx, e.memory.block(owner_record_bytes(e.call.cx)));
    },
    [](Entry&) { (void)::sys_read_ticks(); },
    [](Entry& e) { ::sys_wait_frames(capped_wait_frames(e.call.cx)); },
    [](Entry& e) {
        // BX and CX are the column and line, the same two words debug_text sizes the text by;
        // change them in both places or the buffer no longer fits the call.
        const FuzzCall& c = e.call;
        ::debug_print(c.bx, c.cx, debug_text(e), c.dx, c.si);
    },
    [](Entry& e) { ::set_shade_rgb_table(e.memory.block(kShadeRgbTableBytes)); },
    [](Entry& e) { ::set_layout(e.call.ax, e.memory.block(kKeyMapCodes)); },
    [](Entry& e) { ::set_key_map(e.memory.block(kKeyMapCodes)); },
    [](Entry& e) { ::set_runtime_flags(e.call.ax); },
    [](Entry&) { (void)::get_last_scan_code(); },
    [](Entry&) { ::start_runtime(); },
    [](Entry&) { ::stop_runtime(); },
    [](Entry& e) { (void)::clock_read_field(e.call.bx); },
    [](Entry& e) { ::clock_read_record(e.memory.block(kClockRecordBytes)); },
    [](Entry& e) { ::biosrt_start_runtime(e.call.bx, e.call.cx); },
    [](Entry&) { ::biosrt_clear_tiles(); },
    [](Entry&) { (void)::biosrt_get_colour_model(); },
    [](Entry&) { ::biosrt_set_mono_model(); },
    [](Entry&) { (void)::biosrt_console_input(); },
    [](Entry&) {
        // The program segment prefix is 256 bytes; read every one.
        const auto* prefix = static_cast<const uint8_t*>(::biosrt_program_segment_prefix());
        // Volatile, so that the compiler must keep the sum and with it the reads, though nobody
        // uses the result.
        volatile uint8_t sum = 0;
        for (std::size_t i = 0; i < 256; ++i) {
            sum = static_cast<uint8_t>(sum + prefix[i]);
        }
    },
    [](Entry& e) { ::set_colour_mode(e.call.ax); },
    [](Entry&) { (void)::get_colour_mode(); },
    [](Entry& e) { ::set_palette_colour(e.call.bx, e.call.cx, e.call.dx); },
    [](Entry& e) { (void)::get_palette_colour(e.call.bx, e.call.cx); },
    [](Entry& e) {
        // The mode in force now decides the size: in mode 2 or 3, tiles from 510 with a count of 5
        // give 2 tiles of 32 bytes, 64 in all; in other modes the block is empty.
        const uint16_t mode = e.run.runtime.display.colour_mode;
        ::set_tiles_4bpp(e.call.bx, e.call.cx,
                         e.memory.block(tile_bytes_4bpp(mode, e.call.bx, e.call.cx)));
    },
    [](Entry& e) {
        const uint16_t mode = e.run.runtime.display.colour_mode;
        ::get_tiles_4bpp(e.call.bx, e.call.cx,
                         e.memory.block(tile_bytes_4bpp(mode, e.call.bx, e.call.cx)));
    },
    [](Entry& e) { ::save_memory(file_name(e), e.memory.block(e.call.cx), e.call.cx); },
    [](Entry& e) { ::load_memory(file_name(e), e.memory.block(e.call.cx), e.call.cx); },
    [](Entry& e) { (void)::save_screenshot(file_name(e)); },
    wait_for_a_button,
    // The two ways out come last: unbound, they end the process itself.
    [](Entry&) { ::exit_program(); },
    [](Entry& e) { ::fatal_stop(e.memory.stop_text(e.call.unterminated_text())); },
});
// Must equal the number of entries at the table's end that end the program. An entry added after
// them, or a third way out without a change here, would let an unbound call reach one of them.
constexpr std::size_t kWaysOut = 2;

}  // namespace

// Picks the entry by its position in the table, so inserting or moving one changes what saved
// inputs call.
void run_entry(FuzzRun& run, const FuzzCall& call) {
    Entry entry{run, call, CallMemory(call.content, call.null_buffer())};
    // Function numbers from 80h on call an entry while no runtime is bound.
    if (call.function >= 0x80) {
        // Returns before a Binding is made. The smaller modulus leaves out the ways out at the end
        // of the table.
        kEntries[call.function % (kEntries.size() - kWaysOut)](entry);
        return;
    }
    // Declared after `entry`, so it is destroyed first: the table is unbound before the call's
    // buffers are freed.
    const Binding binding(run.runtime);
    kEntries[call.function % kEntries.size()](entry);
}

}  // namespace biosrt::fuzz
