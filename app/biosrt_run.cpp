// biosrt_run: parses the host options, creates the backend, the virtual PC and the runtime,
// binds the entry table and runs the client's start-up code until a way out ends it.
#include <biosrt/biosrt.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include "app/call_watch_setup.hpp"
#include "app/gif_capture.hpp"
#include "app/host_options.hpp"
#include "app/key_script.hpp"
#include "app/output_paths.hpp"
#include "app/screen_checks.hpp"
#include "app/screen_dump.hpp"
#include "app/script_files.hpp"
#include "app/session/window_session_start.hpp"
#include "app/session_file_extras.hpp"
#include "app/standard_streams.hpp"
#include "app/state_dump.hpp"
#include "app/window_capture.hpp"
#include "app/window_choice.hpp"
#include "app/window_failure.hpp"
#include "app/window_files.hpp"
#include "backends/channel/program_session.hpp"
#include "backends/headless/headless_backend.hpp"
#include "extras/file_save.hpp"
#include "extras/pixel_explain.hpp"
#include "os/echo_quote.hpp"
#include "os/end_signals.hpp"
#include "pc/virtual_pc.hpp"
#include "render/screen_output.hpp"
#include "runtime/program_end.hpp"
#include "runtime/runtime.hpp"
#include "runtime/runtime_control.hpp"
#include "service/entry_table.hpp"

namespace biosrt {
namespace {

constexpr int kUsageError = BIOSRT_RUN_USAGE_ERROR;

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

// Read in pieces, so a script from a pipe works and no input is ever held whole. The files its
// events name must lie inside its folder (their failure pictures inside `output_folder`
// when one is given).
std::optional<KeyScriptResult> load_key_script(const std::string& path,
                                               const std::string& output_folder,
                                               const std::string& program) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    KeyScriptParser parser;
    bool read_failed = file == nullptr;
    if (file != nullptr) {
        char chunk[65536];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 &&
               parser.add(std::string_view(chunk, got))) {
        }
        read_failed = std::ferror(file) != 0;
        const int read_error = errno;
        std::fclose(file);
        errno = read_error;
    }
    if (read_failed) {
        std::cerr << program << ": cannot read key script " << echo_quote(path) << ": "
                  << std::strerror(errno) << '\n';
        return std::nullopt;
    }
    KeyScriptResult parsed = parser.finish();
    if (parsed.error.empty()) {
        parsed.error = event_file_problem(parsed.tick_events, script_folder(path), output_folder);
    }
    if (!parsed.error.empty()) {
        std::cerr << program << ": " << echo_quote(path) << ':' << parsed.error << '\n';
        return std::nullopt;
    }
    return parsed;
}

// An output on a stream that was closed at the start would vanish unseen: one line.
bool stream_open(int fd, std::string_view option, const std::string& program) {
    if (!standard_stream_closed(fd)) {
        return true;
    }
    std::cerr << program << ": cannot write " << stream_words(fd) << " (" << option
              << "): it was closed when the program started\n";
    return false;
}

// Two options or events on one file, or an output the final write could not make: one line,
// before the program starts.
bool files_usable(const HostOptions& options, const std::vector<NamedFile>& event_files,
                  const std::string& program) {
    std::vector<NamedFile> files = files_of_the_run(options);
    files.insert(files.end(), event_files.begin(), event_files.end());
    if (const std::string problem = shared_file_problem(files); !problem.empty()) {
        std::cerr << program << ": " << problem << '\n';
        return false;
    }
    if (!options.explain.empty() &&
        !stream_open(std::any_of(files.begin(), files.end(), writes_standard_output) ? 2 : 1,
                     "--explain", program)) {
        return false;
    }
    for (const NamedFile& file : files) {
        if (!stream_open(written_stream(file), file.option, program)) {
            return false;
        }
    }
    // The events' files are written as their ticks come, each failure said then.
    for (const NamedFile& file : files_of_the_run(options)) {
        if (file.use == FileUse::read || writes_standard_output(file)) {
            continue;
        }
        const std::string problem = file.use == FileUse::write_folder
                                        ? output_folder_problem(file.path)
                                        : output_path_problem(file.path);
        if (!problem.empty()) {
            std::cerr << program << ": cannot write " << echo_quote(file.path) << ": " << problem
                      << '\n';
            return false;
        }
    }
    return true;
}

// All of `length` bytes to the standard output, flushed; false with errno telling why.
bool write_standard_output(const void* bytes, std::size_t length) {
    errno = 0;
    const bool written = std::fwrite(bytes, 1, length, stdout) == length;
    const bool flushed = std::fflush(stdout) == 0;
    if (errno == 0 && !(written && flushed)) {
        errno = EIO;
    }
    return written && flushed;
}

// The dump at `path`, "-" being the standard output; a line with the reason when it fails.
bool write_dump(const std::string& path, const std::vector<uint8_t>& bytes,
                const std::string& program) {
    errno = 0;
    const bool written = path == "-"
                             ? !bytes.empty() && write_standard_output(bytes.data(), bytes.size())
                             : save_encoded(path.c_str(), bytes);
    if (!written) {
        const int error = errno != 0 ? errno : ENOMEM;
        std::cerr << program << ": cannot write "
                  << (path == "-" ? std::string("the standard output") : echo_quote(path)) << ": "
                  << std::strerror(error) << '\n';
    }
    return written;
}

// Help and version go to the standard output, which may refuse them (a full disk, a closed
// pipe): then that is the program's failure, status 1.
int print(const std::string& text, const std::string& program) {
    if (standard_stream_closed(1)) {
        errno = EBADF;
    } else if (write_standard_output(text.data(), text.size())) {
        return BIOSRT_RUN_INFO_PRINTED;
    }
    std::cerr << program << ": cannot write the standard output: " << std::strerror(errno) << '\n';
    return 1;
}

// The --explain answers go to the standard output, or beside a dump there to the standard
// error; a refused write is the run's failure.
bool explain_pixels(const std::string& text, const HostOptions& options,
                    const std::string& program) {
    const bool dump_on_stdout =
        std::any_of(options.files.begin(), options.files.end(), writes_standard_output);
    if (dump_on_stdout) {
        std::cerr << text << std::flush;
        return true;
    }
    if (write_standard_output(text.data(), text.size())) {
        return true;
    }
    std::cerr << program << ": cannot write the standard output: " << std::strerror(errno) << '\n';
    return false;
}

// F8 without --dump-state writes its numbered folders here.
constexpr const char* kDefaultDumpRoot = "biosrt-state";

struct EntryTableBinding {
    EntryTableBinding(Runtime& runtime, const ProgramSegmentPrefix& prefix) {
        bind_entry_table(&runtime, &prefix, true);
    }
    ~EntryTableBinding() { bind_entry_table(nullptr); }
    EntryTableBinding(const EntryTableBinding&) = delete;
    EntryTableBinding& operator=(const EntryTableBinding&) = delete;
};

// The backend the options ask for, or the exit status that ends the program before it starts.
struct ChosenBackend {
    std::unique_ptr<Backend> backend;
    WindowBackend* window = nullptr;           // the same backend when it is a window
    const HeadlessBackend* unpaced = nullptr;  // the same backend when headless and unpaced
    int failure_status = 0;
};

// The window's options with the key file and the pad map read in; nothing when one of them
// is unreadable or malformed, which is said in one line.
std::optional<WindowOptions> window_options_for(const HostOptions& options,
                                                const std::string& program) {
    WindowOptions window_options = options.window;
    window_options.title = options.title.empty() ? program : options.title;
    window_options.program = program;
    window_options.write_png = write_screen_png;
    window_options.end_signal_received = end_signal_received;
    if (const std::string error = load_window_files(options, window_options); !error.empty()) {
        std::cerr << program << ": " << error << '\n';
        return std::nullopt;
    }
    return window_options;
}

ChosenBackend choose_window(const WindowOptions& window_options, const std::string& program) {
    WindowBackendResult opened = open_window_backend(window_options);
    if (opened.backend == nullptr) {
        return {nullptr, nullptr, nullptr,
                report_window_failure(opened.failure, opened.message, program)};
    }
    WindowBackend* window = opened.backend.get();
    return {std::move(opened.backend), window, nullptr, 0};
}

ChosenBackend choose_headless(const HostOptions& options, KeyScript script) {
    // A dump on the standard output keeps it to itself; the stops' text goes to the standard
    // error then.
    const bool dump_on_stdout =
        std::any_of(options.files.begin(), options.files.end(), writes_standard_output);
    auto headless = std::make_unique<HeadlessBackend>(std::move(script),
                                                      dump_on_stdout ? std::cerr : std::cout);
    if (options.realtime) {
        headless->set_retrace_rate(options.window.refresh_hz);
        return {std::move(headless), nullptr, nullptr, 0};
    }
    const HeadlessBackend* unpaced = headless.get();
    return {std::move(headless), nullptr, unpaced, 0};
}

// The host clock: the local time, or the start set, running on with real time from its first
// reading or, unpaced, with the ticks run (`ticks` counts them), so that a run reads the same
// times, and starts with the same TickCount, whenever and however fast it runs.
HostClock host_clock(const std::optional<HostDateTime>& start, std::function<uint64_t()> ticks,
                     double refresh_hz) {
    if (!start) {
        return {};
    }
    if (!ticks) {
        return {*start, true};
    }
    return {*start, [ticks = std::move(ticks), refresh_hz] {
                return static_cast<int64_t>(static_cast<double>(ticks()) * 100 / refresh_hz);
            }};
}

// The client's start-up code on a runtime of its own, until a way out ends it; its exit code,
// or BIOSRT_RUN_CLIENT_ERROR when it called an entry before the runtime start.
int run_client(Runtime& runtime, const HostOptions& options, const std::string& program,
               WindowBackend* window, ScreenChecks& checks, GifCapture& gif, void (*client_start)(),
               const CallTrace*& call_trace, const TraceFile& trace) {
    if (window != nullptr) {
        window->follow_key_map(runtime.keyboard.active_key_map());
        window->follow_output_layout(runtime.screen_output.layout_word);
    }
    runtime.frame_limit = options.frames;
    if (const auto end = checks.end_tick(); end && (!options.frames || *end < *options.frames)) {
        runtime.frame_limit = end;
    }
    runtime.after_tick = [&checks](const Runtime& r) {
        checks.after_tick(r.ticks_completed, r.pc.screen, r.pc.colours,
                          get_output_layout(r.screen_output));
    };
    // A program that replays a session's moment is watched from where it goes on live.
    ProgramSession* const session = window != nullptr ? window->program_session() : nullptr;
    const auto watch = [&runtime, &options, &program, &trace, &call_trace] {
        call_trace = watch_calls(runtime, options, program, trace);
    };
    if (session != nullptr) {
        session->when_live(watch);
        // Taken over by the keyboard, --play's script asks no more of the run.
        session->when_script_over([&runtime, &checks, &options] {
            checks.drop_remaining();
            runtime.frame_limit = options.frames;
        });
    } else {
        watch();
    }
    if (options.stats) {
        runtime.tick_stats = std::make_unique<TickStats>(1.0 / options.window.refresh_hz);
    }
    const ProgramSegmentPrefix prefix = make_prefix(options.program_arguments);
    // Only a window shows the state viewer, writes dumps at once and captures.
    std::optional<RuntimeViewSource> view_source;
    WindowCapture capture(gif, program);
    if (window != nullptr) {
        view_source.emplace(
            runtime, options.dump_palette,
            options.dump_state_path.empty() ? kDefaultDumpRoot : options.dump_state_path, program);
        window->set_state_view_source(&*view_source);
        window->set_capture_control(&capture);
    }
    int exit_code = 0;
    const char* started_without = nullptr;
    {
        // Unbound however the client leaves, so no entry can reach this runtime after it.
        const EntryTableBinding binding(runtime, prefix);
        try {
            client_start();
            // A start-up code that simply returns leaves the way its main routine would.
            exit_path(runtime);
        } catch (const ProgramEnd& end) {
            exit_code = end.exit_code;
        } catch (const StartMissing& missing) {
            started_without = missing.entry;
        }
    }
    if (window != nullptr) {
        window->set_state_view_source(nullptr);
        window->set_capture_control(nullptr);
        // A capture the window started, or --gif's, ends with the run and says so.
        if (const std::string stopped = capture.stop_capture(); !stopped.empty()) {
            std::cerr << stopped << '\n';
        }
    }
    if (started_without != nullptr) {
        // Without the start there is no keyboard, no Esc and no border: the run would go on
        // looking half alive, so it ends at the first service call, before any dump.
        std::cerr << program << ": " << started_without
                  << " was called before start_runtime, which the start-up code must call first\n";
        return BIOSRT_RUN_CLIENT_ERROR;
    }
    return exit_code;
}

// What the run reports beside the dumps: --stats, a trace that could not be written, and
// --explain; false when one of them could not be given.
bool write_run_reports(const HostOptions& options, const VirtualPc& pc, const Runtime& runtime,
                       const std::string& program, TraceFile& trace, const CallTrace* call_trace) {
    if (runtime.tick_stats) {
        std::cerr << program << ": " << runtime.tick_stats->summary() << std::flush;
    }
    bool reported = trace_written(options, program, trace, call_trace);
    if (!options.explain.empty()) {
        std::string text;
        for (const PicturePoint& point : options.explain) {
            text += describe(explain_pixel(runtime.display, pc.colours, point.x, point.y));
        }
        reported &= explain_pixels(text, options, program);
    }
    return reported;
}

// The dumps the options ask for at the end; false when one of them could not be written.
bool write_end_dumps(const HostOptions& options, const VirtualPc& pc, const Runtime& runtime,
                     const std::string& program) {
    bool dumped = true;
    if (!options.screen_raw_path.empty()) {
        dumped &=
            write_dump(options.screen_raw_path, screen_raw_bytes(pc.screen, pc.colours), program);
    }
    if (!options.screen_png_path.empty()) {
        dumped &=
            write_dump(options.screen_png_path, screen_png_bytes(pc.screen, pc.colours), program);
    }
    if (!options.dump_state_path.empty()) {
        const std::string failed =
            write_state_dump(options.dump_state_path, runtime, options.dump_palette);
        if (!failed.empty()) {
            std::cerr << program << ": cannot write " << echo_quote(failed) << ": "
                      << std::strerror(errno) << '\n';
            dumped = false;
        }
    }
    return dumped;
}

// The program on the backend chosen, until a way out ends it; then the dumps and reports. The
// status the run ends with.
int run_program(const ChosenBackend& chosen, ProgramSession* session,
                const std::optional<HostDateTime>& start, const HostOptions& options,
                const std::string& program, ScreenChecks& checks, GifCapture& gif,
                void (*client_start)(), TraceFile& trace) {
    std::function<uint64_t()> ticks;
    if (chosen.unpaced != nullptr) {
        ticks = [unpaced = chosen.unpaced] { return unpaced->retraces(); };
    }
    // A session that plays a script or runs to a tick reads the clock as its headless run does.
    const bool follows_ticks =
        session != nullptr && (!options.play_path.empty() || options.pause_at.has_value());
    if (follows_ticks) {
        ticks = [session] { return session->ticks(); };
    }
    HostClock clock = host_clock(start, ticks, options.window.refresh_hz);
    std::optional<SessionFileExtras> session_files;
    if (session != nullptr) {
        // A window session's program reads the clock and the files through its session.
        session->set_live_clock(std::move(clock), follows_ticks);
        clock = HostClock([session] { return session->read_clock(); });
        session_files.emplace(*session);
    }
    VirtualPc pc(*chosen.backend, std::move(clock));
    Runtime runtime(pc);
    if (session_files) {
        runtime.file_extras = &*session_files;
        // A replay's ticks are seen from the one it shows.
        runtime.first_seen_tick = session->session_start().replay_until;
    }
    const CallTrace* call_trace = nullptr;
    const int exit_code = run_client(runtime, options, program, chosen.window, checks, gif,
                                     client_start, call_trace, trace);
    // A recording, dump or report the user asked for and did not get must not pass for success.
    bool recorded = true;
    if (chosen.window != nullptr) {
        if (const std::string failed = chosen.window->end_recording(); !failed.empty()) {
            std::cerr << program << ": cannot write " << echo_quote(options.window.record_path)
                      << ": " << failed << '\n';
            recorded = false;
        }
    }
    if (exit_code == BIOSRT_RUN_CLIENT_ERROR) {
        return exit_code;
    }
    const bool reported = write_run_reports(options, pc, runtime, program, trace, call_trace);
    const bool dumped = write_end_dumps(options, pc, runtime, program);
    const int checked = checks.finish(runtime.ticks_completed);
    if (!dumped || !reported || !recorded) {
        return 1;
    }
    // A snap not written or an expect that did not pass fails a run that went well otherwise.
    return exit_code != 0 ? exit_code : checked;
}

// How a run ended: with its status, and whether this was the window's process of a window
// session whose program ran, which ends as its program did without going back to the
// program's main.
struct RunEnd {
    int status = 0;
    bool window_session = false;
};

// The CTest screen test that runs the program (BIOSRT_SCREEN_TEST), or null outside one.
const char* screen_test_name() {
    const char* const name = std::getenv("BIOSRT_SCREEN_TEST");
    return name != nullptr && *name != '\0' ? name : nullptr;
}

// How the expects compare and report; in a screen test a missing picture names the ctest
// line that writes it.
ExpectSettings expect_settings(const HostOptions& options, const char* screen_test) {
    ExpectSettings settings{options.update_expected, options.expect_output_path,
                            options.expect_report_path, "--update-expected"};
    if (screen_test != nullptr) {
        settings.update_hint = "BIOSRT_UPDATE_EXPECTED=1 ctest -R " + std::string(screen_test);
    }
    return settings;
}

// Opens --trace's file; one line and false when it cannot be written.
bool open_trace(TraceFile& trace, const HostOptions& options, const std::string& program,
                bool append) {
    if (options.trace_path.empty()) {
        return true;
    }
    if (const std::string problem = trace.open(options.trace_path, append); !problem.empty()) {
        std::cerr << program << ": cannot write " << echo_quote(options.trace_path) << ": "
                  << problem << '\n';
        return false;
    }
    return true;
}

// The program of a window session on its side of the channel: the clock the session started
// with, and, when it replays, its trace going on after the earlier program's and nothing
// written that the replayed ticks wrote then.
int run_session_program(const ChosenBackend& chosen, ProgramSession& session,
                        const HostOptions& options, const std::string& program,
                        KeyScriptResult& script, void (*client_start)()) {
    const uint64_t replayed = session.session_start().replay_until;
    TraceFile trace;
    if (!open_trace(trace, options, program, replayed > 0)) {
        return kUsageError;
    }
    GifSettings gif_settings = options.gif;
    gif_settings.refresh_hz = options.window.refresh_hz;
    GifCapture gif(gif_settings);
    if (!options.gif_path.empty() && replayed == 0) {
        gif.start(options.gif_path);
    }
    std::erase_if(script.tick_events, [replayed](const TickEvent& event) {
        return event.tick <= replayed && event.action != TickAction::end;
    });
    if (session.session_start().script_over) {
        script.tick_events.clear();
    }
    ScreenChecks checks(std::move(script.tick_events), options.play_path,
                        expect_settings(options, screen_test_name()), program, std::cerr, gif);
    return run_program(chosen, &session, session.session_start().clock, options, program, checks,
                       gif, client_start, trace);
}

// The run's key script, read and checked, and whether the program alone ends it.
struct RunScript {
    KeyScriptResult script;
    bool open_end = false;     // no end event and no --frames
    uint64_t script_done = 1;  // the tick of its last event
};

// Nothing when the script or the files the run names cannot be used (said on stderr).
std::optional<RunScript> read_run_script(const HostOptions& options, const std::string& program,
                                         const char* screen_test) {
    // --keys plays its script headless, --play in the window.
    const std::string& script_path =
        !options.keys_path.empty() ? options.keys_path : options.play_path;
    RunScript run_script;
    KeyScriptResult& script = run_script.script;
    if (!script_path.empty()) {
        auto loaded = load_key_script(script_path, options.expect_output_path, program);
        if (!loaded) {
            return std::nullopt;
        }
        script = std::move(*loaded);
    }
    if (!files_usable(options,
                      event_files(script.tick_events, script_folder(script_path),
                                  options.expect_output_path, options.update_expected),
                      program)) {
        return std::nullopt;
    }
    // A script without an end, where no --frames limits the run, leaves its end to the
    // program. A screen test refuses it, as it would hold CTest until its time ran out.
    run_script.open_end = !options.keys_path.empty() && !options.frames && !has_end_event(script);
    run_script.script_done = std::max<uint64_t>(last_event_tick(script), 1);
    if (run_script.open_end && screen_test != nullptr) {
        std::cerr << program << ": the key script " << echo_quote(options.keys_path)
                  << " has no end event and no --frames N limits the run, which would go on "
                     "until the test's time runs out: add a line \""
                  << run_script.script_done << " end\" after its last event\n";
        return std::nullopt;
    }
    return run_script;
}

RunEnd run(const HostOptions& options, const std::string& program, char** argv,
           void (*client_start)()) {
    const char* const screen_test = screen_test_name();
    std::optional<RunScript> run_script = read_run_script(options, program, screen_test);
    if (!run_script) {
        return {kUsageError};
    }
    KeyScriptResult& script = run_script->script;
    // The command line's clock goes over the script's.
    std::optional<HostDateTime> start = options.clock ? options.clock : script.clock;
    std::optional<WindowOptions> window_options;
    if (!options.headless && options.keys_path.empty()) {
        window_options = window_options_for(options, program);
        if (!window_options) {
            return {kUsageError};
        }
        if (!window_options->record_path.empty()) {
            // A recording starts with the clock the run starts with, so it replays alone.
            start = start ? start : HostClock().now();
            window_options->record_frames = options.frames;
        }
        // A page's recording, always made, starts with the clock where one was set.
        window_options->record_clock = start;
    }
    const bool session_program = window_options && program_of_window_session();
    // The program's process of a session opens the trace once it knows what it goes on from.
    TraceFile trace;
    if (!session_program && !open_trace(trace, options, program, false)) {
        return {kUsageError};
    }
    // From here on an end signal ends the run through the exit path, window or not.
    std::optional<EndSignals> end_signals;
    if (window_options && !session_program) {
        end_signals.emplace(remove_unfinished_save);
        const WindowSessionStart session{options, *window_options, program, argv, start, script};
        if (const std::optional<WindowSessionEnd> ended = run_window_session(session)) {
            return {ended->status, ended->program_started};
        }
    }
    if (!end_signals) {
        end_signals.emplace(remove_unfinished_save);
    }
    ChosenBackend chosen = window_options ? choose_window(*window_options, program)
                                          : choose_headless(options, std::move(script.script));
    if (chosen.backend == nullptr) {
        return {chosen.failure_status};
    }
    if (ProgramSession* const session =
            chosen.window != nullptr ? chosen.window->program_session() : nullptr) {
        const int status =
            run_session_program(chosen, *session, options, program, script, client_start);
        session->ended(status);
        return {status};
    }
    GifSettings gif_settings = options.gif;
    gif_settings.refresh_hz = options.window.refresh_hz;
    GifCapture gif(gif_settings);
    if (!options.gif_path.empty()) {
        gif.start(options.gif_path);
    }
    ScreenChecks checks(std::move(script.tick_events), options.keys_path,
                        expect_settings(options, screen_test), program, std::cerr, gif);
    if (run_script->open_end) {
        checks.tell_open_end_after(run_script->script_done);
    }
    return {
        run_program(chosen, nullptr, start, options, program, checks, gif, client_start, trace)};
}

}  // namespace
}  // namespace biosrt

extern "C" int biosrt_run(int argc, char** argv, void (*client_start)(void)) {
    biosrt::take_program_streams();
    // Before anything opens a file that could take a closed stream's number.
    biosrt::open_closed_standard_streams();
    const std::string program = biosrt::program_name(argc, argv);
    // A second run would take the entry table from the first, whose services would then do
    // nothing: refused, the first run goes on untouched.
    if (biosrt::entry_table_bound()) {
        std::cerr << program << ": biosrt_run called during a run: refused, the run goes on\n";
        return biosrt::kUsageError;
    }
    // Before the first write: help into a closed pipe is a failed write, status 1.
    const biosrt::PipeSignalIgnored pipe_ignored;
    const biosrt::HostOptionsResult parsed = biosrt::parse_host_options(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << program << ": " << parsed.error << '\n';
        return biosrt::kUsageError;
    }
    if (parsed.options.help) {
        return biosrt::print(biosrt::host_options_help(program), program);
    }
    if (parsed.options.version) {
        return biosrt::print(program + " (biosrt " + BIOSRT_VERSION + ")\n", program);
    }
    if (client_start == nullptr) {
        std::cerr << program << ": no start-up code given\n";
        return biosrt::kUsageError;
    }
    const biosrt::RunEnd end = biosrt::run(parsed.options, program, argv, client_start);
    if (end.window_session) {
        // The program's process ran the program's main; this one ends as it did.
        std::exit(end.status);
    }
    return end.status;
}
