// Key script lines: named keys where the script has a name for the bytes, 0xNN for the rest.
#include "input/key_recorder.hpp"

#include <algorithm>
#include <cstdio>

#include "input/set1_key.hpp"
#include "pc/key_names.hpp"

namespace biosrt {
namespace {

bool is_break(uint8_t code) {
    // Prefix bytes have bit 7 set but start a key's bytes, so they count as part of a press.
    return (code & kSet1BreakBit) != 0 && code != kSet1ExtendedPrefix && code != kSet1PausePrefix;
}

const char* action_of(uint8_t code) {
    return is_break(code) ? "release" : "press";
}

}  // namespace

KeyRecorder::KeyRecorder(std::ostream& out) : out_(out) {}

void KeyRecorder::record(uint32_t tick, uint8_t code) {
    // Script ticks count from 1: a byte that came before the first tick goes to the first.
    tick = std::max<uint32_t>(tick, 1);
    finished_ = false;
    if (prefix_) {
        const Pending prefix = *prefix_;
        prefix_.reset();
        const char* name = key_name(code & 0x7F, true);
        if (name != nullptr && prefix.tick == tick) {
            out_ << tick << ' ' << action_of(code) << ' ' << name << '\n' << std::flush;
            return;
        }
        write_raw(prefix.tick, prefix.code);
        // Whatever follows the prefix is written raw too, so a replay cannot take it for the
        // same key without its prefix.
        write_raw(tick, code);
        return;
    }
    if (code == kSet1ExtendedPrefix) {
        prefix_ = Pending{tick, code};
        return;
    }
    const char* name = key_name(code & 0x7F, false);
    if (name != nullptr) {
        out_ << tick << ' ' << action_of(code) << ' ' << name << '\n' << std::flush;
        return;
    }
    write_raw(tick, code);
}

void KeyRecorder::finish(uint32_t tick) {
    flush_prefix();
    if (finished_) {
        return;
    }
    out_ << "# run ended at tick " << tick << '\n' << std::flush;
    finished_ = true;
}

void KeyRecorder::write_raw(uint32_t tick, uint8_t code) {
    // A release carries its break byte itself, so it reads the same whether a replay takes
    // the byte as given or ORs in 80h.
    char hex[5];
    std::snprintf(hex, sizeof hex, "0x%02X", code);
    out_ << tick << ' ' << action_of(code) << ' ' << hex << '\n' << std::flush;
}

void KeyRecorder::flush_prefix() {
    if (prefix_) {
        write_raw(prefix_->tick, prefix_->code);
        prefix_.reset();
    }
}

}  // namespace biosrt
