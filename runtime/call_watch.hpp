// What a run may watch of the program's calls: each call as its name, inputs and buffers, and
// what it gave back. The Runtime owns a CallWatch only when one was asked for (a trace,
// warnings); the dispatcher, the C entries and the frame tick then test that one pointer, and
// nothing else happens in a run without it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace biosrt {

// One input of a call: a register (or an argument of a direct routine) with its meaning.
struct CallInput {
    std::string_view label;  // "sprite"
    std::string_view reg;    // "BX"; empty for the argument of a direct routine
    uint32_t value = 0;
    int digits = 4;  // hex digits shown: 2 for a byte register
};

// What a caller buffer holds, where a trace can name the fields of its first records.
enum class CallRecords : uint8_t {
    bytes,
    sprites,    // DISP_SET_SPRITE_BLOCK's: the tile word (little-endian), then y, then x
    map_cells,  // a map block's MapCells, little-endian, row by row
};

// A caller buffer as the call reads or writes it: where, and how many bytes the call asks for.
struct CallBytes {
    std::string_view label;  // "DS:DX", or the routine's argument name
    const void* data = nullptr;
    std::size_t length = 0;
    bool text = false;  // a text, shown up to its NUL or "$" (length unused)
    CallRecords records = CallRecords::bytes;
};

inline constexpr std::size_t kMaxCallInputs = 7;

// One call as the watchers see it.
struct CallView {
    uint64_t tick = 0;       // frame ticks completed before the call
    std::string_view group;  // "display", "key", "system", "clock", or "routine"
    std::string_view name;   // "DISP_SET_SPRITE_TILE", "set_tiles_4bpp"
    std::array<CallInput, kMaxCallInputs> inputs{};
    std::size_t input_count = 0;
    CallBytes read;        // a buffer the call reads
    CallBytes written;     // a buffer the call fills
    bool returns = false;  // gives back words or fills a buffer: traced on its return

    std::span<const CallInput> input_list() const { return {inputs.data(), input_count}; }
    // The input of that label; nullopt when the call has none.
    std::optional<uint32_t> input(std::string_view label) const {
        for (const CallInput& in : input_list()) {
            if (in.label == label) {
                return in.value;
            }
        }
        return std::nullopt;
    }
};

// What came back: result words by name ("AX", "DX", or "result" for a routine).
struct CallResults {
    std::array<CallInput, 2> words{};
    std::size_t count = 0;
};

// Watches every call: the dispatcher and the C entries hand it each call on its way in and
// out, the frame tick each tick's start.
class CallWatch {
  public:
    virtual ~CallWatch() = default;

    // Before the call runs; false when it must not run and the run ends with status 1
    // (--warn=error, a trace that could not be written).
    virtual bool called(const CallView& call) = 0;
    // After it, with what it gave back.
    virtual void returned(const CallView& call, const CallResults& results) = 0;
    virtual void tick_started(uint64_t tick) = 0;
};

}  // namespace biosrt
