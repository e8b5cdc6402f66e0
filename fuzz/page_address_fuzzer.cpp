// The page-address target: the search part of a page's address as the page reads it before
// the program starts (app/web/), then its lines as the program's options. What the page
// passes on is one option a line, and names no file but the standard error of trace=-.
// The input is the address's search part up to its first NUL, as the page's C string.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/host_options.hpp"
#include "app/key_script.hpp"
#include "app/web/page_arguments.hpp"
#include "fuzz_check.hpp"
#include "fuzz_target.hpp"

namespace biosrt::fuzz {
namespace {

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

void check_options(const std::vector<std::string>& lines) {
    std::vector<std::string> words = {"page"};
    words.insert(words.end(), lines.begin(), lines.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    const HostOptionsResult parsed = parse_host_options(static_cast<int>(argv.size()), argv.data());
    if (!parsed.error.empty()) {
        check_error_line(parsed.error);
        return;
    }
    for (const NamedFile& file : parsed.options.files) {
        check(file.path == "-", "a page names no file but the standard error");
    }
}

}  // namespace
}  // namespace biosrt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace biosrt;
    using namespace biosrt::fuzz;
    std::string_view query(reinterpret_cast<const char*>(data), size);
    query = query.substr(0, query.find('\0'));
    const PageStart start = page_start(query);
    if (!start.reply.empty() && start.reply.front() == '!') {
        check(!start.key_script, "a page that cannot start plays no key script");
        return 0;
    }
    const std::vector<std::string> lines = lines_of(start.reply);
    check(lines == page_arguments(query).arguments, "the page passes on each option a line");
    for (const std::string& line : lines) {
        check(line.starts_with("--"), "each line is an option");
    }
    if (start.key_script) {
        check(parse_key_script(*start.key_script).error.empty(), "the key script is checked");
    }
    check_options(lines);
    return 0;
}
