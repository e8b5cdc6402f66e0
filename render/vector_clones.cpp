// Which copy of the renderer's kernels runs.
#include "render/vector_clones.hpp"

#include <cstdlib>
#include <string_view>

namespace biosrt {

namespace {

bool portable_forced() {
    const char* value = std::getenv("BIOSRT_PORTABLE");
    // The null test comes first because a string_view cannot be built from null; "00" or "false"
    // also forces the baseline.
    return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
}

bool cpu_has_avx2() {
#if BIOSRT_AVX2_COPIES
    // Needed in case a static constructor gets here before the CPU data is set up.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

}  // namespace

bool vector_copies_enabled() {
    // Later changes to the environment have no effect.
    static const bool enabled = cpu_has_avx2() && !portable_forced();
    return enabled;
}

}  // namespace biosrt
