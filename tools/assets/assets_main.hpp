// The biosrt-assets program: its command line, help and messages around the conversion.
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

// tiles, map, sprites or font.
std::optional<AssetMode> parse_mode(std::string_view command);

// The arguments after the command. Throws AssetError for an option or value it cannot take.
CommandLine parse_command_line(AssetMode mode, std::string_view command,
                               const std::vector<std::string_view>& args);

// 0 when done; 2 after one line on `err` for anything the user can get wrong, with no output
// file written.
int assets_main(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace biosrt::assets
