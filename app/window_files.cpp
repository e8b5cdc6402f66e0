// Key files and pad maps, read and parsed before the window opens.
#include "app/window_files.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/text_file.hpp"
#include "os/echo_quote.hpp"

namespace biosrt {
namespace {

// On failure the reason comes from errno as read_text_file left it, so no call that may change
// errno belongs between the read and the message. On success error is not touched.
std::optional<std::string> read_or_say(const std::string& path, const std::string& what,
                                       std::string& error) {
    std::optional<std::string> text = read_text_file(path);
    if (!text) {
        error = "cannot read " + what + " " + echo_quote(path) + ": " + std::strerror(errno);
    }
    return text;
}

}  // namespace

std::string default_key_file_path(const char* xdg_config_home, const char* home) {
    // A relative XDG_CONFIG_HOME is to be ignored, as if it were not set.
    if (xdg_config_home != nullptr && xdg_config_home[0] == '/') {
        return std::string(xdg_config_home) + "/biosrt/keys.conf";
    }
    // An empty HOME counts as unset; otherwise the path would start at the root folder, as
    // /.config/biosrt/keys.conf.
    if (home != nullptr && home[0] != '\0') {
        return std::string(home) + "/.config/biosrt/keys.conf";
    }
    return {};
}

std::string load_window_files(const HostOptions& options, WindowOptions& window) {
    std::string error;
    std::string key_file;
    if (options.key_file) {
        // The word none gives an empty path, which skips the key file and the default one too; a
        // file of that name can still be given as ./none.
        key_file = *options.key_file == "none" ? std::string() : *options.key_file;
    } else {
        key_file = default_key_file_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
        std::error_code ignored;
        // Only the default file may be missing without a word. A file named by option skips this
        // test, so its absence is reported by the read below.
        if (!key_file.empty() && !std::filesystem::exists(key_file, ignored)) {
            key_file.clear();
        }
    }
    if (!key_file.empty()) {
        const std::optional<std::string> text = read_or_say(key_file, "key file", error);
        if (!text) {
            return error;
        }
        KeyFileResult parsed = parse_key_file(*text);
        if (!parsed.error.empty()) {
            return echo_quote(key_file) + ":" + parsed.error;
        }
        // This replaces the whole remap, so it has to come before the --map-key assignments, which
        // would otherwise be lost.
        window.key_remap = parsed.remap;
    }
    for (const Assignment& assignment : options.map_keys) {
        window.key_remap.assign(assignment);  // checked when the option was parsed
    }

    // A failure from here on returns with the window's key remap already filled in, so the caller
    // has to go by the returned line, not by what window holds.
    if (!options.pad_map_path.empty()) {
        const std::optional<std::string> text = read_or_say(options.pad_map_path, "pad map", error);
        if (!text) {
            return error;
        }
        PadMapResult parsed = parse_pad_map(*text);
        if (!parsed.error.empty()) {
            return echo_quote(options.pad_map_path) + ":" + parsed.error;
        }
        window.pad_map = parsed.map;
    }
    return {};
}

}  // namespace biosrt
