// Hot loops of the renderer are compiled twice, for AVX2 and for the baseline (SSE2); wider
// stores halve the cost of the longest loops. Each call runs the AVX2 copy where the CPU has
// AVX2, unless BIOSRT_PORTABLE is set (to anything but "" or "0"): then the baseline copies
// run on any machine, so that tests and benchmarks can check and time them there too.
#pragma once

#include <utility>

#if defined(__x86_64__) && !defined(__clang__)
#define BIOSRT_AVX2_COPIES 1
#define BIOSRT_AVX2_TARGET __attribute__((target("avx2")))
#else
#define BIOSRT_AVX2_COPIES 0
#define BIOSRT_AVX2_TARGET
#endif

namespace biosrt {

// Whether the AVX2 copies run: decided once, at the first call, for the whole process.
bool vector_copies_enabled();

// The AVX2 copy of a kernel: Kernel::run, always inlined, is compiled here for AVX2.
template <typename Kernel, typename... Args>
BIOSRT_AVX2_TARGET void run_avx2_copy(Args&&... args) {
    Kernel::run(std::forward<Args>(args)...);
}

// Runs Kernel::run(args...) in the copy this process uses. A kernel is a struct whose static
// `run` is [[gnu::always_inline]], so that each copy is vectorised for its own target.
template <typename Kernel, typename... Args>
inline void run_kernel(Args&&... args) {
    if constexpr (BIOSRT_AVX2_COPIES != 0) {
        if (vector_copies_enabled()) {
            run_avx2_copy<Kernel>(std::forward<Args>(args)...);
            return;
        }
    }
    Kernel::run(std::forward<Args>(args)...);
}

}  // namespace biosrt
