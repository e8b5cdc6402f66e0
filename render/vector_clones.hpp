// Hot loops of the renderer are compiled twice, for AVX2 and for the baseline (SSE2), and the
// loader picks the one the CPU runs; wider stores halve the cost of the longest loops.
#pragma once

#if defined(__x86_64__) && !defined(__clang__)
#define BIOSRT_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define BIOSRT_VECTOR_CLONES
#endif
