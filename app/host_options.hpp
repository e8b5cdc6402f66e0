// The host options every client program takes, parsed from its command line.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backends/window_backend.hpp"
#include "extras/gif_recorder.hpp"
#include "pc/host_clock.hpp"

namespace biosrt {

// What the program does with a file an option names.
enum class FileUse {
    none,
    read,
    write,
    write_or_stdout,  // "-" is the standard output
    write_folder,     // a folder the program fills, made when missing
};

struct NamedFile {
    std::string_view option;  // the option's long name
    std::string path;
    FileUse use = FileUse::none;
};

enum class WarnLevel { off, warn, error };

// A picture pixel, 0-223 and 0-143.
struct PicturePoint {
    int x = 0;
    int y = 0;
};

struct HostOptions {
    bool headless = false;
    bool realtime = false;           // headless: pace the retrace at the refresh rate
    std::optional<uint64_t> frames;  // end after this many frame ticks
    std::string keys_path;           // key script for the headless backend
    bool update_expected = false;    // the script's expects write their pictures
    std::string expect_output_path;  // folder of failed expects' pictures; empty: beside them
    std::string expect_report_path;  // the HTML report of the script's expects
    std::string gif_path;            // a GIF of the run from its first tick
    GifSettings gif;                 // how GIFs are recorded; the rate is set from --refresh
    std::string screen_raw_path;
    std::string screen_png_path;
    std::string dump_state_path;  // folder of the state dump at the end
    int dump_palette = 0;  // the palette the dump's tile sheet is drawn with; -1: each tile's own
    std::optional<HostDateTime> clock;      // start of the host clock
    std::string trace_path;                 // "-" is the standard error
    std::vector<std::string> trace_filter;  // group words and call names; empty: every call
    WarnLevel warn = WarnLevel::off;
    std::vector<PicturePoint> explain;  // pixels explained at the end
    bool stats = false;                 // the tick times at the end
    bool help = false;
    bool version = false;
    WindowOptions window;
    std::string title;                    // empty: the program's name
    std::optional<std::string> key_file;  // a file or "none"; unset: the default one if any
    std::string pad_map_path;
    std::vector<Assignment> map_keys;  // --map-key, applied over the key file
    bool reload = false;    // the window starts the program again once its file is replaced
    std::string play_path;  // a key script the window plays
    std::optional<uint64_t> pause_at;            // the tick the window shows first, paused
    std::vector<std::string> program_arguments;  // what is not a host option: the command tail
    std::vector<NamedFile> files;  // every file an option named, in command-line order
};

// One host option. A new option is one more entry in the table of host_options.cpp: the
// parser, --help and the checks of the files it names all work from that table.
struct HostOption {
    std::string_view name{};          // "--frames"
    char short_name = 0;              // 'h' for "-h"; 0 for none
    std::string_view value_name{};    // "N" in "--frames N"; empty when the option takes no value
    bool value_after_equals = false;  // the value is optional and comes only after "="
    std::string_view help{};          // the --help text; a '\n' starts another line of it
    std::string_view expected{};      // what a bad value should have been
    FileUse file = FileUse::none;     // how the program uses the file the value names, if any
    std::string_view no_file{};       // a value that names no file ("none"); empty: none does
    bool window = false;              // listed with the window's options
    // Takes the value (empty for an option without one); false when the value is bad.
    bool (*take)(HostOptions& options, std::string_view value) = nullptr;
};

std::span<const HostOption> host_option_table();

struct HostOptionsResult {
    HostOptions options;
    std::string error;  // one line naming the problem; empty on success
};

HostOptionsResult parse_host_options(int argc, char** argv);

// The text of --help, every line at most 80 columns.
std::string host_options_help(const std::string& program);

// "YYYY-MM-DD HH:MM:SS.CC", "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DD HH:MM" as a date and time,
// with its weekday; the fields left out are 0.
std::optional<HostDateTime> parse_clock(std::string_view text);

// Digits only, as every whole-number option takes them: no sign, blank, base prefix or
// exponent.
std::optional<uint64_t> parse_decimal(std::string_view text);

}  // namespace biosrt
