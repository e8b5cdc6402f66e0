// biosrt_run: parses the host options, creates the backend, the virtual PC and the runtime,
// binds the entry table and runs the client's start-up code until a way out ends it.
#include <biosrt/biosrt.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/host_options.hpp"
#include "app/key_script.hpp"
#include "app/screen_dump.hpp"
#include "app/state_dump.hpp"
#include "app/text_file.hpp"
#include "app/window_files.hpp"
#include "backends/headless/headless_backend.hpp"
#include "backends/sdl/sdl_backend.hpp"
#include "pc/virtual_pc.hpp"
#include "runtime/program_end.hpp"
#include "runtime/runtime.hpp"
#include "runtime/runtime_control.hpp"
#include "service/entry_table.hpp"

namespace biosrt {
namespace {

constexpr int kUsageError = 2;

std::string program_name(int argc, char** argv) {
    if (argc < 1 || argv[0] == nullptr) {
        return "biosrt";
    }
    const std::string path = argv[0];
    return path.substr(path.find_last_of('/') + 1);
}

// The command tail as DOS lays it out: its length at 80h, the text from 81h, a carriage return.
ProgramSegmentPrefix make_prefix(const std::vector<std::string>& arguments) {
    std::string tail;
    for (const std::string& argument : arguments) {
        tail += ' ' + argument;
    }
    tail = tail.substr(0, 126);
    ProgramSegmentPrefix prefix{};
    prefix[0x80] = static_cast<uint8_t>(tail.size());
    std::copy(tail.begin(), tail.end(), prefix.begin() + 0x81);
    prefix[0x81 + tail.size()] = 0x0D;
    return prefix;
}

std::optional<KeyScript> load_key_script(const std::string& path, const std::string& program) {
    const std::optional<std::string> text = read_text_file(path);
    if (!text) {
        std::cerr << program << ": cannot read key script " << path << ": " << std::strerror(errno)
                  << '\n';
        return std::nullopt;
    }
    KeyScriptResult parsed = parse_key_script(*text);
    if (!parsed.error.empty()) {
        std::cerr << program << ": " << path << ':' << parsed.error << '\n';
        return std::nullopt;
    }
    return std::move(parsed.script);
}

// Why a dump could not be written to `path` at the end of the run; empty when it can. Checked
// before the run, so a mistyped directory does not cost the whole run.
std::string dump_path_problem(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::is_directory(path, error)) {
        return "it is a directory";
    }
    const fs::path parent = fs::path(path).parent_path();
    const fs::path directory = parent.empty() ? fs::path(".") : parent;
    if (!fs::is_directory(directory, error)) {
        return "no directory " + directory.string();
    }
    if (::access(directory.c_str(), W_OK) != 0) {
        return "directory " + directory.string() + " is not writable";
    }
    return {};
}

// Why the state dump folder could not be made or written at the end; empty when it can.
std::string dump_folder_problem(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists(path, error)) {
        if (!fs::is_directory(path, error)) {
            return "it is not a directory";
        }
        return ::access(path.c_str(), W_OK) != 0 ? "it is not writable" : "";
    }
    return dump_path_problem(path);
}

// F8 without --dump-state writes its numbered folders here.
constexpr const char* kDefaultDumpRoot = "biosrt-state";

struct EntryTableBinding {
    EntryTableBinding(Runtime& runtime, const ProgramSegmentPrefix& prefix) {
        bind_entry_table(&runtime, &prefix);
    }
    ~EntryTableBinding() { bind_entry_table(nullptr); }
    EntryTableBinding(const EntryTableBinding&) = delete;
    EntryTableBinding& operator=(const EntryTableBinding&) = delete;
};

int run(const HostOptions& options, const std::string& program, void (*client_start)()) {
    for (const std::string* dump : {&options.screen_raw_path, &options.screen_png_path}) {
        if (dump->empty()) {
            continue;
        }
        if (const std::string problem = dump_path_problem(*dump); !problem.empty()) {
            std::cerr << program << ": cannot write " << *dump << ": " << problem << '\n';
            return kUsageError;
        }
    }
    if (!options.dump_state_path.empty()) {
        if (const std::string problem = dump_folder_problem(options.dump_state_path);
            !problem.empty()) {
            std::cerr << program << ": cannot write " << options.dump_state_path << ": " << problem
                      << '\n';
            return kUsageError;
        }
    }
    KeyScript script;
    if (!options.keys_path.empty()) {
        auto loaded = load_key_script(options.keys_path, program);
        if (!loaded) {
            return kUsageError;
        }
        script = std::move(*loaded);
    }

    std::unique_ptr<Backend> backend;
    SdlBackend* window_backend = nullptr;
    const bool headless = options.headless || !options.keys_path.empty();
    if (!headless) {
        SdlOptions window_options = options.window;
        window_options.title = options.title.empty() ? program : options.title;
        window_options.program = program;
        window_options.write_png = write_screen_png;
        if (const std::string error = load_window_files(options, window_options); !error.empty()) {
            std::cerr << program << ": " << error << '\n';
            return kUsageError;
        }
        SdlBackendResult window = create_sdl_backend(window_options);
        if (window.failure == SdlBackendResult::Failure::record_file ||
            window.failure == SdlBackendResult::Failure::no_such_display) {
            std::cerr << program << ": " << window.message << '\n';
            return kUsageError;
        }
        if (window.backend == nullptr) {
            std::cerr << program << ": no display available, running headless\n";
        }
        window_backend = window.backend.get();
        backend = std::move(window.backend);
    }
    if (backend == nullptr) {
        auto headless_backend = std::make_unique<HeadlessBackend>(std::move(script), std::cout);
        // Without a window the user asked for, the program keeps the window's pace rather
        // than spinning a processor flat out.
        if (options.realtime || !headless) {
            headless_backend->set_retrace_rate(options.window.refresh_hz);
        }
        backend = std::move(headless_backend);
    }

    const HostClock clock = options.clock ? HostClock(*options.clock, true) : HostClock();
    VirtualPc pc(*backend, clock);
    Runtime runtime(pc);
    if (window_backend != nullptr) {
        window_backend->follow_keyboard(runtime.keyboard);
    }
    runtime.frame_limit = options.frames;
    const ProgramSegmentPrefix prefix = make_prefix(options.program_arguments);
    RuntimeInspection inspection(
        runtime, options.dump_palette,
        options.dump_state_path.empty() ? kDefaultDumpRoot : options.dump_state_path, program);
    if (window_backend != nullptr) {
        window_backend->set_state_inspection(&inspection);
    }

    int exit_code = 0;
    {
        // Unbound however the client leaves, so no entry can reach this runtime after it.
        const EntryTableBinding binding(runtime, prefix);
        try {
            client_start();
            // A start-up code that simply returns leaves the way its main routine would.
            exit_path(runtime);
        } catch (const ProgramEnd& end) {
            exit_code = end.exit_code;
        }
    }
    if (window_backend != nullptr) {
        window_backend->set_state_inspection(nullptr);
    }

    bool dumped = true;
    if (!options.screen_raw_path.empty() &&
        !write_screen_raw(options.screen_raw_path.c_str(), pc.screen, pc.colours)) {
        std::cerr << program << ": cannot write " << options.screen_raw_path << '\n';
        dumped = false;
    }
    if (!options.screen_png_path.empty() &&
        !write_screen_png(options.screen_png_path.c_str(), pc.screen, pc.colours)) {
        std::cerr << program << ": cannot write " << options.screen_png_path << '\n';
        dumped = false;
    }
    if (!options.dump_state_path.empty()) {
        const std::string failed =
            write_state_dump(options.dump_state_path, runtime, options.dump_palette);
        if (!failed.empty()) {
            std::cerr << program << ": cannot write " << failed << '\n';
            dumped = false;
        }
    }
    // A dump the user asked for and did not get must not pass for success.
    return dumped ? exit_code : 1;
}

}  // namespace
}  // namespace biosrt

extern "C" int biosrt_run(int argc, char** argv, void (*client_start)(void)) {
    const std::string program = biosrt::program_name(argc, argv);
    const biosrt::HostOptionsResult parsed = biosrt::parse_host_options(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << program << ": " << parsed.error << '\n';
        return biosrt::kUsageError;
    }
    if (parsed.options.help) {
        std::cout << biosrt::host_options_help(program);
        return 0;
    }
    if (parsed.options.version) {
        std::cout << program << " (biosrt " << BIOSRT_VERSION << ")\n";
        return 0;
    }
    if (client_start == nullptr) {
        std::cerr << program << ": no start-up code given\n";
        return biosrt::kUsageError;
    }
    return biosrt::run(parsed.options, program, client_start);
}
