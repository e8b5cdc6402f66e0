// A started runtime on the headless backend, run whole ticks at a time: scan codes come from
// a script, the clock stands still, the text of the stops is kept.
#pragma once

#include <optional>
#include <sstream>

#include "backends/headless/headless_backend.hpp"
#include "pc/virtual_pc.hpp"
#include "runtime/frame_tick.hpp"
#include "runtime/program_end.hpp"
#include "runtime/runtime.hpp"
#include "runtime/runtime_control.hpp"
#include "runtime_fixture.hpp"

namespace biosrt::testing {

struct HeadlessRun {
    explicit HeadlessRun(KeyScript script = {}, HostDateTime start = test_date_time())
        : backend(std::move(script), text), pc(backend, HostClock(start, false)), runtime(pc) {
        start_runtime(runtime);
    }

    // Runs up to `ticks` frame ticks; the end of the program, if a way out was taken.
    std::optional<ProgramEnd> run_ticks(int ticks) {
        try {
            for (int n = 0; n < ticks; ++n) {
                tick_frame(runtime);
            }
        } catch (const ProgramEnd& end) {
            return end;
        }
        return std::nullopt;
    }

    // One tick that must not end the program; the latched KeyWord after it.
    uint16_t tick() {
        tick_frame(runtime);
        return runtime.keyboard.latched_key_word;
    }

    std::ostringstream text;
    HeadlessBackend backend;
    VirtualPc pc;
    Runtime runtime;
};

}  // namespace biosrt::testing
