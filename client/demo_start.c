/* The demo's start-up code: starts the runtime with the start words of the command tail, puts
 * the display into a known state through the display dispatcher, runs demo_main and leaves
 * through the exit path. */
#include <biosrt/biosrt.h>
#include <stddef.h>

#include "demo.h"

static uint16_t prefix_word(const uint8_t* prefix, unsigned offset) {
    return (uint16_t)(prefix[offset] | prefix[offset + 1] << 8);
}

static void display_call(uint8_t function, uint8_t al, uint16_t bx, uint16_t cx) {
    ServiceRegisters regs = {0};
    regs.ax = (uint16_t)(function << 8 | al);
    regs.bx = bx;
    regs.cx = cx;
    dispatch_display(&regs, NULL);
}

void demo_start(void) {
    const uint8_t* prefix = biosrt_program_segment_prefix();
    biosrt_start_runtime(prefix_word(prefix, 0x82), prefix_word(prefix, 0x84));

    display_call(DISP_SET_CONTROL, 0, 0x0000, 0);            /* layers and sprites off */
    display_call(DISP_SET_SCROLL, 0, 0x0000, 0);             /* layer 1 at (0, 0) */
    display_call(DISP_SET_SCROLL, 1, 0x0000, 0);             /* layer 2 at (0, 0) */
    display_call(DISP_SET_LAYER2_WINDOW, 0, 0x0000, 0xFFFF); /* (0, 0), 255 x 255 */
    display_call(DISP_SET_SPRITE_WINDOW, 0, 0x0000, 0xFFFF);
    display_call(DISP_SET_SPRITE_RANGE, 0, 0x0000, 0x0000); /* no sprites drawn */
    display_call(DISP_SET_CONTROL, 0, CONTROL_LAYER1 | CONTROL_LAYER2, 0);

    demo_main();
    exit_program();
}
