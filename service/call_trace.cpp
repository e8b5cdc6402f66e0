// The call trace's lines.
#include "service/call_trace.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "display/caller_bytes.hpp"
#include "display/display_state.hpp"
#include "extras/value_text.hpp"
#include "service/groups.hpp"

namespace biosrt {
namespace {

// The direct routines the C entries trace, by the names a filter takes.
constexpr std::string_view kRoutineNames[] = {
    "set_line_override",   "wait_button_press",  "exit_program",          "fatal_stop",
    "debug_print",         "save_memory",        "load_memory",           "save_screenshot",
    "set_shade_rgb_table", "set_layout",         "set_key_map",           "set_runtime_flags",
    "get_last_scan_code",  "start_runtime",      "stop_runtime",          "set_colour_mode",
    "get_colour_mode",     "set_palette_colour", "get_palette_colour",    "set_tiles_4bpp",
    "get_tiles_4bpp",      "biosrt_clear_tiles", "biosrt_set_mono_model",
};

// Each group word and the group it names.
constexpr std::pair<std::string_view, std::string_view> kGroupWords[] = {
    {"disp", "display"},  {"display", "display"}, {"key", "key"},         {"sys", "system"},
    {"system", "system"}, {"clock", "clock"},     {"routine", "routine"},
};

// Sizes are compared first, which keeps std::equal from reading past the end of `b`. The casts are
// needed because std::tolower is undefined for negative char values other than EOF.
bool same_text(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Searches the slot tables themselves, so a service added there becomes a valid filter word with
// no change here.
bool is_service_name(std::string_view word) {
    for (const auto slots : {display_slots(), key_slots(), system_slots(), clock_slots()}) {
        for (const ServiceSlot& slot : slots) {
            if (same_text(slot.name, word)) {
                return true;
            }
        }
    }
    return false;
}

// A byte of a text the trace cannot show as it is, as a C escape.
void append_escape(std::string& out, uint8_t byte) {
    // Two digits in every case: byte 0x0A becomes \x0A.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

constexpr std::size_t kShownBytes = 8;
constexpr std::size_t kShownText = 40;
constexpr std::size_t kShownRecords = 4;

// Sprite block record `i`: the sprite it sets and its fields in the order the record holds them.
void append_sprite_record(std::string& out, const CallView& call, const uint8_t* record,
                          std::size_t i) {
    // Record i sets sprite first + i: with first = 10 the third record is shown as sprite 12.
    out += "sprite " + std::to_string(call.input("first").value_or(0) + i) + ": tile_word=";
    // Each record is 4 bytes: the tile word with its low byte first, then y, then x.
    append_hex_text(out, read_le16(record), 4);
    out += " y=" + std::to_string(record[2]) + " x=" + std::to_string(record[3]);
}

// Map block cell `i`, at the map position the services store it: the block's rows lie 32
// cells apart, from the cell at x, y on.
void append_map_cell(std::string& out, const CallView& call, const uint8_t* cell, std::size_t i) {
    // At least 1, because the width divides below.
    const uint32_t width = std::max<uint32_t>(call.input("width").value_or(1), 1);
    // Cells are counted straight through the map, so a row that passes the right edge goes on at
    // column 0 of the next map row. With x = 30, y = 2 and width 4, cell i = 2 has index 64 + 30 +
    // 2 = 96 and is shown as (0,3).
    const std::size_t index = call.input("y").value_or(0) * kMapColumns +
                              call.input("x").value_or(0) + i / width * kMapColumns + i % width;
    out += "cell (" + std::to_string(index % kMapColumns) + "," +
           std::to_string(index / kMapColumns) + ")=";
    append_hex_text(out, read_le16(cell), 4);
}

// The first records by their fields; the number of bytes they took.
std::size_t append_records(std::string& out, const CallView& call, const CallBytes& bytes) {
    const std::size_t size = bytes.records == CallRecords::sprites ? 4 : 2;
    const auto* data = static_cast<const uint8_t*>(bytes.data);
    std::size_t i = 0;
    // Takes whole records only: 7 bytes of sprite data give one record, and the 3 bytes left over
    // go to the caller as raw bytes.
    for (; i < kShownRecords && (i + 1) * size <= bytes.length; ++i) {
        out += i == 0 ? ": " : "; ";
        if (bytes.records == CallRecords::sprites) {
            append_sprite_record(out, call, data + i * size, i);
        } else {
            append_map_cell(out, call, data + i * size, i);
        }
    }
    return i * size;
}

// Writes one of three forms: null, a quoted text, or a bracketed length with the first contents.
// The null test has to come before the data is looked at.
void append_bytes(std::string& out, const CallView& call, const CallBytes& bytes) {
    out += ' ';
    out += bytes.label;
    out += '=';
    if (bytes.data == nullptr) {
        out += "null";
        return;
    }
    const auto* data = static_cast<const uint8_t*>(bytes.data);
    if (bytes.text) {
        // Never past the text's end: the routine reads at least that far.
        out += '"';
        std::size_t i = 0;
        // Ends at 40 characters, a NUL or a "$". The count is tested first, so the byte after the
        // fortieth is not read.
        for (; i < kShownText && data[i] != 0 && data[i] != '$'; ++i) {
            // Quotes and backslashes are escaped too, so that the closing quote and the \x escapes
            // stay unambiguous.
            if (data[i] >= 0x20 && data[i] < 0x7F && data[i] != '"' && data[i] != '\\') {
                out += static_cast<char>(data[i]);
            } else {
                append_escape(out, data[i]);
            }
        }
        out += i == kShownText ? "\"..." : "\"";
        return;
    }
    out += '[' + std::to_string(bytes.length) + (bytes.length == 1 ? " byte" : " bytes");
    const std::size_t decoded =
        bytes.records == CallRecords::bytes ? 0 : append_records(out, call, bytes);
    // The rest as raw bytes, after the records named.
    const std::size_t shown = std::min(bytes.length - decoded, kShownBytes);
    for (std::size_t i = 0; i < shown; ++i) {
        out += i != 0 ? " " : decoded != 0 ? "; then " : ": ";
        append_hex_text(out, data[decoded + i], 2);
    }
    out += decoded + shown < bytes.length ? " ...]" : "]";
}

}  // namespace

// Shows only the buffer the call reads. A buffer the call fills has no result yet at this point;
// write_line adds it after the return.
void append_call(std::string& out, const CallView& call) {
    out += call.name;
    for (const CallInput& input : call.input_list()) {
        out += ' ';
        out += input.label;
        if (!input.reg.empty()) {
            out += '(';
            out += input.reg;
            out += ')';
        }
        out += '=';
        append_hex_text(out, input.value, input.digits);
    }
    // A label without data still gets its entry, shown as null; with neither there is no buffer to
    // show.
    if (call.read.data != nullptr || !call.read.label.empty()) {
        append_bytes(out, call, call.read);
    }
}

bool is_trace_filter_word(std::string_view word) {
    for (const auto& [group_word, group] : kGroupWords) {
        if (same_text(word, group_word)) {
            return true;
        }
    }
    for (const std::string_view name : kRoutineNames) {
        if (same_text(word, name)) {
            return true;
        }
    }
    return is_service_name(word);
}

CallTrace::CallTrace(std::FILE* out, std::vector<std::string> filter)
    : out_(out), filter_(std::move(filter)) {}

// One matching word is enough. A word matches the call's own name or stands for its group, so
// "disp" and "DISPLAY" both let through the calls of group "display".
bool CallTrace::wanted(const CallView& call) const {
    if (filter_.empty()) {
        return true;
    }
    for (const std::string& word : filter_) {
        if (same_text(word, call.name)) {
            return true;
        }
        for (const auto& [group_word, group] : kGroupWords) {
            if (same_text(word, group_word) && group == call.group) {
                return true;
            }
        }
    }
    return false;
}

void CallTrace::called(const CallView& call) {
    // Together with returned() this gives each wanted call one line: here if it has nothing to
    // answer, there if its results must be known first.
    if (!call.returns && wanted(call)) {
        write_line(call, nullptr);
    }
}

void CallTrace::returned(const CallView& call, const CallResults& results) {
    if (call.returns && wanted(call)) {
        write_line(call, &results);
    }
}

void CallTrace::tick_started(uint64_t tick) {
    // Only resets the flag; the heading is written with the first wanted call, so a tick without
    // one leaves no line in the trace.
    tick_ = tick;
    tick_line_written_ = false;
}

void CallTrace::write_line(const CallView& call, const CallResults* results) {
    line_.clear();
    if (!tick_line_written_) {
        tick_line_written_ = true;
        line_ += "--- tick " + std::to_string(tick_) + '\n';
    }
    line_ += std::to_string(call.tick);
    line_ += ' ';
    append_call(line_, call);
    // Null when the line is written on entry; then there is neither an arrow nor a filled buffer
    // to show.
    if (results != nullptr) {
        line_ += " ->";
        for (std::size_t i = 0; i < results->count; ++i) {
            line_ += ' ';
            line_ += results->words[i].label;
            line_ += '=';
            append_hex_text(line_, results->words[i].value, results->words[i].digits);
        }
        // The handler has run by now, so these bytes are the ones it left for the caller.
        if (call.written.data != nullptr || !call.written.label.empty()) {
            append_bytes(line_, call, call.written);
        }
    }
    line_ += '\n';
    write(line_);
}

void CallTrace::write(const std::string& text) {
    if (write_error_ != 0) {
        return;  // the first failure is the one reported; a broken file gets no more
    }
    // Cleared first so that an old errno is not taken for this failure. If fwrite sets none, EIO
    // stands in, because 0 in write_error_ means that nothing has failed.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size()) {
        write_error_ = errno != 0 ? errno : EIO;
    }
}

}  // namespace biosrt
