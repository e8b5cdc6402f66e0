// One runtime instance: owns every piece of the console's state and the four service groups.
// Tests build a fresh one per case; the C entry table binds to one process-wide instance.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "display/display_state.hpp"
#include "input/keyboard.hpp"
#include "render/frame_buffer.hpp"
#include "render/layer_planes.hpp"
#include "render/screen_output.hpp"
#include "runtime/call_watch.hpp"
#include "runtime/file_extras.hpp"
#include "runtime/service_group.hpp"
#include "runtime/tick_stats.hpp"

namespace biosrt {

class VirtualPc;

struct Runtime {
    explicit Runtime(VirtualPc& pc);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    VirtualPc& pc;
    DisplayState display;
    FrameBuffer frame_buffer;
    // Made once with the runtime; the frame ticks keep the decoded layers in it. Not zeroed:
    // a row is written whole before it is read, and half a megabyte left untouched costs a
    // short run nothing. (A plain new default-initialises as make_unique_for_overwrite would;
    // the web build's library lacks that one.)
    std::unique_ptr<LayerPlanes> layer_planes{new LayerPlanes};
    Keyboard keyboard;
    ScreenOutput screen_output;

    uint32_t tick_count = 0;
    // Set by the first runtime start; a client run refuses services before it.
    bool started = false;
    uint16_t key_poll_count = 0;

    // A host option: the exit path follows the tick that completes this many ticks.
    std::optional<uint64_t> frame_limit;
    // The ticks before this one are seen by nobody (a replay's): they put no picture on the
    // screen. 0: every tick is seen.
    uint64_t first_seen_tick = 0;
    uint64_t ticks_completed = 0;
    // The host's look at each completed tick, before the tick's ways out: the screen is then
    // what a dump at the end would hold.
    std::function<void(const Runtime&)> after_tick;

    // A trace or warnings, when the run asked for them; null otherwise.
    std::unique_ptr<CallWatch> watch;
    // The tick phases' times, for --stats; null otherwise.
    std::unique_ptr<TickStats> tick_stats;
    // Where the file extras go, in a window session's program; null: straight to the files.
    FileExtras* file_extras = nullptr;

    ServiceGroup display_group{"display", ServiceGroupId::display};
    ServiceGroup key_group{"key", ServiceGroupId::key};
    ServiceGroup system_group{"system", ServiceGroupId::system};
    ServiceGroup clock_group{"clock", ServiceGroupId::clock};
};

}  // namespace biosrt
