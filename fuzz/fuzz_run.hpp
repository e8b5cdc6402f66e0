// One fuzz input's world: a fresh runtime, started, on the headless backend with a clock that
// stands still until a call sets it going, and a private folder for its files; and the
// families of calls the harness makes on it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "call_input.hpp"
#include "fuzz_backend.hpp"
#include "fuzz_files.hpp"
#include "pc/virtual_pc.hpp"
#include "runtime/registers.hpp"
#include "runtime/runtime.hpp"

namespace biosrt::fuzz {

// The harness's only bound on ticks: SYS_WAIT_FRAMES waits at most this many frames.
inline constexpr uint16_t kMaxWaitFrames = 2;

inline uint16_t capped_wait_frames(uint16_t frames) {
    return std::min(frames, kMaxWaitFrames);
}

struct FuzzRun {
    FuzzRun();

    // Hundredths the host clock moves on at each reading; it starts standing still.
    int64_t clock_step = 0;
    int64_t clock_elapsed = 0;

    std::ostringstream text;
    FuzzBackend backend{text};
    VirtualPc pc{backend, HostClock(HostDateTime{2024, 12, 31, 2, 23, 59, 58, 0}, [this] {
                     clock_elapsed += clock_step;
                     return clock_elapsed;
                 })};
    Runtime runtime{pc};
    FuzzFiles files;
};

// Stops the process with a message when a call broke a rule the sanitizers cannot see.
[[noreturn]] void fail(const char* what, const FuzzCall& call);

// What the dispatcher must give back: BX, CX, SI, DI, DS and ES always as the caller set
// them, AX and DX too unless the service returns a result there.
void check_registers(Family family, const Registers& in, const Registers& out,
                     const FuzzCall& call);

void run_entry(FuzzRun& run, const FuzzCall& call);

}  // namespace biosrt::fuzz
