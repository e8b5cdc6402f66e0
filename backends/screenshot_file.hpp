// The files F12 and F6 write: biosrt-YYYYMMDD-HHMMSS-NNN.png (or .gif) in the current folder,
// NNN counting the files of that second from 000, never a name that is taken.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace biosrt {

// The name for `number` at local time `when`, ending in `extension`.
std::string screenshot_name(std::time_t when, int number, const char* extension = "png");

// Creates the first free name of that second, empty, so that nobody else's file is ever
// overwritten; nothing (with errno set) when none could be created.
std::optional<std::string> create_screenshot_file(std::time_t when, const char* extension = "png");

}  // namespace biosrt
