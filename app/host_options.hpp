// The host options every client program takes, parsed from its command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/sdl_backend.hpp"
#include "pc/host_clock.hpp"

namespace biosrt {

struct HostOptions {
    bool headless = false;
    bool realtime = false;           // headless: pace the retrace at the refresh rate
    std::optional<uint64_t> frames;  // end after this many frame ticks
    std::string keys_path;           // key script for the headless backend
    std::string screen_raw_path;
    std::string screen_png_path;
    std::string dump_state_path;        // folder of the state dump at the end
    int dump_palette = 0;               // the palette the dump's tile sheet is drawn with
    std::optional<HostDateTime> clock;  // start of the host clock
    bool help = false;
    bool version = false;
    SdlOptions window;
    std::string title;                    // empty: the program's name
    std::optional<std::string> key_file;  // a file or "none"; unset: the default one if any
    std::string pad_map_path;
    std::vector<Assignment> map_keys;            // --map-key, applied over the key file
    std::vector<std::string> program_arguments;  // what is not a host option: the command tail
};

struct HostOptionsResult {
    HostOptions options;
    std::string error;  // one line naming the problem; empty on success
};

HostOptionsResult parse_host_options(int argc, char** argv);

// The text of --help.
std::string host_options_help(const std::string& program);

// "YYYY-MM-DD HH:MM:SS.CC" as a date and time, with its weekday.
std::optional<HostDateTime> parse_clock(const std::string& text);

}  // namespace biosrt
