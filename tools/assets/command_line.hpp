// The converter's command line: a table of its commands and one of its options, which the
// parser and --help both read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assets/conversion.hpp"

namespace biosrt::assets {

struct CommandLine {
    ConvertOptions options;
    std::string input;
    std::string output;
    std::string name;
    std::string preview;
    bool help = false;
};

// The mode of a command; nullopt for a word that names none.
std::optional<AssetMode> find_command(std::string_view command);

// The arguments after the command; an AssetError names what is wrong with them.
CommandLine parse_command_line(AssetMode mode, const std::vector<std::string_view>& args);

// What `biosrt-assets --help` and `biosrt-assets COMMAND --help` print.
std::string overview_help();
std::string command_help(AssetMode mode);

}  // namespace biosrt::assets
