// The converter's command line: a table of its commands and one of its options, which the
// parser and --help both read; a manifest's lines go through the same parser.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assets/conversion.hpp"

namespace biosrt::assets {

// One command's options and files, as its command line (or a line of a manifest) gives them.
struct CommandLine {
    ConvertOptions options;
    std::string input;
    std::string output;
    std::string name;
    std::string preview;
    std::string depfile;
    bool help = false;
};

// The mode of a command; nullopt for a word that names none.
std::optional<AssetMode> find_command(std::string_view command);

// The arguments after the command; an AssetError names what is wrong with them.
CommandLine parse_command_line(AssetMode mode, const std::vector<std::string_view>& args);

// What `biosrt-assets --help` and `biosrt-assets COMMAND --help` print.
std::string overview_help();
std::string command_help(AssetMode mode);
// Help goes to the standard output, which may refuse it (a full disk, a closed pipe): then
// that is the program's failure, a line to `err` and status 1; else 0.
int print_help(const std::string& text, std::ostream& out, std::ostream& err);

// What the build's own table of options shares with the commands': an option's number, or
// an AssetError "OPTION TEXT: not a number"; and an option's lines of --help, its names
// ("-o, --output OUT") and then its help ('\n' between its lines) in the column every help has.
int parse_number(std::string_view option, std::string_view text);
std::string option_help(std::string_view short_name, std::string_view name,
                        std::string_view value_name, std::string_view help);

}  // namespace biosrt::assets
