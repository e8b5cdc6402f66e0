// The service fuzz target: runs an input's calls on a fresh runtime until the input or the
// program ends; every way out of the program is a normal end of the input. Memory faults and
// undefined behaviour are the sanitizers' to catch; the rules they cannot see are checked here.
#include <biosrt/biosrt.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/host_options.hpp"
#include "app/key_script.hpp"
#include "app/screen_dump.hpp"
#include "buffer_sizes.hpp"
#include "call_memory.hpp"
#include "display/colour_services.hpp"
#include "display/limits.hpp"
#include "display/line_overrides.hpp"
#include "display/tile_patterns.hpp"
#include "extras/debug_text.hpp"
#include "extras/file_save.hpp"
#include "extras/memory_files.hpp"
#include "fuzz_run.hpp"
#include "fuzz_target.hpp"
#include "input/key_recorder.hpp"
#include "os/terminal_keys.hpp"
#include "render/compose.hpp"
#include "render/screen_output.hpp"
#include "runtime/frame_tick.hpp"
#include "runtime/program_end.hpp"
#include "runtime/runtime_control.hpp"
#include "service/dispatch.hpp"

namespace biosrt::fuzz {
namespace {

constexpr uint16_t kCallerDs = 0xD5D5;
constexpr uint16_t kCallerEs = 0xE5E5;

// KEY_READ again and again, as a client polling the buttons; enough to reach the poll tick.
constexpr int kPollsPerRepeatCode = 1000;

uint8_t low(uint16_t word) {
    return static_cast<uint8_t>(word);
}
uint8_t high(uint16_t word) {
    return static_cast<uint8_t>(word >> 8);
}
uint32_t make_dword(uint16_t low, uint16_t high) {
    return static_cast<uint32_t>(high) << 16 | low;
}

struct ResultWords {
    bool ax = false;
    bool dx = false;
};

ResultWords result_words(Family family, const Registers& in) {
    const uint8_t function = in.ah();
    switch (family) {
        case Family::kDisplay:
            switch (function) {
                case 0x11:
                case 0x16:
                case 0x18:
                case 0x1C:
                    return {true, true};
                case 0x01:
                case 0x06:
                case 0x0D:
                case 0x0F:
                case 0x14:
                case 0x1A:
                case 0x1E:
                case 0x20:
                    return {true, false};
                case 0x08:
                    return {in.cx == 0, false};
                default:
                    return {};
            }
        case Family::kKey:
            return {function == 0x00, false};
        case Family::kSystem:
            return {function == 0x03 || function == 0x0A || function == 0x12, function == 0x03};
        case Family::kClock:
            return {function == 0x02, false};
        default:
            return {};
    }
}

ServiceGroup& group_of(Runtime& runtime, Family family) {
    switch (family) {
        case Family::kKey:
            return runtime.key_group;
        case Family::kSystem:
            return runtime.system_group;
        case Family::kClock:
            return runtime.clock_group;
        default:
            return runtime.display_group;
    }
}

std::size_t buffer_bytes(Family family, const Registers& regs) {
    switch (family) {
        case Family::kSystem:
            return system_buffer_bytes(regs);
        case Family::kClock:
            return clock_buffer_bytes(regs);
        case Family::kKey:
            return 0;
        default:
            return display_buffer_bytes(regs);
    }
}

void run_group(FuzzRun& run, const FuzzCall& call) {
    const Family family = call.family();
    Registers in{make_word(low(call.ax), call.function),
                 call.bx,
                 call.cx,
                 call.dx,
                 call.si,
                 call.di,
                 kCallerDs,
                 kCallerEs};
    if (family == Family::kSystem && call.function == 0x02) {
        in.cx = capped_wait_frames(in.cx);
    }
    CallMemory memory(call.content, call.null_buffer());
    // DS:SI and ES:SI go to blocks of no bytes: no service of a group reads them.
    const biosrt::CallerBuffers buffers{memory.block(buffer_bytes(family, in)), memory.block(0),
                                        memory.block(0)};
    const int calls = family == Family::kKey && call.repeat_code() != 0
                          ? call.repeat_code() * kPollsPerRepeatCode
                          : 1;
    ServiceGroup& group = group_of(run.runtime, family);
    for (int n = 0; n < calls; ++n) {
        Registers regs = in;
        dispatch(run.runtime, group, regs, buffers);
        check_registers(family, in, regs, call);
    }
}

// The runtime's FrameBuffer and HostScreen lie inside larger objects, where ASan sees no
// boundary; composing and showing into blocks of their own puts every stray pixel in a red zone.
void render_apart(Runtime& runtime) {
    const auto frame = std::make_unique<FrameBuffer>();
    const auto screen = std::make_unique<HostScreen>();
    ScreenOutput output = runtime.screen_output;
    compose_frame(runtime.display, *runtime.layer_planes, *frame);
    if (runtime.display.uses_4bpp_form()) {
        output_frame<PixelForm::k4bpp>(output, *frame, *screen);
    } else {
        output_frame<PixelForm::k2bpp>(output, *frame, *screen);
    }
    draw_screen_frame(output, *screen);
}

void run_routine(FuzzRun& run, const FuzzCall& call) {
    Runtime& runtime = run.runtime;
    DisplayState& display = runtime.display;
    CallMemory memory(call.content, call.null_buffer());
    constexpr int kRoutines = 25;
    switch (call.function % kRoutines) {
        case 0:
            set_line_override(display, high(call.ax), low(call.ax), call.bx, call.cx, call.dx,
                              call.si);
            break;
        case 1:
            set_colour_mode(display, call.ax);
            break;
        case 2:
            (void)get_colour_mode(display);
            break;
        case 3:
            set_palette_colour(display, call.bx, call.cx, call.dx);
            break;
        case 4:
            (void)get_palette_colour(display, call.bx, call.cx);
            break;
        case 5:
            set_tiles_4bpp(display, call.bx, call.cx,
                           memory.block(tile_bytes_4bpp(display.colour_mode, call.bx, call.cx)));
            break;
        case 6:
            get_tiles_4bpp(display, call.bx, call.cx,
                           memory.block(tile_bytes_4bpp(display.colour_mode, call.bx, call.cx)));
            break;
        case 7:
            set_shade_rgb_table(display, memory.block(kShadeRgbTableBytes));
            break;
        case 8:
            set_output_layout(runtime.screen_output, runtime.keyboard, run.pc.screen, call.ax,
                              static_cast<const uint8_t*>(memory.block(kKeyMapCodes)));
            break;
        case 9:
            // The routine itself takes a table always; the entry is the one that allows none.
            if (!call.null_buffer()) {
                runtime.keyboard.set_key_map(
                    static_cast<const uint8_t*>(memory.block(kKeyMapCodes)));
            }
            break;
        case 10:
            debug_print(*std::make_unique<HostScreen>(), call.ax, call.bx, call.cx,
                        memory.text(call.unterminated_text(),
                                    debug_text_cells(call.ax, call.bx, call.cx), '\0'),
                        low(call.dx), low(call.si));
            break;
        case 11:
            tick_frame(runtime);
            break;
        case 12:
            runtime.keyboard.runtime_flags.store(low(call.ax));
            break;
        case 13:
            start_runtime(runtime, {call.bx, call.cx});
            break;
        case 14:
            stop_runtime(runtime);
            break;
        case 15:
            display.clear_tiles();
            break;
        case 16:
            display.set_mono_model();
            break;
        case 17:
            exit_path(runtime);
        case 18:
            fatal_stop(runtime, memory.stop_text(call.unterminated_text()));
        case 19:
            unsupported_service_stop(runtime, memory.stop_text(call.unterminated_text()));
        case 20:
            // The host's --frames option, counted from now.
            runtime.frame_limit = runtime.ticks_completed + low(call.bx);
            break;
        case 21:
            render_apart(runtime);
            break;
        case 22:
            // The host clock moves on by up to 497 days at each reading, over midnights,
            // month and year ends.
            run.clock_step = static_cast<int64_t>(make_dword(call.bx, call.cx));
            break;
        case 23:
            // A run that has ticked for a long time: TickCount near or at its wrap.
            runtime.tick_count = make_dword(call.bx, call.cx);
            break;
        case 24:
            run.backend.queue(call.content);
            break;
    }
}

// The recorder's script, read back by the key-script parser, delivers the recorded bytes in
// the recorded order at the recorded ticks. The content is pairs of a tick step (low four
// bits) and a scan code; ticks never go back, as in a session.
void key_recorder_round_trip(const FuzzCall& call) {
    std::ostringstream script;
    KeyRecorder recorder(script);
    std::vector<std::pair<uint64_t, uint8_t>> recorded;
    uint32_t tick = make_dword(call.bx, call.cx);
    for (std::size_t i = 0; i + 1 < call.content.size(); i += 2) {
        const uint32_t step = call.content[i] & 0x0F;
        if (tick > UINT32_MAX - step) {
            break;
        }
        tick += step;
        recorder.record(tick, call.content[i + 1]);
        recorded.emplace_back(std::max<uint32_t>(tick, 1), call.content[i + 1]);
    }
    recorder.finish(tick, (call.ax & 1) != 0);
    const KeyScriptResult parsed = parse_key_script(script.str());
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n%s\n", script.str().c_str(), parsed.error.c_str());
        fail("the key recorder wrote a script the parser refuses", call);
    }
    std::vector<std::pair<uint64_t, uint8_t>> replayed;
    for (const ScriptEvent& event : parsed.script) {
        for (const uint8_t code : event.codes) {
            replayed.emplace_back(event.tick, code);
        }
    }
    if (replayed != recorded) {
        std::fprintf(stderr, "%s\n", script.str().c_str());
        fail("the recorded key script replays other bytes", call);
    }
}

// The screenshot name of the command-line runs' client, in the fuzz run's folder.
const std::string* client_screenshot = nullptr;

// A client that starts the runtime, waits a few frames, reads the buttons and the clock and
// takes a screenshot, then leaves by returning.
void fuzz_client() {
    ::start_runtime();
    (void)::clock_read_field(6);
    for (int i = 0; i < 3; ++i) {
        ::sys_wait_frames(1);
        (void)::key_read();
    }
    if (client_screenshot != nullptr) {
        (void)::save_screenshot(client_screenshot->c_str());
    }
}

// The program's messages go nowhere while a command-line run is fuzzed: the C++ streams, and
// the standard output itself, where help, version and dumps are written with stdio.
class MutedStreams {
  public:
    MutedStreams() : out_(std::cout.rdbuf(nullptr)), err_(std::cerr.rdbuf(nullptr)) {
        std::fflush(stdout);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            saved_stdout_ = ::dup(STDOUT_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
    }
    ~MutedStreams() {
        std::fflush(stdout);
        std::clearerr(stdout);
        if (saved_stdout_ >= 0) {
            ::dup2(saved_stdout_, STDOUT_FILENO);
            ::close(saved_stdout_);
        }
        std::cout.rdbuf(out_);
        std::cerr.rdbuf(err_);
    }
    MutedStreams(const MutedStreams&) = delete;
    MutedStreams& operator=(const MutedStreams&) = delete;

  private:
    std::streambuf* out_;
    std::streambuf* err_;
    int saved_stdout_ = -1;
};

// biosrt_run with a command line of real small files in the private folder: BX chooses the
// options, the other words their values and files, the content is the key script.
void run_command_line(FuzzRun& run, const FuzzCall& call) {
    std::vector<std::string> arguments = {"biosrt-fuzz", "--headless"};
    const uint16_t options = call.bx;
    const auto add = [&arguments](std::initializer_list<std::string> words) {
        arguments.insert(arguments.end(), words);
    };
    if ((options & 0x0001) != 0) {
        add({"--frames", std::to_string(call.cx % 6)});
    }
    if ((options & 0x0002) != 0) {
        run.files.write(call.di, call.content);
        add({"--keys", run.files.path(call.di)});
    }
    if ((options & 0x0004) != 0) {
        add({"--screen-raw=" + run.files.path(call.dx)});
    }
    if ((options & 0x0008) != 0) {
        add({"--screen-png", run.files.path(call.si)});
    }
    if ((options & 0x0010) != 0) {
        char clock[64];
        std::snprintf(clock, sizeof clock, "%04d-%02d-%02d %02d:%02d:%02d.%02d",
                      1970 + call.di % 140, high(call.di) % 14, low(call.ax) % 33,
                      high(call.ax) % 25, low(call.dx) % 61, high(call.dx) % 61, low(call.si));
        add({"--clock", clock});
    }
    if ((options & 0x0020) != 0) {
        add({"--scale", std::to_string(low(call.ax) % 20)});
    }
    if ((options & 0x0040) != 0) {
        add({"--refresh=" + std::to_string(high(call.ax) * 5)});
    }
    if ((options & 0x0080) != 0) {
        add({"--square-pixels", "--integer-scale", "--fullscreen", "--vsync"});
    }
    if ((options & 0x0100) != 0) {
        add({"--help"});
    }
    if ((options & 0x0200) != 0) {
        add({"--version"});
    }
    if ((options & 0x0400) != 0) {
        add({"--bogus"});
    }
    if ((options & 0x0800) != 0) {
        add({"--", "--frames", "START", "WORDS"});
    }
    if ((options & 0x2000) != 0) {
        // Paced, but at the fastest refresh: the few ticks of a run take milliseconds.
        add({"--realtime", "--refresh", "1000"});
    }
    client_screenshot = (options & 0x1000) != 0 ? &run.files.path(high(call.si)) : nullptr;
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int status = 0;
    {
        const MutedStreams muted;
        status = ::biosrt_run(static_cast<int>(arguments.size()), argv.data(), fuzz_client);
    }
    client_screenshot = nullptr;
    // The client starts the runtime first, so a client error is never right here; 4: the key
    // script's expects did not pass.
    if (status != BIOSRT_RUN_INFO_PRINTED && status != BIOSRT_RUN_EXPECT_FAILED &&
        (status < 0 || status > 2)) {
        fail("biosrt_run ended with a status other than 0, 1, 2, 4 or the one after --help", call);
    }
}

// The screen dumps and the save check on a name of the private folder. A raw dump that was
// written reads back as the screen and its colours.
void write_dumps(FuzzRun& run, const FuzzCall& call) {
    const std::string& path = run.files.path(call.bx);
    switch (call.cx % 3) {
        case 0:
            if (write_screen_raw(path.c_str(), run.pc.screen, run.pc.colours)) {
                const std::vector<uint8_t> expected =
                    screen_raw_bytes(run.pc.screen, run.pc.colours);
                std::vector<uint8_t> saved(expected.size() + 1);
                if (load_memory(path.c_str(), saved.data(),
                                static_cast<uint16_t>(expected.size())) != kFileDone ||
                    !std::equal(expected.begin(), expected.end(), saved.begin())) {
                    fail("a raw dump that was written does not read back", call);
                }
            }
            break;
        case 1:
            (void)write_screen_png(path.c_str(), run.pc.screen, run.pc.colours);
            break;
        case 2:
            (void)save_check(path.c_str());
            break;
    }
}

// The texts a user hands the host: key script files, command lines, clock settings, the
// characters typed at the terminal; the key recorder's scripts, whole command-line runs and
// the screen dumps.
void run_host_input(FuzzRun& run, const FuzzCall& call) {
    const std::string_view text(reinterpret_cast<const char*>(call.content.data()),
                                call.content.size());
    switch (call.function % 7) {
        case 0:
            (void)parse_key_script(text);
            break;
        case 1: {
            // One argument per line, each in a block of its own so a read past its end shows.
            std::vector<std::unique_ptr<char[]>> arguments;
            std::vector<char*> argv;
            std::size_t begin = 0;
            while (begin <= text.size()) {
                const std::size_t end = std::min(text.find('\n', begin), text.size());
                arguments.emplace_back(new char[end - begin + 1]());
                text.copy(arguments.back().get(), end - begin, begin);
                argv.push_back(arguments.back().get());
                begin = end + 1;
            }
            argv.push_back(nullptr);
            (void)parse_host_options(static_cast<int>(argv.size() - 1), argv.data());
            break;
        }
        case 2:
            (void)parse_clock(std::string(text));
            break;
        case 3:
            for (const uint8_t character : call.content) {
                (void)make_code_for_character(character);
            }
            break;
        case 4:
            key_recorder_round_trip(call);
            break;
        case 5:
            run_command_line(run, call);
            break;
        case 6:
            write_dumps(run, call);
            break;
    }
}

void run_call(FuzzRun& run, const FuzzCall& call) {
    switch (call.family()) {
        case Family::kRoutine:
            run_routine(run, call);
            break;
        case Family::kEntry:
            run_entry(run, call);
            break;
        case Family::kScanCodes:
            for (const uint8_t code : call.content) {
                run.pc.deliver_scan_code(code);
            }
            break;
        case Family::kHostInput:
            run_host_input(run, call);
            break;
        default:
            run_group(run, call);
            break;
    }
}

}  // namespace

FuzzRun::FuzzRun() {
    start_runtime(runtime);
}

void fail(const char* what, const FuzzCall& call) {
    std::fprintf(stderr,
                 "service fuzzer: %s (op %02X, function %02X, AX %04X, BX %04X, CX %04X, "
                 "DX %04X, SI %04X, DI %04X)\n",
                 what, call.op, call.function, call.ax, call.bx, call.cx, call.dx, call.si,
                 call.di);
    std::abort();
}

void check_registers(Family family, const Registers& in, const Registers& out,
                     const FuzzCall& call) {
    const ResultWords results = result_words(family, in);
    if (out.bx != in.bx || out.cx != in.cx || out.si != in.si || out.di != in.di ||
        out.ds != in.ds || out.es != in.es) {
        fail("a service changed a register that carries no result", call);
    }
    if ((!results.ax && out.ax != in.ax) || (!results.dx && out.dx != in.dx)) {
        fail("a service without that result changed AX or DX", call);
    }
}

}  // namespace biosrt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace biosrt::fuzz;
    auto run = std::make_unique<FuzzRun>();
    CallReader reader(data, size);
    try {
        while (const std::optional<FuzzCall> call = reader.next()) {
            run_call(*run, *call);
            if (!biosrt::is_colour_mode(run->runtime.display.colour_mode)) {
                fail("the ColourMode left 0-3", *call);
            }
        }
    } catch (const biosrt::ProgramEnd&) {
        // A way out of the program: the normal end of this input.
    }
    return 0;
}
