// What a run may watch of the program's calls: a trace of every service call and direct
// routine, and warnings where a call relies on what the console leaves to the caller. The
// Runtime owns a CallWatch only when one was asked for; the dispatcher, the C entries and the
// frame tick then test that one pointer, and nothing else happens in a run without it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "service/service_group.hpp"

namespace biosrt {

// One input of a call: a register (or an argument of a direct routine) with its meaning.
struct CallInput {
    std::string_view label;     // "sprite"
    std::string_view reg;       // "BX"; empty for the argument of a direct routine
    uint32_t value = 0;
    int digits = 4;             // hex digits shown: 2 for a byte register
};

// A caller buffer as the call reads or writes it: where, and how many bytes the call asks for.
struct CallBytes {
    std::string_view label;     // "DS:DX", or the routine's argument name
    const void* data = nullptr;
    std::size_t length = 0;
    bool text = false;          // a text, shown up to its NUL or "$" (length unused)
};

inline constexpr std::size_t kMaxCallInputs = 7;

// One call as the watchers see it.
struct CallView {
    uint64_t tick = 0;          // frame ticks completed before the call
    std::string_view group;     // "display", "key", "system", "clock", or "routine"
    std::string_view name;      // "DISP_SET_SPRITE_TILE", "set_tiles_4bpp"
    std::array<CallInput, kMaxCallInputs> inputs{};
    std::size_t input_count = 0;
    CallBytes read;             // a buffer the call reads
    CallBytes written;          // a buffer the call fills
    bool returns = false;       // gives back words or fills a buffer: traced on its return

    std::span<const CallInput> input_list() const { return {inputs.data(), input_count}; }
    // The input of that label; nullopt when the call has none.
    std::optional<uint32_t> input(std::string_view label) const;
};

// What came back: result words by name ("AX", "DX", or "result" for a routine).
struct CallResults {
    std::array<CallInput, 2> words{};
    std::size_t count = 0;
};

class CallTrace;
class CallWarnings;

class CallWatch {
  public:
    CallWatch(std::unique_ptr<CallTrace> trace, std::unique_ptr<CallWarnings> warnings);
    ~CallWatch();
    CallWatch(const CallWatch&) = delete;
    CallWatch& operator=(const CallWatch&) = delete;

    // Before the handler runs. False when a warning asks for the run to end.
    bool service_called(const ServiceGroup& group, const ServiceRegisters& in,
                        const CallerBuffers& buffers, uint64_t tick);
    // After it: `in` as the caller gave them, `out` as they go back.
    void service_returned(const ServiceGroup& group, const ServiceRegisters& in,
                          const ServiceRegisters& out, const CallerBuffers& buffers,
                          uint64_t tick);
    bool routine_called(const CallView& call);
    void routine_returned(const CallView& call, const CallResults& results);
    void tick_started(uint64_t tick);

    CallTrace* trace() { return trace_.get(); }
    CallWarnings* warnings() { return warnings_.get(); }

  private:
    std::unique_ptr<CallTrace> trace_;
    std::unique_ptr<CallWarnings> warnings_;
};

// The call a service slot makes of its registers and buffers: its inputs, the buffer it reads
// or fills and its length, by the group's name and the slot.
CallView service_call_view(const ServiceGroup& group, const ServiceRegisters& in,
                           const CallerBuffers& buffers, uint64_t tick);
// The result words of that slot.
CallResults service_results(const ServiceGroup& group, const ServiceRegisters& in,
                            const ServiceRegisters& out);

}  // namespace biosrt
