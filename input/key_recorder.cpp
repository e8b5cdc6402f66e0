// Key script lines: named keys where the script has a name for the bytes, 0xNN for the rest.
#include "input/key_recorder.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "input/key_names.hpp"
#include "input/script_words.hpp"
#include "input/set1_key.hpp"

namespace biosrt {
namespace {

bool is_break(uint8_t code) {
    // Prefix bytes have bit 7 set but start a key's bytes, so they count as part of a press.
    return (code & kSet1BreakBit) != 0 && code != kSet1ExtendedPrefix && code != kSet1PausePrefix;
}

std::string_view action_of(uint8_t code) {
    return is_break(code) ? script_words::release : script_words::press;
}

}  // namespace

KeyRecorder::KeyRecorder(std::ostream& out, std::optional<HostDateTime> clock,
                         std::optional<uint64_t> frames)
    : out_(out) {
    if (clock) {
        put("1 " + std::string(script_words::clock) + " \"" + clock_text(*clock) + '"');
    }
    if (frames) {
        put(std::to_string(*frames) + ' ' + std::string(script_words::end) +
            "  # the run's frame limit");
    }
}

void KeyRecorder::record(uint32_t tick, uint8_t code) {
    // Script ticks count from 1: a byte that came before the first tick goes to the first.
    tick = std::max<uint32_t>(tick, 1);
    finished_ = false;
    if (prefix_) {
        const Pending prefix = *prefix_;
        prefix_.reset();
        const char* name = key_name(code & 0x7F, true);
        if (name != nullptr && prefix.tick == tick) {
            write_line(tick, action_of(code), name);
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
        write_line(tick, action_of(code), name);
        return;
    }
    write_raw(tick, code);
}

void KeyRecorder::finish(uint32_t tick, bool ended_from_outside) {
    // Script ticks count from 1 and fit 32 bits: a run ended before its first tick ends at
    // the first, and the last tick has none after it.
    const uint32_t end =
        std::max<uint32_t>(ended_from_outside || tick == UINT32_MAX ? tick : tick + 1, 1);
    write_end(end, ended_from_outside ? "ended from outside" : "the program ended itself");
}

void KeyRecorder::crashed(uint32_t tick) {
    write_end(std::max<uint32_t>(tick == UINT32_MAX ? tick : tick + 1, 1),
              "the program crashed at tick " + std::to_string(tick));
}

void KeyRecorder::write_end(uint32_t end, const std::string& why) {
    flush_prefix();
    if (finished_) {
        return;
    }
    put(std::to_string(end) + ' ' + std::string(script_words::end) + "  # " + why);
    finished_ = true;
}

void KeyRecorder::write_raw(uint32_t tick, uint8_t code) {
    // A release carries its break byte itself, so it reads the same whether a replay takes
    // the byte as given or ORs in 80h.
    char hex[5];
    std::snprintf(hex, sizeof hex, "0x%02X", code);
    write_line(tick, action_of(code), hex);
}

void KeyRecorder::write_line(uint32_t tick, std::string_view action, const char* key) {
    put(std::to_string(tick) + ' ' + std::string(action) + ' ' + key);
}

void KeyRecorder::put(const std::string& line) {
    errno = 0;
    out_ << line << '\n' << std::flush;
    if (!out_ && error_ == 0) {
        error_ = errno != 0 ? errno : EIO;
    }
}

void KeyRecorder::flush_prefix() {
    if (prefix_) {
        write_raw(prefix_->tick, prefix_->code);
        prefix_.reset();
    }
}

}  // namespace biosrt
