// The C entry table: each entry loads its arguments into registers and calls the group's
// dispatcher, or calls a runtime routine directly.
#include "service/entry_table.hpp"

#include <biosrt/biosrt.h>

#include <cstdlib>

#include "display/colour_services.hpp"
#include "display/line_overrides.hpp"
#include "display/tile_patterns.hpp"
#include "extras/debug_text.hpp"
#include "extras/memory_files.hpp"
#include "extras/screenshot.hpp"
#include "pc/virtual_pc.hpp"
#include "render/screen_output.hpp"
#include "runtime/call_watch.hpp"
#include "runtime/frame_tick.hpp"
#include "runtime/runtime.hpp"
#include "runtime/runtime_control.hpp"
#include "service/dispatch.hpp"

namespace biosrt {
namespace {

// The C entries take no context argument, so they all find their runtime through this one pointer.
// It is not owned here: whoever binds a runtime keeps it alive until it binds another or null.
Runtime* bound_runtime = nullptr;
// May be null even while a runtime is bound; biosrt_program_segment_prefix then hands out
// kEmptyPrefix.
const ProgramSegmentPrefix* bound_prefix = nullptr;
// When set, entries that go through runtime_for throw until the bound runtime has started.
bool start_required = false;
// A prefix with an empty command tail: the length byte at 80h is zero and the tail at 81h is just
// its closing carriage return. A program that parses its command line from here finds no
// arguments.
const ProgramSegmentPrefix kEmptyPrefix = [] {
    ProgramSegmentPrefix prefix{};
    prefix[0x81] = 0x0D;
    return prefix;
}();

// Drops the high byte, so coordinates wrap at 256: 300 becomes 44.
uint8_t low(uint16_t value) {
    return static_cast<uint8_t>(value);
}

Registers with_function(uint8_t function) {
    Registers regs;
    regs.set_ah(function);
    return regs;
}

// The bound runtime, for the entry named `entry`; nullptr while none is bound.
Runtime* runtime_for(const char* entry) {
    // The check applies only to a bound runtime; with none bound, the null return below tells the
    // entry to do nothing or give its default answer. The entry's name goes into the exception to
    // say which call came too early.
    if (bound_runtime != nullptr && start_required && !bound_runtime->started) {
        throw StartMissing{entry};
    }
    return bound_runtime;
}

// Where the memory block files go: the memory block entries work before the runtime start
// too, so they do not ask for one.
FileExtras* file_extras() {
    // Null here, whether from no runtime or from a runtime without file extras, makes the memory
    // block entries fall back to the plain file functions.
    return bound_runtime != nullptr ? bound_runtime->file_extras : nullptr;
}

// Common path of the C entries that go through a service group: the member pointer picks the
// group, the registers are taken by value, and the copy that dispatch has updated is returned for
// the entry to pick its result from.
Registers call(const char* entry, ServiceGroup Runtime::*group, Registers regs,
               const void* ds_dx = nullptr) {
    Runtime* const runtime = runtime_for(entry);
    if (runtime == nullptr) {
        // With no runtime bound the entry gets default registers, not the ones it loaded, so the
        // function number cannot come back as a result.
        return {};
    }
    CallerBuffers buffers;
    // Services that read a buffer and services that fill one share this single pointer, so const
    // has to be cast away. An entry that passes const data must therefore name a service that only
    // reads it. The other two buffers stay null for C callers.
    buffers.ds_dx = const_cast<void*>(ds_dx);
    dispatch(*runtime, runtime->*group, regs, buffers);
    return regs;
}

Registers display(const char* entry, Registers regs, const void* ds_dx = nullptr) {
    return call(entry, &Runtime::display_group, regs, ds_dx);
}

// AL layer, BL x, BH y, CL width, CH height, as every map-block entry loads them.
Registers map_block_registers(uint8_t function, uint16_t layer, uint16_t x, uint16_t y,
                              uint16_t width, uint16_t height) {
    Registers regs = with_function(function);
    // Each value is cut to a byte before packing. Layer 1, x 3, y 5, width 20 and height 2 give AL
    // = 01h, BX = 0503h and CX = 0214h, which the display handlers unpack in the same order.
    regs.set_al(low(layer));
    regs.bx = make_word(low(x), low(y));
    regs.cx = make_word(low(width), low(height));
    return regs;
}

// BL left, BH top, CL width, CH height, as both window entries load them.
Registers window_registers(uint8_t function, uint16_t left, uint16_t top, uint16_t width,
                           uint16_t height) {
    Registers regs = with_function(function);
    // This must stay in step with set_window_from in the display group, which unpacks the same
    // four bytes.
    regs.bx = make_word(low(left), low(top));
    regs.cx = make_word(low(width), low(height));
    return regs;
}

// CX defaults to zero for services that take a single word.
Registers with_bx_cx(uint8_t function, uint16_t bx, uint16_t cx = 0) {
    Registers regs = with_function(function);
    regs.bx = bx;
    regs.cx = cx;
    return regs;
}

void dispatch_from_c(const char* entry, ServiceGroup Runtime::*group, ::ServiceRegisters* c_regs,
                     void* buffer) {
    // The null test comes first, so a call without registers returns quietly even before a
    // required start. Testing for the runtime here, although call does it again, keeps the
    // caller's registers intact when none is bound; otherwise the defaults from call would
    // overwrite them.
    if (c_regs == nullptr || runtime_for(entry) == nullptr) {
        return;
    }
    *c_regs = registers_to_c(call(entry, group, registers_from_c(*c_regs), buffer));
}

// One direct routine as the call watch sees it: given to it on the way in, and with its result
// on the way out. Without a watch it is one pointer test.
class WatchedRoutine {
  public:
    // `answers`: the routine returns a word, given to answer().
    WatchedRoutine(std::string_view name, std::initializer_list<CallInput> inputs,
                   CallBytes read = {}, CallBytes written = {}, bool answers = false)
        : watch_(bound_runtime != nullptr ? bound_runtime->watch.get() : nullptr) {
        // Without a watch call_ keeps its defaults, and done and answer test the same pointer, so
        // they never report it.
        if (watch_ == nullptr) {
            return;
        }
        call_.tick = bound_runtime->ticks_completed;
        call_.group = "routine";
        call_.name = name;
        for (const CallInput& input : inputs) {
            // The list must fit the fixed array in CallView. The longest one here, from
            // set_line_override, has six inputs.
            call_.inputs[call_.input_count++] = input;
        }
        call_.read = read;
        call_.written = written;
        // A filled buffer is recognised by its label and not by its pointer, so a call with a null
        // buffer still counts as one that returns something.
        call_.returns = answers || !written.label.empty();
        // This happens in the constructor, so the watch sees the call before the routine does its
        // work. An entry must therefore build this object ahead of the real call.
        if (!watch_->called(call_)) {
            warning_stop(*bound_runtime);
        }
    }
    WatchedRoutine(const WatchedRoutine&) = delete;
    WatchedRoutine& operator=(const WatchedRoutine&) = delete;

    // A routine that fills a buffer is done.
    void done() {
        if (watch_ != nullptr) {
            // The results are empty because the output is in the buffer that call_ already
            // describes. It has to be called after the buffer is filled, or the watch would look
            // at old contents.
            watch_->returned(call_, {});
        }
    }

    // A routine that returns a word gives it back through here.
    uint16_t answer(uint16_t result) {
        if (watch_ != nullptr) {
            CallResults results;
            // The register name is empty because a direct routine's result has no register. The
            // value passes through unchanged, so an entry can wrap its return expression in this
            // call.
            results.words[results.count++] = {"result", "", result, 4};
            watch_->returned(call_, results);
        }
        return result;
    }

  private:
    // Borrowed from the bound runtime for the length of one entry call.
    CallWatch* watch_;
    CallView call_;
};

CallInput arg(std::string_view label, uint32_t value, int digits = 4) {
    // The empty register name marks an argument of a direct routine. Pass 2 digits for an argument
    // of which the routine uses just the low byte.
    return {label, "", value, digits};
}

CallBytes text_arg(std::string_view label, const void* data) {
    // The length stays 0 because a text is measured by its terminator.
    return {label, data, 0, true};
}

}  // namespace

bool entry_table_bound() {
    return bound_runtime != nullptr;
}

void bind_entry_table(Runtime* runtime, const ProgramSegmentPrefix* prefix, bool start_required) {
    // Both pointers are kept, not copied, so what they point to must outlive the binding. A null
    // runtime unbinds the table.
    bound_runtime = runtime;
    bound_prefix = prefix;
    // The parameter hides the variable of the same name, so the namespace must be spelled out;
    // without it the parameter would be assigned to itself. With a null runtime the requirement is
    // switched off.
    biosrt::start_required = runtime != nullptr && start_required;
}

}  // namespace biosrt

using biosrt::arg;
using biosrt::bound_runtime;
using biosrt::display;
using biosrt::low;
using biosrt::text_arg;
using biosrt::WatchedRoutine;
using biosrt::with_bx_cx;
using biosrt::with_function;

extern "C" {

void dispatch_display(ServiceRegisters* regs, void* buffer) {
    // The four dispatch entries take the function number from the caller's own AH, so they reach
    // any slot of the group, including those without a named entry. The entry's name is passed
    // along for StartMissing.
    biosrt::dispatch_from_c(__func__, &biosrt::Runtime::display_group, regs, buffer);
}
void dispatch_key(ServiceRegisters* regs, void* buffer) {
    biosrt::dispatch_from_c(__func__, &biosrt::Runtime::key_group, regs, buffer);
}
void dispatch_system(ServiceRegisters* regs, void* buffer) {
    biosrt::dispatch_from_c(__func__, &biosrt::Runtime::system_group, regs, buffer);
}
void dispatch_clock(ServiceRegisters* regs, void* buffer) {
    biosrt::dispatch_from_c(__func__, &biosrt::Runtime::clock_group, regs, buffer);
}

void disp_set_control(uint16_t control) {
    // Named entries follow one pattern: load the function number and inputs, dispatch, then take
    // the result from AX where there is one.
    display(__func__, with_bx_cx(DISP_SET_CONTROL, control));
}
uint16_t disp_get_control(void) {
    return display(__func__, with_function(DISP_GET_CONTROL)).ax;
}

void disp_set_tiles_2bpp(uint16_t first, uint16_t count, const void* data) {
    display(__func__, with_bx_cx(DISP_SET_TILES_2BPP, first, count), data);
}
void disp_get_tiles_2bpp(uint16_t first, uint16_t count, void* buffer) {
    display(__func__, with_bx_cx(DISP_GET_TILES_2BPP, first, count), buffer);
}
void disp_set_tiles_1bpp(uint16_t first, uint16_t count, const void* data) {
    display(__func__, with_bx_cx(DISP_SET_TILES_1BPP, first, count), data);
}

void disp_set_map_block(uint16_t layer, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                        const void* cells) {
    // The cells travel as DS:DX, which is where the handler looks for them.
    display(__func__, biosrt::map_block_registers(DISP_SET_MAP_BLOCK, layer, x, y, width, height),
            cells);
}
void disp_get_map_block(uint16_t layer, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                        void* buffer) {
    display(__func__, biosrt::map_block_registers(DISP_GET_MAP_BLOCK, layer, x, y, width, height),
            buffer);
}
uint16_t disp_get_map_cell(uint16_t layer, uint16_t x, uint16_t y) {
    // Width and height of 0 make CX zero, which the handler takes as a request for one cell,
    // returned in AX. No buffer is needed.
    return display(__func__, biosrt::map_block_registers(DISP_GET_MAP_BLOCK, layer, x, y, 0, 0)).ax;
}
void disp_fill_map_block(uint16_t layer, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                         uint16_t cell) {
    biosrt::Registers regs =
        biosrt::map_block_registers(DISP_FILL_MAP_BLOCK, layer, x, y, width, height);
    // The fill value goes in DX because BX and CX are taken by the position and the size.
    regs.dx = cell;
    display(__func__, regs);
}
void disp_modify_map_block(uint16_t layer, uint16_t x, uint16_t y, uint16_t width, uint16_t height,
                           uint16_t set_bits, uint16_t keep_mask) {
    biosrt::Registers regs =
        biosrt::map_block_registers(DISP_MODIFY_MAP_BLOCK, layer, x, y, width, height);
    // The bits to set go in DX and the mask to keep in SI, matching the argument order of
    // modify_map_block in the handler.
    regs.dx = set_bits;
    regs.si = keep_mask;
    display(__func__, regs);
}

void disp_set_1bpp_colours(uint16_t colours) {
    display(__func__, with_bx_cx(DISP_SET_1BPP_COLOURS, colours));
}
uint16_t disp_get_1bpp_colours(void) {
    return display(__func__, with_function(DISP_GET_1BPP_COLOURS)).ax;
}

void disp_set_sprite_range(uint16_t first, uint16_t count) {
    display(__func__, with_bx_cx(DISP_SET_SPRITE_RANGE, first, count));
}
void disp_set_sprite_tile(uint16_t sprite, uint16_t tile_word) {
    display(__func__, with_bx_cx(DISP_SET_SPRITE_TILE, sprite, tile_word));
}
uint16_t disp_get_sprite_tile(uint16_t sprite) {
    return display(__func__, with_bx_cx(DISP_GET_SPRITE_TILE, sprite)).ax;
}
void disp_set_sprite_position(uint16_t sprite, uint16_t x, uint16_t y) {
    biosrt::Registers regs = with_bx_cx(DISP_SET_SPRITE_POSITION, sprite);
    // The sprite number needs the whole of BX, so the position goes in DX with x in the low byte.
    // Each coordinate keeps its low byte: x 300 and y 32 give 202Ch.
    regs.dx = biosrt::make_word(low(x), low(y));
    display(__func__, regs);
}
uint16_t disp_get_sprite_position(uint16_t sprite) {
    return display(__func__, with_bx_cx(DISP_GET_SPRITE_POSITION, sprite)).ax;
}
void disp_set_sprite(uint16_t sprite, uint16_t tile_word, uint16_t x, uint16_t y) {
    // The tile word goes in CX here, the position in DX, so one call sets both.
    biosrt::Registers regs = with_bx_cx(DISP_SET_SPRITE, sprite, tile_word);
    regs.dx = biosrt::make_word(low(x), low(y));
    display(__func__, regs);
}
void disp_set_sprite_block(uint16_t first, uint16_t count, const void* records) {
    display(__func__, with_bx_cx(DISP_SET_SPRITE_BLOCK, first, count), records);
}

void disp_set_scroll(uint16_t layer, uint16_t x, uint16_t y) {
    // The position fills BX with x in the low byte. The layer is set afterwards in AL, beside the
    // function number already in AH.
    biosrt::Registers regs = with_bx_cx(DISP_SET_SCROLL, biosrt::make_word(low(x), low(y)));
    regs.set_al(low(layer));
    display(__func__, regs);
}
void disp_set_layer2_window(uint16_t left, uint16_t top, uint16_t width, uint16_t height) {
    display(__func__, biosrt::window_registers(DISP_SET_LAYER2_WINDOW, left, top, width, height));
}
void disp_set_sprite_window(uint16_t left, uint16_t top, uint16_t width, uint16_t height) {
    display(__func__, biosrt::window_registers(DISP_SET_SPRITE_WINDOW, left, top, width, height));
}

void disp_set_shade_palette(uint16_t palette, uint16_t shades) {
    display(__func__, with_bx_cx(DISP_SET_SHADE_PALETTE, palette, shades));
}
uint16_t disp_get_shade_palette(uint16_t palette) {
    return display(__func__, with_bx_cx(DISP_GET_SHADE_PALETTE, palette)).ax;
}
void disp_set_shade_map(uint16_t low_word, uint16_t high_word) {
    // The low word goes in BX and the high word in CX; the getter below receives them in AX and
    // DX.
    display(__func__, with_bx_cx(DISP_SET_SHADE_MAP, low_word, high_word));
}
uint32_t disp_get_shade_map(void) {
    const biosrt::Registers regs = display(__func__, with_function(DISP_GET_SHADE_MAP));
    // AX = 5678h and DX = 1234h join to 12345678h. The high word is widened to unsigned before the
    // shift, because a 16-bit value would be promoted to a signed int and could reach its sign
    // bit.
    return static_cast<uint32_t>(regs.ax) | (static_cast<uint32_t>(regs.dx) << 16);
}

void disp_set_orientation(uint16_t code) {
    display(__func__, with_bx_cx(DISP_SET_ORIENTATION, code));
}
uint16_t disp_get_orientation(void) {
    return display(__func__, with_function(DISP_GET_ORIENTATION)).ax;
}

// The reserved entries do not ask for the runtime, so they can be called at any time, even before
// a required start.
void reserved_entry_1(void) {}
uint16_t reserved_entry_2(void) {
    return 0;
}
void reserved_entry_3(void) {}

void set_line_override(uint16_t active, uint16_t line, uint16_t layer1_x, uint16_t layer1_y,
                       uint16_t layer2_x, uint16_t layer2_y) {
    // Asking for the runtime first means a call made before a required start throws without being
    // reported to the watch. Most direct routines below keep this order.
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    const WatchedRoutine watched(
        "set_line_override",
        {arg("active", active, 2), arg("line", line, 2), arg("layer1_x", layer1_x),
         arg("layer1_y", layer1_y), arg("layer2_x", layer2_x), arg("layer2_y", layer2_y)});
    if (runtime != nullptr) {
        // Only the low bytes of active and line count, so an active value of 0100h arrives as 0.
        // The four layer offsets go on as full words.
        biosrt::set_line_override(runtime->display, low(active), low(line), layer1_x, layer1_y,
                                  layer2_x, layer2_y);
    }
}

uint16_t key_read(void) {
    return biosrt::call(__func__, &biosrt::Runtime::key_group, with_function(KEY_READ)).ax;
}

uint16_t wait_button_press(void) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    // The loops below need a runtime to tick, so without one the answer is 0, a value they never
    // return themselves.
    if (runtime == nullptr) {
        return 0;
    }
    WatchedRoutine watched("wait_button_press", {}, {}, {}, true);
    // The quit bit is masked out of every reading, so it can neither end the wait nor hold it up,
    // and it is not part of the answer. The cast is needed because ~ works on an int.
    constexpr auto kWithoutQuit = static_cast<uint16_t>(~BUTTON_QUIT);
    uint16_t buttons = 0;
    // Waits until all buttons are up, so one still held from before the call is not taken for a
    // new press. A frame passes before each reading.
    do {
        biosrt::tick_frame(*runtime);
        buttons = key_read() & kWithoutQuit;
    } while (buttons != 0);
    // Then waits for the first frame with a button down, so at least two frames pass in every
    // call. The key_read calls go through the dispatcher, so a watch sees each of them inside this
    // routine.
    do {
        biosrt::tick_frame(*runtime);
        buttons = key_read() & kWithoutQuit;
    } while (buttons == 0);
    return watched.answer(buttons);
}

uint16_t sys_read_fixed_word(void) {
    return biosrt::call(__func__, &biosrt::Runtime::system_group,
                        with_function(SYS_READ_FIXED_WORD))
        .ax;
}
uint16_t sys_copy_owner_record(uint16_t length, void* buffer) {
    // The length goes in CX and the buffer in DS:DX; BX is set to zero.
    return biosrt::call(__func__, &biosrt::Runtime::system_group,
                        with_bx_cx(SYS_COPY_OWNER_RECORD, 0, length), buffer)
        .ax;
}
uint32_t sys_read_ticks(void) {
    const biosrt::Registers regs =
        biosrt::call(__func__, &biosrt::Runtime::system_group, with_function(SYS_READ_TICKS));
    // Joined like the shade map: AX is the low half and DX the high half.
    return static_cast<uint32_t>(regs.ax) | (static_cast<uint32_t>(regs.dx) << 16);
}
void sys_wait_frames(uint16_t frames) {
    // The frame count goes in CX, so BX is passed as zero.
    biosrt::call(__func__, &biosrt::Runtime::system_group, with_bx_cx(SYS_WAIT_FRAMES, 0, frames));
}

void exit_program(void) {
    // Built before the exit so that the watch still sees the call. The start is not checked: a
    // program may leave before it has started the runtime.
    const WatchedRoutine watched("exit_program", {});
    if (bound_runtime == nullptr) {
        std::exit(0);  // no runtime to stop: just end the process
    }
    biosrt::exit_path(*bound_runtime);
}

void fatal_stop(const char* text) {
    const WatchedRoutine watched("fatal_stop", {}, text_arg("text", text));
    // The text is not shown in this case; the process just ends with status 0.
    if (bound_runtime == nullptr) {
        std::exit(0);  // no runtime to stop: just end the process
    }
    biosrt::fatal_stop(*bound_runtime, text);
}

void debug_print(uint16_t column, uint16_t row, const char* text, uint16_t foreground,
                 uint16_t background) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    const WatchedRoutine watched(
        "debug_print",
        {arg("column", column), arg("row", row), arg("foreground", foreground, 2),
         arg("background", background, 2)},
        text_arg("text", text));
    if (runtime != nullptr) {
        // The current output layout is passed along with the position, and the colours are cut to
        // their low bytes.
        biosrt::debug_print(runtime->pc.screen, biosrt::get_output_layout(runtime->screen_output),
                            column, row, text, low(foreground), low(background));
    }
}

uint16_t save_memory(const char* file_name, const void* block, uint16_t length) {
    // The watch is given the file name and the length but not the block itself.
    WatchedRoutine watched("save_memory", {arg("length", length)}, text_arg("file_name", file_name),
                           {}, true);
    biosrt::FileExtras* const files = biosrt::file_extras();
    // Both branches take the same arguments and return the same kind of word, so the caller cannot
    // tell which one served it. Without a runtime the plain function does the work.
    return watched.answer(files != nullptr ? files->save_memory(file_name, block, length)
                                           : biosrt::save_memory(file_name, block, length));
}
uint16_t load_memory(const char* file_name, void* block, uint16_t length) {
    WatchedRoutine watched("load_memory", {arg("length", length)}, text_arg("file_name", file_name),
                           {}, true);
    // The same choice as in save_memory, so that a block is looked for where it was saved.
    biosrt::FileExtras* const files = biosrt::file_extras();
    return watched.answer(files != nullptr ? files->load_memory(file_name, block, length)
                                           : biosrt::load_memory(file_name, block, length));
}
uint16_t save_screenshot(const char* file_name) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    if (runtime == nullptr) {
        // There is no display or frame buffer to save without a runtime, so this entry cannot fall
        // back as the memory block entries do.
        return 0xFFFF;
    }
    WatchedRoutine watched("save_screenshot", {}, text_arg("file_name", file_name), {}, true);
    return watched.answer(
        runtime->file_extras != nullptr
            ? runtime->file_extras->save_screenshot(file_name, runtime->display,
                                                    runtime->frame_buffer)
            : biosrt::write_screenshot(file_name, runtime->display, runtime->frame_buffer));
}

void set_shade_rgb_table(const void* table) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    // The watch is told that the table is 64 bytes long.
    const WatchedRoutine watched("set_shade_rgb_table", {}, {"table", table, 64});
    if (runtime != nullptr) {
        biosrt::set_shade_rgb_table(runtime->display, table);
    }
}

void set_layout(uint16_t layout, const void* key_map) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    // A null key map is described with length 0, so the watch is not told of bytes that do not
    // exist; any other map counts as 11 bytes.
    const WatchedRoutine watched("set_layout", {arg("layout", layout)},
                                 {"key_map", key_map, key_map == nullptr ? 0u : 11u});
    if (runtime != nullptr) {
        biosrt::set_output_layout(runtime->screen_output, runtime->keyboard, runtime->pc.screen,
                                  layout, static_cast<const uint8_t*>(key_map));
    }
}

void set_key_map(const void* key_map) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    // The length is the same 11 bytes that set_layout gives for its key map.
    const WatchedRoutine watched("set_key_map", {}, {"key_map", key_map, 11});
    if (runtime != nullptr) {
        runtime->keyboard.set_key_map(static_cast<const uint8_t*>(key_map));
    }
}

void set_runtime_flags(uint16_t flags) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    const WatchedRoutine watched("set_runtime_flags", {arg("flags", flags, 2)});
    if (runtime != nullptr) {
        // The flags are one byte: 0102h is stored as 02h.
        runtime->keyboard.runtime_flags.store(low(flags));
    }
}

uint16_t get_last_scan_code(void) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    WatchedRoutine watched("get_last_scan_code", {}, {}, {}, true);
    // The answer is 0 when no runtime is bound.
    return watched.answer(runtime == nullptr ? 0 : runtime->keyboard.get_last_scan_code());
}

void start_runtime(void) {
    // The call is reported inside biosrt_start_runtime, so making a WatchedRoutine here as well
    // would show it twice.
    biosrt_start_runtime(0, 0);
}

void stop_runtime(void) {
    // Stopping counts as a call that needs a started runtime, so where a start is required it
    // throws if none was made.
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    const WatchedRoutine watched("stop_runtime", {});
    if (runtime != nullptr) {
        biosrt::stop_runtime(*runtime);
    }
}

uint16_t clock_read_field(uint16_t field) {
    // The handler answers 0 for a field above 6.
    return biosrt::call(__func__, &biosrt::Runtime::clock_group,
                        with_bx_cx(CLOCK_READ_FIELD, field))
        .ax;
}
void clock_read_record(void* record) {
    // The record must have room for seven bytes, which the handler writes one by one. With a null
    // pointer it returns without reading the clock.
    biosrt::call(__func__, &biosrt::Runtime::clock_group, with_function(CLOCK_READ_RECORD), record);
}

const void* biosrt_program_segment_prefix(void) {
    // The result is never null, so a program can read its prefix even with nothing bound.
    return biosrt::bound_prefix != nullptr ? biosrt::bound_prefix->data()
                                           : biosrt::kEmptyPrefix.data();
}

void biosrt_start_runtime(uint16_t first_word, uint16_t second_word) {
    const WatchedRoutine watched("start_runtime",
                                 {arg("first_word", first_word), arg("second_word", second_word)});
    // The pointer is tested directly instead of through runtime_for, which would throw
    // StartMissing for the very call that makes the start.
    if (bound_runtime != nullptr) {
        biosrt::start_runtime(*bound_runtime, {first_word, second_word});
    }
}

void biosrt_clear_tiles(void) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    const WatchedRoutine watched("biosrt_clear_tiles", {});
    if (runtime != nullptr) {
        // Goes straight to the display state, since no slot of the display group clears the tiles.
        runtime->display.clear_tiles();
    }
}
uint16_t biosrt_get_colour_model(void) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    // This query is not reported to the watch, unlike get_colour_mode below.
    return runtime == nullptr ? 0 : runtime->display.get_colour_model();
}
void biosrt_set_mono_model(void) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    const WatchedRoutine watched("biosrt_set_mono_model", {});
    if (runtime != nullptr) {
        runtime->display.set_mono_model();
    }
}
int biosrt_console_input(void) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    if (runtime == nullptr) {
        return -1;
    }
    const auto character = runtime->pc.console_input();
    // The test is for presence, not value, so a character with code 0 is returned as 0 and stays
    // distinct from -1 for none.
    return character ? *character : -1;
}

void set_colour_mode(uint16_t mode) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    const WatchedRoutine watched("set_colour_mode", {arg("mode", mode)});
    if (runtime != nullptr) {
        biosrt::set_colour_mode(runtime->display, mode);
    }
}
uint16_t get_colour_mode(void) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    WatchedRoutine watched("get_colour_mode", {}, {}, {}, true);
    // Without a runtime the answer is 0, which is also a valid colour mode, so it does not tell a
    // caller that nothing is bound.
    return watched.answer(runtime == nullptr ? 0 : biosrt::get_colour_mode(runtime->display));
}
void set_palette_colour(uint16_t palette, uint16_t colour, uint16_t rgb12) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    const WatchedRoutine watched(
        "set_palette_colour",
        {arg("palette", palette), arg("colour", colour), arg("rgb12", rgb12)});
    if (runtime != nullptr) {
        // All three arguments go on as full words, with no cut to a byte as in the register-based
        // entries.
        biosrt::set_palette_colour(runtime->display, palette, colour, rgb12);
    }
}
uint16_t get_palette_colour(uint16_t palette, uint16_t colour) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    WatchedRoutine watched("get_palette_colour", {arg("palette", palette), arg("colour", colour)},
                           {}, {}, true);
    return watched.answer(
        runtime == nullptr ? 0 : biosrt::get_palette_colour(runtime->display, palette, colour));
}
void set_tiles_4bpp(uint16_t first, uint16_t count, const void* data) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    // A tile takes 32 bytes, so a count of 2 is described as 64. The unsigned product cannot
    // overflow: the largest count, 65535, gives 2097120.
    const WatchedRoutine watched("set_tiles_4bpp", {arg("first", first), arg("count", count)},
                                 {"data", data, 32u * count});
    if (runtime != nullptr) {
        biosrt::set_tiles_4bpp(runtime->display, first, count, data);
    }
}
void get_tiles_4bpp(uint16_t first, uint16_t count, void* buffer) {
    biosrt::Runtime* const runtime = biosrt::runtime_for(__func__);
    WatchedRoutine watched("get_tiles_4bpp", {arg("first", first), arg("count", count)}, {},
                           {"buffer", buffer, 32u * count});
    if (runtime != nullptr) {
        biosrt::get_tiles_4bpp(runtime->display, first, count, buffer);
    }
    // Comes after the copy so that the watch sees the filled buffer.
    watched.done();
}

}  // extern "C"
