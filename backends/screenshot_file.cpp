// Screenshot names, created with O_EXCL, and the screenshots and GIFs written into them.
#include "backends/screenshot_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "os/echo_quote.hpp"

namespace biosrt {
namespace {

// Makes timestamped output files in the current folder and fills them. Both F12 and F6 first claim
// a name by creating an empty file, then pass that name to the PNG writer or to the capture
// control, which must accept a path that already exists. Results and failures go to stderr; a
// failed claim leaves its reason in errno for the caller.
constexpr int kNamesPerSecond = 1000;

}  // namespace

std::string screenshot_name(std::time_t when, int number, const char* extension) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    // The remainder keeps the counter at three digits for numbers from 0 up: 7 gives "007", 1000
    // would give "000" again.
    std::snprintf(name, sizeof name, "biosrt-%04d%02d%02d-%02d%02d%02d-%03d.%.8s",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, number % kNamesPerSecond, extension);
    return name;
}

std::optional<std::string> create_screenshot_file(std::time_t when, const char* extension) {
    for (int number = 0; number < kNamesPerSecond; ++number) {
        std::string name = screenshot_name(when, number, extension);
        // O_EXCL makes the test for a taken name and the creation one step, so two processes in
        // the same second cannot get the same file.
        const int file = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0) {
            ::close(file);
            return name;
        }
        // Only a taken name is worth another number; an error such as a missing write permission
        // ends the search at once.
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    errno = EEXIST;
    return std::nullopt;
}

void write_screenshot(const std::string& program,
                      bool (*write_png)(const char* path, const HostScreen&,
                                        const HostColourTable&),
                      const HostScreen& screen, const HostColourTable& colours) {
    const std::optional<std::string> name = create_screenshot_file(std::time(nullptr));
    if (!name) {
        // Copied first, as the calls that build the message may change errno.
        const int error = errno;
        std::error_code ignored;
        std::cerr << program << ": cannot create a screenshot file in "
                  << path_quote(std::filesystem::current_path(ignored).string()) << ": "
                  << std::strerror(error) << '\n';
        return;
    }
    if (!write_png(name->c_str(), screen, colours)) {
        std::error_code ignored;
        // The file has existed since its name was claimed, so a failed write would otherwise leave
        // an empty or partial one behind.
        std::filesystem::remove(*name, ignored);
        std::cerr << program << ": cannot write the screenshot " << path_quote(*name) << '\n';
        return;
    }
    std::cerr << program << ": screenshot " << path_quote(*name) << '\n';
}

bool toggle_gif_capture(CaptureControl& capture, const std::string& program) {
    if (capture.capturing()) {
        std::cerr << capture.stop_capture() << '\n';
    } else if (const auto name = create_screenshot_file(std::time(nullptr), "gif"); name) {
        std::cerr << capture.start_capture(*name) << '\n';
    } else {
        const int error = errno;
        std::error_code ignored;
        std::cerr << program << ": cannot create a GIF file in "
                  << std::filesystem::current_path(ignored).string() << ": " << std::strerror(error)
                  << '\n';
        return false;
    }
    return true;
}

}  // namespace biosrt
