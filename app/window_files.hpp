// The files a window run reads besides the program: the key file (named, or found where the
// user keeps it) and the pad map.
#pragma once

#include <string>

#include "app/host_options.hpp"

namespace biosrt {

// Where a key file is looked for when none is named: $XDG_CONFIG_HOME/biosrt/keys.conf, or
// ~/.config/biosrt/keys.conf without it; empty when neither variable says where.
std::string default_key_file_path(const char* xdg_config_home, const char* home);

// Fills the window's key remap (the key file's lines, then --map-key over them) and pad map.
// Empty on success, else one line naming the file (and the line) and what is wrong.
std::string load_window_files(const HostOptions& options, WindowOptions& window);

}  // namespace biosrt
