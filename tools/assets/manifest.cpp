// The manifest read line by line, each line's options through the command line's own parser,
// so that a line takes exactly what its command takes.
#include "tools/assets/manifest.hpp"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "tools/assets/asset_error.hpp"

namespace biosrt::assets {
namespace {

// Reads a manifest into ManifestLines, stopping at the first line it cannot take. read_manifest
// passes each text line to manifest_words, skips it when no words come back, and has read_line
// check the words and parse the options. The helpers throw AssetError without saying where;
// read_manifest catches it and puts the path and line number in front. It also holds the set of
// names seen, since only it sees more than one line.
bool is_c_name(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) {
        return false;
    }
    for (const char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

ManifestLine read_line(const std::vector<std::string>& words, const std::filesystem::path& folder) {
    ManifestLine line;
    line.name = words[0];
    if (!is_c_name(line.name)) {
        throw AssetError(line.name + ": not a C name (letters, digits and _, not first a digit)");
    }
    if (words.size() < 3) {
        throw AssetError(line.name + ": a line is NAME KIND FILE [OPTION]...");
    }
    line.kind = words[1];
    const auto mode = find_command(line.kind);
    if (!mode) {
        throw AssetError(line.kind + ": not a kind; tiles, map, sprites or font");
    }
    line.mode = *mode;
    std::vector<std::string_view> args;
    for (std::size_t w = 3; w < words.size(); ++w) {
        // Cut at the equals sign so that --first-tile=16 is caught as --first-tile; without one,
        // find gives npos and the whole word is compared.
        const std::string_view option = std::string_view(words[w]).substr(0, words[w].find('='));
        for (const char* own : kBuildOnlyOptions) {
            if (option == own) {
                throw AssetError(std::string(option) + " is the build's option, not a line's");
            }
        }
        args.push_back(words[w]);
    }
    const CommandLine parsed = parse_command_line(line.mode, args);
    line.options = parsed.options;
    if (!parsed.input.empty()) {
        throw AssetError(parsed.input + ": one FILE a line (" + words[2] + " came first)");
    }
    if (words[2] == "-") {
        if (line.mode != AssetMode::kFont) {
            throw AssetError(line.name + ": FILE - is the debug font's alone");
        }
    } else {
        // FILE is taken from the manifest's folder: art and ../pics/a.png give pics/a.png. An
        // absolute FILE replaces the folder, and the normalizing works on the text alone, without
        // following links.
        line.input = (folder / words[2]).lexically_normal().string();
    }
    return line;
}

}  // namespace

// Quotes switch quoting on and off inside a word rather than bounding it, so a"b c"d is the one
// word ab cd, and "" alone is an empty word. A # within a word is kept.
std::vector<std::string> manifest_words(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') {
            break;
        }
        std::string word;
        bool quoted = false;
        for (; i < line.size(); ++i) {
            const char d = line[i];
            // Only inside quotes, and only before a quote or another backslash, does a backslash
            // escape; elsewhere it stays, so "art\a.png" keeps its own.
            if (quoted && d == '\\' && i + 1 < line.size() &&
                (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else if (d == '"') {
                quoted = !quoted;
            } else if (!quoted && (d == ' ' || d == '\t' || d == '\r')) {
                break;
            } else {
                word += d;
            }
        }
        if (quoted) {
            throw AssetError("a quote \" left open");
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<ManifestLine> read_manifest(const std::string& path) {
    std::error_code ignored;
    // Some platforms open a folder as a stream that merely yields no lines, which would be
    // reported as an empty manifest. The error_code overload leaves other failures to the open
    // below.
    if (std::filesystem::is_directory(path, ignored)) {
        throw AssetError(path + ": a folder, not a manifest");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw AssetError(path + ": cannot be read (" + std::strerror(errno) + ")");
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::vector<ManifestLine> lines;
    std::set<std::string> names;
    int number = 0;
    for (std::string text; std::getline(file, text);) {
        // Counted before blank and comment lines are skipped, so that the number in a message is
        // the line's place in the file.
        ++number;
        try {
            const std::vector<std::string> words = manifest_words(text);
            if (words.empty()) {
                continue;
            }
            ManifestLine line = read_line(words, folder);
            line.number = number;
            if (!names.insert(line.name).second) {
                throw AssetError(line.name + ": a name an earlier line has");
            }
            lines.push_back(std::move(line));
        } catch (const AssetError& error) {
            throw AssetError(path + ":" + std::to_string(number) + ": " + error.what());
        }
    }
    if (lines.empty()) {
        throw AssetError(path + ": lists no asset (NAME KIND FILE [OPTION]... a line)");
    }
    return lines;
}

}  // namespace biosrt::assets
