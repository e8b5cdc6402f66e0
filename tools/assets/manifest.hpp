// A manifest: the text file that lists a program's assets, one a line as NAME KIND FILE
// [OPTION]... (KIND tiles, map, sprites or font and its options as that command takes them;
// FILE - for the debug font), with # at the start of a word starting a comment and "..."
// quoting a word.
#pragma once

#include <string>
#include <vector>

#include "tools/assets/command_line.hpp"

namespace biosrt::assets {

struct ManifestLine {
    int number = 0;  // from 1
    std::string name;
    AssetMode mode = AssetMode::kMap;
    std::string kind;
    std::string input;  // from the manifest's folder; empty for the debug font
    ConvertOptions options;
};

// The build's own options, which a line may not give.
inline constexpr const char* kBuildOnlyOptions[] = {
    "-o",     "--output", "--name",   "--preview",    "--depfile",      "-h",
    "--help", "--format", "--shades", "--first-tile", "--palette-base", "--blank-tile"};

// Throws AssetError "MANIFEST:LINE: ..." for a line it cannot take, or "MANIFEST: ..." for a
// file it cannot read or one that lists nothing.
std::vector<ManifestLine> read_manifest(const std::string& path);

// The words of a line: parted by blanks, "..." one word (\" and \\ in it a quote and a
// backslash), # at the start of a word the start of a comment. Throws AssetError for a quote
// left open.
std::vector<std::string> manifest_words(const std::string& line);

}  // namespace biosrt::assets
