// The files F12 and F6 write: biosrt-YYYYMMDD-HHMMSS-NNN.png (or .gif) in the current folder,
// NNN counting the files of that second from 000, never a name that is taken; and what goes
// into them, with the lines the window says about them on stderr.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "backends/capture_control.hpp"
#include "pc/host_screen.hpp"

namespace biosrt {

// The name for `number` at local time `when`, ending in `extension`.
std::string screenshot_name(std::time_t when, int number, const char* extension = "png");

// Creates the first free name of that second, empty, so that nobody else's file is ever
// overwritten; nothing (with errno set) when none could be created.
std::optional<std::string> create_screenshot_file(std::time_t when, const char* extension = "png");

// F12: the screen into a new screenshot file, written by `write_png` as --screen-png writes
// it; its name, or why there is none, on stderr after `program`.
void write_screenshot(const std::string& program,
                      bool (*write_png)(const char* path, const HostScreen&,
                                        const HostColourTable&),
                      const HostScreen& screen, const HostColourTable& colours);

// F6: stops the GIF recording that runs or starts one into a new file, and says so on stderr.
// False when no file could be made for it (why, after `program`, on stderr).
bool toggle_gif_capture(CaptureControl& capture, const std::string& program);

}  // namespace biosrt
