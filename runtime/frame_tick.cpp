// The frame tick.
#include "runtime/frame_tick.hpp"

#include "pc/virtual_pc.hpp"
#include "render/colour_upload.hpp"
#include "render/compose.hpp"
#include "render/screen_output.hpp"
#include "runtime/runtime_control.hpp"

namespace biosrt {

void tick_frame(Runtime& runtime) {
    VirtualPc& pc = runtime.pc;
    TickStats* const stats = runtime.tick_stats.get();
    if (stats != nullptr) {
        stats->tick_started();
    }
    if (runtime.watch) {
        runtime.watch->tick_started(runtime.ticks_completed + 1);
    }
    runtime.key_poll_count = 0;
    runtime.tick_count = static_cast<uint32_t>(runtime.tick_count + 1);

    pc.wait_retrace();
    if (stats != nullptr) {
        stats->waited();
    }
    // The FrameBuffer still holds the previous composition: it goes out first, in the
    // colours of the DisplayState as it is now. A tick nobody sees needs no picture: the
    // first one seen puts one on the screen as it is then. The colours are loaded all the
    // same, since a mode's upload leaves the entries of the others as earlier ones left them.
    if (runtime.ticks_completed + 1 < runtime.first_seen_tick) {
        skip_frame_output(runtime.screen_output);
    } else if (runtime.display.uses_4bpp_form()) {
        output_frame<PixelForm::k4bpp>(runtime.screen_output, runtime.frame_buffer, pc.screen);
    } else {
        output_frame<PixelForm::k2bpp>(runtime.screen_output, runtime.frame_buffer, pc.screen);
    }
    upload_colour_table(runtime.display, pc);
    pc.present();
    if (stats != nullptr) {
        stats->shown();
    }

    compose_frame(runtime.display, *runtime.layer_planes, runtime.frame_buffer);
    if (stats != nullptr) {
        stats->composed();
    }

    pc.pump_keyboard();
    const uint16_t keys = runtime.keyboard.keyboard_read(pc);
    runtime.keyboard.latched_key_word = keys;
    ++runtime.ticks_completed;
    if (runtime.after_tick) {
        runtime.after_tick(runtime);
    }

    const bool quit_ends = (runtime.keyboard.runtime_flags.load() & kFlagKeepRunningOnQuit) == 0;
    if ((keys & BUTTON_QUIT) != 0 && quit_ends) {
        exit_path(runtime);
    }
    const bool limit_reached =
        runtime.frame_limit.has_value() && runtime.ticks_completed >= *runtime.frame_limit;
    if (limit_reached || pc.end_requested()) {
        exit_path(runtime);
    }
}

}  // namespace biosrt
