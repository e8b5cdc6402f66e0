// Screenshot names, created with O_EXCL.
#include "backends/screenshot_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace biosrt {
namespace {

constexpr int kNamesPerSecond = 1000;

}  // namespace

std::string screenshot_name(std::time_t when, int number, const char* extension) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    std::snprintf(name, sizeof name, "biosrt-%04d%02d%02d-%02d%02d%02d-%03d.%.8s",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, number % kNamesPerSecond, extension);
    return name;
}

std::optional<std::string> create_screenshot_file(std::time_t when, const char* extension) {
    for (int number = 0; number < kNamesPerSecond; ++number) {
        std::string name = screenshot_name(when, number, extension);
        const int file = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0) {
            ::close(file);
            return name;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    errno = EEXIST;
    return std::nullopt;
}

}  // namespace biosrt
