// The C entry table forwards to one process-wide runtime; biosrt_run binds it for the run.
#pragma once

#include <array>
#include <cstdint>

namespace biosrt {

struct Runtime;

// The program segment prefix the start-up code reads its start words from.
using ProgramSegmentPrefix = std::array<uint8_t, 256>;

// Binds the entries to a runtime (nullptr unbinds). Entries called while none is bound do
// nothing and return 0.
void bind_entry_table(Runtime* runtime, const ProgramSegmentPrefix* prefix = nullptr);

}  // namespace biosrt
