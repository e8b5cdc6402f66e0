// A window run on a PC: the process the program was started in keeps the window and runs the
// window session, the program in a child process of the same executable, which reaches the
// window through its side of the channel and never loads SDL.
// The window is SDL's, in a module of its own that is loaded only here, when a window is wanted:
// a run without one maps none of SDL's libraries. The module is the file BIOSRT_WINDOW_MODULE
// names (a bare name is a file in the current folder); else biosrt-sdl.so in the first of these
// folders that holds one: beside the program for the package's own programs (modules/ in the
// build tree, the package's lib/biosrt/ seen from its bin/), then the program's library search
// path: LD_LIBRARY_PATH, its run path (which the build tree's programs and clients built
// against the package or beside biosrt point at the module's folder) and the system's library
// folders. A client never looks beside itself, where whoever may write its folder could plant
// a module. Those folders are the program's own, asked of the loader, since a dlopen by name
// would search those of its caller, which a sanitizer's interceptor is. biosrt-demo needs no
// run path, which would cost each of its libraries a search there at every start. No file is
// loaded that another user could have written or put in place (module_trust.hpp).
#include "app/window_choice.hpp"

#include <dlfcn.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/module_trust.hpp"
#include "app/window_module_entry.hpp"

// Defined by the package's own programs alone (client/package_program.c).
extern "C" const int biosrt_package_program __attribute__((weak));
#include "app/session/program_process.hpp"
#include "app/session/window_session.hpp"
#include "app/session/window_session_start.hpp"
#include "app/window_failure.hpp"
#include "backends/channel/channel_backend.hpp"

namespace biosrt {
namespace {

constexpr const char* kWindowModuleFile = "biosrt-sdl.so";

SessionWindowResult no_module(std::string message) {
    SessionWindowResult result;
    result.failure = WindowFailure::no_module;
    result.message = std::move(message);
    return result;
}

// The folders the module lies in beside the program, in the build tree and installed: none
// but for the package's own programs.
std::vector<std::string> program_folders() {
    if (&biosrt_package_program == nullptr) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    const std::filesystem::path folder = program.parent_path();
    return {folder / BIOSRT_MODULE_FROM_BUILD_PROGRAM, folder / BIOSRT_MODULE_FROM_PROGRAM};
}

// The folders the loader searches for the program's own libraries, in its order.
std::vector<std::string> library_folders() {
    void* program = dlopen(nullptr, RTLD_LAZY);
    Dl_serinfo size{};
    if (program == nullptr || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) {
        return {};
    }
    const std::unique_ptr<Dl_serinfo, decltype(&std::free)> info(
        static_cast<Dl_serinfo*>(std::malloc(size.dls_size)), &std::free);
    if (info == nullptr) {
        return {};
    }
    *info = size;
    if (dlinfo(program, RTLD_DI_SERINFO, info.get()) != 0) {
        return {};
    }
    std::vector<std::string> folders;
    for (unsigned int i = 0; i < info->dls_cnt; ++i) {
        folders.emplace_back(info->dls_serpath[i].dls_name);
    }
    return folders;
}

// The module's path: the first folder that holds it, else "" (the loader's own search by name
// could load one that was never checked).
std::string module_path() {
    if (const char* named = std::getenv("BIOSRT_WINDOW_MODULE");
        named != nullptr && named[0] != '\0') {
        return std::strchr(named, '/') != nullptr ? named : std::string("./") + named;
    }
    for (const auto& folders : {program_folders(), library_folders()}) {
        for (const std::string& folder : folders) {
            const std::string path = folder + "/" + kWindowModuleFile;
            if (access(path.c_str(), F_OK) == 0) {
                return path;
            }
        }
    }
    return "";
}

SessionWindowResult open_window_module(const WindowOptions& options) {
    const std::string file = module_path();
    if (file.empty()) {
        return no_module(std::string(kWindowModuleFile) +
                         ": cannot open shared object file: No such file or directory");
    }
    const TrustedFile trusted = trusted_file(file);
    if (!trusted.error.empty()) {
        return no_module(trusted.error);
    }
    // Never unloaded: its code runs until the process ends, in the backend and in what SDL
    // leaves behind at exit.
    void* module = dlopen(trusted.path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (module == nullptr) {
        return no_module(dlerror());
    }
    const WindowModuleEntry entry = window_module_entry(module, file);
    if (!entry.error.empty()) {
        return no_module(entry.error);
    }
    return entry.module->open(options);
}

}  // namespace

bool program_of_window_session() {
    return program_channel_named();
}

void take_program_streams() {
    restore_program_streams();
}

std::optional<WindowSessionEnd> run_window_session(const WindowSessionStart& start) {
    SessionWindowResult opened = open_window_module(start.window);
    if (opened.backend == nullptr) {
        return WindowSessionEnd{
            report_window_failure(opened.failure, opened.message, start.program)};
    }
    return keep_window_session(*opened.backend, start);
}

WindowBackendResult open_window_backend(const WindowOptions&) {
    WindowBackendResult result;
    result.failure = WindowFailure::no_display;
    const std::optional<ProgramChannel> channel = take_program_channel();
    if (!channel) {
        result.message = std::string(kProgramChannelVariable) + " names no channel";
        return result;
    }
    result.backend = ChannelBackend::join(channel->channel_fd, channel->picture_fd, result.message);
    // The program's end signals are in place by now.
    unblock_end_signals();
    if (result.backend != nullptr) {
        result.failure = WindowFailure::none;
    }
    return result;
}

}  // namespace biosrt
