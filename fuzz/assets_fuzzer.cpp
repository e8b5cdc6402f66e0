// The asset-converter target: biosrt-assets run as a user runs it, on a PNG file of the
// input's bytes. The input is the converter's arguments, one a line, the command first, then
// a NUL and the PNG's bytes. The harness names every file: the picture after the command
// (font takes none), a header as the output, and for "-o" (or --output) a folder of binary
// files instead, for --preview its PNG; so no input reaches a file outside the private folder.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.hpp"
#include "fuzz_target.hpp"
#include "private_folder.hpp"
#include "tools/assets/assets_main.hpp"

namespace biosrt::fuzz {
namespace {

std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        words.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return words;
}

// The converter's command line for the input's words, every file in `folder`.
std::vector<std::string> command_line(const std::vector<std::string>& words,
                                      const std::string& folder) {
    std::vector<std::string> line = {"biosrt-assets"};
    if (words.empty()) {
        return line;
    }
    line.push_back(words.front());
    if (words.front() != "font") {
        line.push_back(folder + "/input.png");
    }
    line.insert(line.end(), {"-o", folder + "/out.h"});
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string_view word = words[i];
        if (word == "-o" || word.starts_with("--output")) {
            line.insert(line.end(), {"-o", folder + "/out/"});
        } else if (word.starts_with("--preview")) {
            line.insert(line.end(), {"--preview", folder + "/preview.png"});
        } else {
            line.emplace_back(word);
        }
    }
    return line;
}

}  // namespace
}  // namespace biosrt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace biosrt::fuzz;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view png = nul == std::string_view::npos ? "" : input.substr(nul + 1);
    const std::string folder = private_folder().string();
    std::ofstream(folder + "/input.png", std::ios::binary | std::ios::trunc)
        .write(png.data(), static_cast<std::streamsize>(png.size()));

    std::vector<std::string> line = command_line(words_of(input.substr(0, nul)), folder);
    std::vector<char*> argv;
    for (std::string& word : line) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::ostringstream out;
    std::ostringstream err;
    const int status =
        biosrt::assets::assets_main(static_cast<int>(line.size()), argv.data(), out, err);
    check(status == 0 || status == 2, "the converter ends with 0 or 2");
    if (status == 2) {
        const std::string message = err.str();
        check(message.starts_with("biosrt-assets: ") && message.find('\n') == message.size() - 1,
              "a failed conversion says why in one line");
    }
    empty_private_folder();
    return 0;
}
