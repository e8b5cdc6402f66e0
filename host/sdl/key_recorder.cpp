// Key script lines: named keys where the script has a name for the bytes, 0xNN for the rest.
#include "host/sdl/key_recorder.hpp"

#include <algorithm>
#include <cstdio>

#include "host/sdl/sdl_scancodes.hpp"

namespace biosrt {
namespace {

struct KeyName {
    uint8_t make;
    const char* name;
};

constexpr KeyName kPlainNames[] = {
    {0x01, "esc"}, {0x39, "space"}, {0x1C, "enter"}, {0x36, "rshift"}, {0x2A, "lshift"},
    {0x1E, "a"},   {0x30, "b"},     {0x2E, "c"},     {0x20, "d"},      {0x12, "e"},
    {0x21, "f"},   {0x22, "g"},     {0x23, "h"},     {0x17, "i"},      {0x24, "j"},
    {0x25, "k"},   {0x26, "l"},     {0x32, "m"},     {0x31, "n"},      {0x18, "o"},
    {0x19, "p"},   {0x10, "q"},     {0x13, "r"},     {0x1F, "s"},      {0x14, "t"},
    {0x16, "u"},   {0x2F, "v"},     {0x11, "w"},     {0x2D, "x"},      {0x15, "y"},
    {0x2C, "z"},   {0x02, "1"},     {0x03, "2"},     {0x04, "3"},      {0x05, "4"},
    {0x06, "5"},   {0x07, "6"},     {0x08, "7"},     {0x09, "8"},      {0x0A, "9"},
    {0x0B, "0"},
};

// The cursor keys' names stand for their E0h prefix as well.
constexpr KeyName kExtendedNames[] = {
    {0x48, "up"},
    {0x50, "down"},
    {0x4B, "left"},
    {0x4D, "right"},
};

template <std::size_t N>
const char* find_name(const KeyName (&names)[N], uint8_t make) {
    for (const KeyName& entry : names) {
        if (entry.make == make) {
            return entry.name;
        }
    }
    return nullptr;
}

bool is_break(uint8_t code) {
    // Prefix bytes have bit 7 set but start a key's bytes, so they count as part of a press.
    return (code & kSet1BreakBit) != 0 && code != kSet1ExtendedPrefix && code != 0xE1;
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
        const char* name = find_name(kExtendedNames, code & 0x7F);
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
    const char* name = find_name(kPlainNames, code & 0x7F);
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
