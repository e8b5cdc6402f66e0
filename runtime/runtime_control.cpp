// Runtime start and stop, the exit path and the two stops.
#include "runtime/runtime_control.hpp"

#include "pc/virtual_pc.hpp"
#include "runtime/program_end.hpp"

namespace biosrt {
namespace {

// Runtime stop and text mode: the steps every way out begins with.
void leave_graphics(Runtime& runtime) {
    stop_runtime(runtime);
    runtime.pc.set_text_mode();
}

}  // namespace

void start_runtime(Runtime& runtime, StartWords) {
    // The start words select nothing here: there is no 640 x 480 mode to offer, so every
    // start shows the 320 x 200 screen.
    runtime.pc.set_graphics_mode();
    runtime.keyboard.runtime_flags.store(1);

    const HostDateTime now = runtime.pc.date_time();
    runtime.tick_count = static_cast<uint32_t>(now.hour) << 24 |
                         static_cast<uint32_t>(now.minute) << 16 |
                         static_cast<uint32_t>(now.second) << 8 | now.hundredths;

    runtime.keyboard.install(runtime.pc);
    runtime.display.line_overrides.fill(LineOverride{});
    runtime.display.sprite_first = 0;
    runtime.display.sprite_count = 0;
    draw_screen_frame(runtime.screen_output, runtime.pc.screen);
    runtime.started = true;
}

void stop_runtime(Runtime& runtime) {
    runtime.keyboard.remove(runtime.pc);
}

void exit_path(Runtime& runtime) {
    leave_graphics(runtime);
    end_process(0);
}

void warning_stop(Runtime& runtime) {
    leave_graphics(runtime);
    end_process(1);
}

void fatal_stop(Runtime& runtime, const char* text) {
    leave_graphics(runtime);
    runtime.pc.write_text(stop_text(text));
    runtime.pc.wait_key();
    end_process(0);
}

void unsupported_service_stop(Runtime& runtime, const char* name) {
    leave_graphics(runtime);
    runtime.pc.write_text("UNSUPPORTED BIOS:");
    runtime.pc.write_text(stop_text(name));
    end_process(0);
}

std::string_view stop_text(const char* text) {
    if (text == nullptr) {
        return {};
    }
    std::size_t length = 0;
    while (text[length] != '$' && text[length] != '\0') {
        ++length;
    }
    return {text, length};
}

}  // namespace biosrt
