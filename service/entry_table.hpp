// The C entry table forwards to one process-wide runtime; biosrt_run binds it for the run.
#pragma once

#include <array>
#include <cstdint>

namespace biosrt {

struct Runtime;

// The program segment prefix the start-up code reads its start words from.
using ProgramSegmentPrefix = std::array<uint8_t, 256>;

// Binds the entries to a runtime (nullptr unbinds). Entries that need a runtime do nothing
// while none is bound and return 0, or a failure status where 0 would mean success. With
// start_required, as in a client run, such an entry called before the runtime's start throws
// StartMissing instead.
void bind_entry_table(Runtime* runtime, const ProgramSegmentPrefix* prefix = nullptr,
                      bool start_required = false);

// A client's call of `entry` before start_runtime: a client error that ends the run.
struct StartMissing {
    const char* entry;
};

// A runtime is bound: a run is under way.
bool entry_table_bound();

}  // namespace biosrt
