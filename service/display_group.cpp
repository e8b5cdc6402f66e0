// The display group's slot table and its handlers, which turn registers and buffers into calls
// of the display services.
#include <array>

#include "display/colour_services.hpp"
#include "display/map_services.hpp"
#include "display/scroll_services.hpp"
#include "display/shade_services.hpp"
#include "display/sprite_services.hpp"
#include "display/tile_patterns.hpp"
#include "display/window_services.hpp"
#include "render/screen_output.hpp"
#include "runtime/runtime.hpp"
#include "service/groups.hpp"

namespace biosrt {
namespace {

// AL layer, BL x, BH y, CL width, CH height.
MapBlock map_block(const Registers& regs) {
    // The layer comes from AL alone because AH still holds the function number. BX = 0503h and CX
    // = 0214h give x 3, y 5, width 20 and height 2.
    return {regs.al(), regs.bl(), regs.bh(), regs.cl(), regs.ch()};
}

void set_control(Runtime& runtime, ServiceCall& call) {
    // AX is not touched here, so the caller gets it back with the function number still in AH.
    runtime.display.control = call.regs.bx;
}

void get_control(Runtime& runtime, ServiceCall& call) {
    // The result takes the whole of AX and so replaces the function number in AH.
    call.regs.ax = runtime.display.control;
}

void set_tiles_1bpp_service(Runtime& runtime, ServiceCall& call) {
    // BX is the first tile and CX the number of tiles. The buffer pointer is handed on as it came,
    // null included.
    set_tiles_1bpp(runtime.display, call.regs.bx, call.regs.cx, call.buffers.ds_dx);
}

void set_tiles_2bpp_service(Runtime& runtime, ServiceCall& call) {
    set_tiles_2bpp(runtime.display, call.regs.bx, call.regs.cx, call.buffers.ds_dx);
}

void get_tiles_2bpp_service(Runtime& runtime, ServiceCall& call) {
    get_tiles_2bpp(runtime.display, call.regs.bx, call.regs.cx, call.buffers.ds_dx);
}

void set_1bpp_colours_service(Runtime& runtime, ServiceCall& call) {
    set_1bpp_colours(runtime.display, call.regs.bx);
}

void get_1bpp_colours_service(Runtime& runtime, ServiceCall& call) {
    call.regs.ax = get_1bpp_colours(runtime.display);
}

void set_map_block_service(Runtime& runtime, ServiceCall& call) {
    set_map_block(runtime.display, map_block(call.regs), call.buffers.ds_dx);
}

// CX = 0 asks for the one cell (x, y) in AX instead of a block.
void get_map_block_service(Runtime& runtime, ServiceCall& call) {
    const Registers& regs = call.regs;
    // Both bytes of CX must be zero for the one-cell form. CX = 0100h, width 0 and height 1, still
    // goes on to the block form below.
    if (regs.cx == 0) {
        // regs refers to the same block that takes the result: AL is read as the layer first, then
        // AX is replaced by the cell. The caller's buffer is not used in this form.
        call.regs.ax = get_map_cell(runtime.display, regs.al(), regs.bl(), regs.bh());
        return;
    }
    get_map_block(runtime.display, map_block(regs), call.buffers.ds_dx);
}

void fill_map_block_service(Runtime& runtime, ServiceCall& call) {
    // DX is the cell word written over the block, which leaves CX free for the size.
    fill_map_block(runtime.display, map_block(call.regs), call.regs.dx);
}

void modify_map_block_service(Runtime& runtime, ServiceCall& call) {
    // DX carries the bits to set and SI the mask of bits to keep. Both are plain words of the same
    // type, so swapping them would still compile.
    modify_map_block(runtime.display, map_block(call.regs), call.regs.dx, call.regs.si);
}

void set_sprite_range_service(Runtime& runtime, ServiceCall& call) {
    set_sprite_range(runtime.display, call.regs.bx, call.regs.cx);
}

void set_sprite_tile_service(Runtime& runtime, ServiceCall& call) {
    set_sprite_tile(runtime.display, call.regs.bx, call.regs.cx);
}

void get_sprite_tile_service(Runtime& runtime, ServiceCall& call) {
    call.regs.ax = get_sprite_tile(runtime.display, call.regs.bx);
}

void set_sprite_position_service(Runtime& runtime, ServiceCall& call) {
    // DX packs the position with x in DL and y in DH: x 16 and y 32 travel as 2010h.
    set_sprite_position(runtime.display, call.regs.bx, call.regs.dx);
}

void get_sprite_position_service(Runtime& runtime, ServiceCall& call) {
    call.regs.ax = get_sprite_position(runtime.display, call.regs.bx);
}

void set_sprite_service(Runtime& runtime, ServiceCall& call) {
    // The pair of calls matches the separate tile and position slots, so a change to either setter
    // reaches this slot too.
    set_sprite_tile(runtime.display, call.regs.bx, call.regs.cx);
    set_sprite_position(runtime.display, call.regs.bx, call.regs.dx);
}

void get_sprite_service(Runtime& runtime, ServiceCall& call) {
    const uint16_t sprite = call.regs.bx;
    // The tile word comes back in AX although DISP_SET_SPRITE takes it in CX. The position uses DX
    // in both directions, so a caller that writes back what it read must move AX to CX first.
    call.regs.ax = get_sprite_tile(runtime.display, sprite);
    call.regs.dx = get_sprite_position(runtime.display, sprite);
}

void set_sprite_block_service(Runtime& runtime, ServiceCall& call) {
    set_sprite_block(runtime.display, call.regs.bx, call.regs.cx, call.buffers.ds_dx);
}

void set_scroll_service(Runtime& runtime, ServiceCall& call) {
    // The layer is in AL, with x in BL and y in BH, the same places as in the map block calls.
    set_scroll(runtime.display, call.regs.al(), call.regs.bl(), call.regs.bh());
}

void get_scroll_service(Runtime& runtime, ServiceCall& call) {
    call.regs.ax = get_scroll(runtime.display, call.regs.al());
}

void set_window_from(ScreenWindow& window, const Registers& regs) {
    // Both window setters load their registers alike, so they share this helper and differ only in
    // the ScreenWindow they pass.
    set_window(window, regs.bl(), regs.bh(), regs.cl(), regs.ch());
}

void get_window_into(const ScreenWindow& window, Registers& regs) {
    // The start and the size come back in AX and DX, while the setter reads them from BX and CX.
    // To restore a saved window, the caller moves AX to BX and DX to CX.
    regs.ax = window_start(window);
    regs.dx = window_size(window);
}

void set_layer2_window_service(Runtime& runtime, ServiceCall& call) {
    set_window_from(runtime.display.layer2_window, call.regs);
}

void get_layer2_window_service(Runtime& runtime, ServiceCall& call) {
    get_window_into(runtime.display.layer2_window, call.regs);
}

void set_sprite_window_service(Runtime& runtime, ServiceCall& call) {
    set_window_from(runtime.display.sprite_window, call.regs);
}

void get_sprite_window_service(Runtime& runtime, ServiceCall& call) {
    get_window_into(runtime.display.sprite_window, call.regs);
}

void set_shade_palette_service(Runtime& runtime, ServiceCall& call) {
    set_shade_palette(runtime.display, call.regs.bx, call.regs.cx);
}

void get_shade_palette_service(Runtime& runtime, ServiceCall& call) {
    call.regs.ax = get_shade_palette(runtime.display, call.regs.bx);
}

void set_shade_map_service(Runtime& runtime, ServiceCall& call) {
    // BX holds the low word of the map and CX the high word. The matching getter returns the low
    // word in AX and the high word in DX.
    set_shade_map(runtime.display, call.regs.bx, call.regs.cx);
}

void get_shade_map_service(Runtime& runtime, ServiceCall& call) {
    call.regs.ax = get_shade_map_low(runtime.display);
    call.regs.dx = get_shade_map_high(runtime.display);
}

// BX AND 6 = 4 asks for the upright layout; anything else turns the picture.
void disp_set_orientation_service(Runtime& runtime, ServiceCall& call) {
    // The mask looks at bits 1 and 2 alone, and layout 0 needs bit 2 set with bit 1 clear. So 4
    // and 0Ch give layout 0, while 0, 2 and 6 give layout 1.
    const uint16_t layout = (call.regs.bx & 6) == 4 ? 0 : 1;
    // The registers carry no key map for this service, so null is passed in its place. The direct
    // routine set_layout is the way to give one along with the layout.
    set_output_layout(runtime.screen_output, runtime.keyboard, runtime.pc.screen, layout, nullptr);
}

void disp_get_orientation_service(Runtime& runtime, ServiceCall& call) {
    // Layout 0 answers 4 and every other layout answers 2. Both codes lead back to the same side
    // of the test in the setter: 4 gives layout 0 and 2 gives layout 1.
    call.regs.ax = get_output_layout(runtime.screen_output) == 0 ? 4 : 2;
}

void return_zero(Runtime&, ServiceCall& call) {
    // Unlike do_nothing, which leaves AX as the caller loaded it, this answers a definite zero.
    call.regs.ax = 0;
}

// A row's position is its function number, so rows must not be reordered or removed:
// DISP_SET_CONTROL is 00h and the last row is 22h. Slot 1Fh returns AX unchanged, slot 20h returns
// zero, and the two null rows are skipped by dispatch, which to the caller looks the same as
// do_nothing.
constexpr std::array<ServiceSlot, kDisplaySlotCount> kDisplaySlots = {{
    {"DISP_SET_CONTROL", set_control},
    {"DISP_GET_CONTROL", get_control},
    {"DISP_SET_TILES_1BPP", set_tiles_1bpp_service},
    {"DISP_SET_TILES_2BPP", set_tiles_2bpp_service},
    {"DISP_GET_TILES_2BPP", get_tiles_2bpp_service},
    {"DISP_SET_1BPP_COLOURS", set_1bpp_colours_service},
    {"DISP_GET_1BPP_COLOURS", get_1bpp_colours_service},
    {"DISP_SET_MAP_BLOCK", set_map_block_service},
    {"DISP_GET_MAP_BLOCK", get_map_block_service},
    {"DISP_FILL_MAP_BLOCK", fill_map_block_service},
    {"DISP_MODIFY_MAP_BLOCK", modify_map_block_service},
    {"DISP_SET_SPRITE_RANGE", set_sprite_range_service},
    {"DISP_SET_SPRITE_TILE", set_sprite_tile_service},
    {"DISP_GET_SPRITE_TILE", get_sprite_tile_service},
    {"DISP_SET_SPRITE_POSITION", set_sprite_position_service},
    {"DISP_GET_SPRITE_POSITION", get_sprite_position_service},
    {"DISP_SET_SPRITE", set_sprite_service},
    {"DISP_GET_SPRITE", get_sprite_service},
    {"DISP_SET_SPRITE_BLOCK", set_sprite_block_service},
    {"DISP_SET_SCROLL", set_scroll_service},
    {"DISP_GET_SCROLL", get_scroll_service},
    {"DISP_SET_LAYER2_WINDOW", set_layer2_window_service},
    {"DISP_GET_LAYER2_WINDOW", get_layer2_window_service},
    {"DISP_SET_SPRITE_WINDOW", set_sprite_window_service},
    {"DISP_GET_SPRITE_WINDOW", get_sprite_window_service},
    {"DISP_SET_SHADE_PALETTE", set_shade_palette_service},
    {"DISP_GET_SHADE_PALETTE", get_shade_palette_service},
    {"DISP_SET_SHADE_MAP", set_shade_map_service},
    {"DISP_GET_SHADE_MAP", get_shade_map_service},
    {"DISP_SET_ORIENTATION", disp_set_orientation_service},
    {"DISP_GET_ORIENTATION", disp_get_orientation_service},
    {"DISP_SLOT_1F", do_nothing},
    {"DISP_SLOT_20", return_zero},
    {"DISP_SLOT_21", nullptr},
    {"DISP_SLOT_22", nullptr},
}};

}  // namespace

std::span<const ServiceSlot> display_slots() {
    // The table has static storage, so the span stays valid after the return.
    return kDisplaySlots;
}

}  // namespace biosrt
