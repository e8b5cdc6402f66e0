// biosrt_run as a client program's main sees it: the options and their errors, the key
// script's timing, the frame limit, the clock, the command tail and the screen dumps.
#include <biosrt/biosrt.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "run_biosrt.hpp"
#include "temp_dir.hpp"

namespace {

using biosrt::testing::read_file;
using biosrt::testing::run_biosrt;
using biosrt::testing::RunResult;
using biosrt::testing::TempDir;

// What the test clients saw; reset by each test.
struct Seen {
    bool started = false;
    std::vector<uint16_t> keys;  // key_read after each frame
    std::array<uint8_t, 7> clock{};
    uint32_t ticks = 0;
    std::array<uint8_t, 256> prefix{};
    std::string remove_before_end;
    std::string score_file;  // read and written back before the runtime start
    bool score_kept = false;
};
// The clients are plain functions without arguments or results, so they take their input from this
// global and leave what they saw in it.
Seen seen;

// The flag is set before the start call, so a false value afterwards proves that the client was
// not entered at all.
void start_and_note(void) {
    seen.started = true;
    biosrt_start_runtime(0, 0);
}

// Starts a second run from inside the first, then reads the buttons for two frames.
int nested_status = -1;
void run_inside_a_run(void) {
    start_and_note();
    char name[] = "inner";
    char* argv[] = {name, nullptr};
    // The refusal comes back as a status and does not end the program, so the lines below go on
    // with the outer run's services.
    nested_status = biosrt_run(1, argv, start_and_note);
    sys_wait_frames(1);
    seen.keys.push_back(key_read());
    sys_wait_frames(1);
    seen.keys.push_back(key_read());
}

// Reads the buttons after every frame until the run is ended from outside.
void read_keys_forever(void) {
    start_and_note();
    // The loop has no exit of its own: the run ends inside sys_wait_frames. The tick that ends it
    // therefore adds no reading, and a limit of 7 frames leaves 6 entries in seen.keys.
    for (;;) {
        sys_wait_frames(1);
        seen.keys.push_back(key_read());
    }
}

void read_keys_forever_quit_kept(void) {
    start_and_note();
    set_runtime_flags(2);
    for (;;) {
        sys_wait_frames(1);
        seen.keys.push_back(key_read());
    }
}

class BiosrtRunTest : public ::testing::Test {
  protected:
    // This resets once per test. A test that makes two runs and compares their keys must assign a
    // new Seen between them, or the second run's readings are added to the first's. nested_status
    // lies outside Seen and keeps its value.
    void SetUp() override { seen = Seen{}; }
    TempDir dir;
};

// The cases share one directory and run in order, so a refused run must leave its files as they
// were for the next case.
TEST_F(BiosrtRunTest, ABadOptionValueOrKeyScriptIsOneLineAndStatus2BeforeAnythingStarts) {
    std::filesystem::create_directory(dir.file("subdir"));
    const std::string bad_script = dir.write("bad.txt", "# ok\n1 press d\n\n2 tap d\n");
    const std::string script = dir.write("keys.txt", "1 press d\n");
    const std::string missing = dir.file("missing.txt");
    const std::string dangling = dir.file("dangling.png");
    // The link exists but its target does not. The plain error text would be confusing for a path
    // that a directory listing shows, so the expected line adds the reason.
    std::filesystem::create_symlink(dir.file("nothing"), dangling);
    // A name of 256 characters is one more than common Linux file systems allow. The message
    // quotes only the first 60 characters of the path and puts the dots after the closing quote.
    const std::string long_name = dir.file(std::string(256, 'n'));
    const std::string bad_keys = dir.write("keys.conf", "# mine\nw = jump\n");
    const std::string bad_pads = dir.write("pads.map", "a = 9\n");
    // Puts a path in double quotes, as the messages do.
    const auto q = [](const std::string& path) { return '"' + path + '"'; };
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--bogus"}, "biosrt-demo: unknown option \"--bogus\" (see --help)"},
        {{"--headless", "--frames", "0"},
         "biosrt-demo: bad value \"0\" for --frames: expected a whole number of 1 or more"},
        {{"--clock", "2024-06-01"},
         "biosrt-demo: bad value \"2024-06-01\" for --clock: expected a date and time "
         "\"YYYY-MM-DD HH:MM[:SS[.CC]]\" from 1980 to 2099"},
        {{"--keys", missing},
         "biosrt-demo: cannot read key script " + q(missing) + ": No such file or directory"},
        {{"--keys", dir.file("subdir")},
         "biosrt-demo: cannot read key script " + q(dir.file("subdir")) + ": Is a directory"},
        {{"--keys", bad_script},
         "biosrt-demo: " + q(bad_script) +
             ":4: \"tap\" is not an event (press, release, snap, expect, end, clock, gif or "
             "gif-stop)"},
        // Endless, and its first byte is the line's first fault.
        {{"--keys", "/dev/zero"}, "biosrt-demo: \"/dev/zero\":1: a NUL byte in the line"},
        {{"--headless", "--screen-png", dir.file("nowhere/out.png")},
         "biosrt-demo: cannot write " + q(dir.file("nowhere/out.png")) +
             ": No such file or directory"},
        {{"--headless", "--screen-raw", dir.file("subdir")},
         "biosrt-demo: cannot write " + q(dir.file("subdir")) + ": Is a directory"},
        {{"--headless", "--screen-raw", dangling},
         "biosrt-demo: cannot write " + q(dangling) +
             ": No such file or directory (a symbolic link to nothing)"},
        {{"--headless", "--screen-raw", script + "/x"},
         "biosrt-demo: cannot write " + q(script + "/x") + ": Not a directory"},
        {{"--headless", "--screen-png", long_name},
         "biosrt-demo: cannot write \"" + long_name.substr(0, 60) + "\"...: File name too long"},
        // Two options on one file would lose one of them, or the key script itself.
        {{"--keys", script, "--screen-raw", script},
         "biosrt-demo: options --keys and --screen-raw name one file, " + q(script)},
        {{"--headless", "--screen-raw", dir.file("s"), "--screen-png", dir.file("subdir/../s")},
         "biosrt-demo: options --screen-raw and --screen-png name one file, " +
             q(dir.file("subdir/../s"))},
        {{"--headless", "--screen-raw", "-", "--screen-png", "-"},
         "biosrt-demo: options --screen-raw and --screen-png name the standard output"},
        {{"--keys", script, "--expect-report", script},
         "biosrt-demo: options --keys and --expect-report name one file, " + q(script)},
        {{"--headless", "--expect-output", dir.file("subdir"), "--dump-state", dir.file("subdir")},
         "biosrt-demo: options --expect-output and --dump-state name one file, " +
             q(dir.file("subdir"))},
        {{"--headless", "--expect-report", dir.file("nowhere/report.html")},
         "biosrt-demo: cannot write " + q(dir.file("nowhere/report.html")) +
             ": No such file or directory"},
        {{"--headless", "--expect-output", script},
         "biosrt-demo: cannot write " + q(script) + ": Not a directory"},
        // Checked before a window is looked for, so this holds without a display too.
        {{"--record", dir.file("nowhere/r.txt")},
         "biosrt-demo: cannot write " + q(dir.file("nowhere/r.txt")) +
             ": No such file or directory"},
        {{"--record", dir.file("r.txt"), "--headless"},
         "biosrt-demo: option --record needs the window, which --headless and --keys leave out"},
        {{"--record", dir.file("r.txt"), "--screen-raw", dir.file("./r.txt")},
         "biosrt-demo: options --record and --screen-raw name one file, " + q(dir.file("./r.txt"))},
        // The window's files too are read before a window is looked for.
        {{"--key-file", bad_keys}, "biosrt-demo: " + q(bad_keys) + ":2: unknown key \"jump\""},
        {{"--pad-map", bad_pads},
         "biosrt-demo: " + q(bad_pads) + ":1: unknown console button \"9\""},
    };
    for (const auto& c : cases) {
        // A case that was accepted by mistake would enter a client that does not return by itself,
        // so a failure here can show as a hang instead of a failed check.
        const RunResult run = run_biosrt(c.args, read_keys_forever);
        EXPECT_EQ(run.status, 2) << c.line;
        // Comparing the whole text, with its one line end, also fails on a second message.
        EXPECT_EQ(run.err, c.line + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(seen.started) << c.line;
    }
    // One case names this file in two spellings, directly and through subdir/.., and must be
    // refused before either option creates it.
    EXPECT_FALSE(std::filesystem::exists(dir.file("s")));
    // Some cases name the key script as an output too. Opening it for writing before the
    // comparison of names would have emptied it.
    EXPECT_EQ(read_file(script), "1 press d\n");
}

// A state dump writes several files into its folder, so a clash or an obstacle has to be found for
// the single files in it, not just for the folder's own name.
TEST_F(BiosrtRunTest, FilesInTheDumpFolderAndTheDefaultKeyFileAreCheckedBeforeTheRun) {
    const std::string dump = dir.file("d");
    std::filesystem::create_directory(dump);
    // The script lies exactly where the state dump would write its state.json, so running with
    // both options would overwrite the input.
    const std::string script = dir.write("d/state.json", "1 press d\n");
    std::filesystem::create_directory(dir.file("blocked"));
    // A directory that bears the name of a dump file: the folder itself can be written to, but
    // this one file in it cannot.
    std::filesystem::create_directory(dir.file("blocked/tiles.png"));
    std::filesystem::create_directory(dir.file("linked"));
    std::filesystem::create_symlink(dir.file("nothing"), dir.file("linked/state.json"));
    std::filesystem::create_symlink(dir.file("nothing"), dir.file("dangling"));
    std::filesystem::create_directories(dir.file("config/biosrt"));
    // XDG_CONFIG_HOME is pointed at the config directory below, which makes this the default key
    // file. The recording must not replace it although no option names it.
    const std::string key_file = dir.write("config/biosrt/keys.conf", "# mine\n");
    const std::string socket_path = dir.file("socket");
    // Binding the socket leaves a socket file at the path. Opening such a file fails with "No such
    // device or address", an error that regular files and directories do not give.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array, so a long temporary directory could overflow it. The strict
    // comparison leaves room for the zero byte that strcpy adds.
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socket_path.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    const auto q = [](const std::string& path) { return '"' + path + '"'; };
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--keys", script, "--dump-state", dump},
         "biosrt-demo: options --keys and --dump-state name one file, " + q(script)},
        {{"--headless", "--screen-png", dir.file("d/tiles.png"), "--dump-state", dump + "/"},
         "biosrt-demo: options --screen-png and --dump-state name one file, " +
             q(dump + "/tiles.png")},
        {{"--record", dir.file("d/layer1.png"), "--dump-state", dump},
         "biosrt-demo: options --record and --dump-state name one file, " +
             q(dump + "/layer1.png")},
        {{"--record", key_file},
         "biosrt-demo: option --record and the default key file name one file, " + q(key_file)},
        {{"--headless", "--dump-state", dir.file("blocked")},
         "biosrt-demo: cannot write " + q(dir.file("blocked/tiles.png")) + ": Is a directory"},
        {{"--headless", "--dump-state", dir.file("linked")},
         "biosrt-demo: cannot write " + q(dir.file("linked/state.json")) +
             ": No such file or directory (a symbolic link to nothing)"},
        {{"--headless", "--dump-state", dir.file("dangling")},
         "biosrt-demo: cannot write " + q(dir.file("dangling")) +
             ": No such file or directory (a symbolic link to nothing)"},
        {{"--headless", "--screen-raw", socket_path},
         "biosrt-demo: cannot write " + q(socket_path) + ": No such device or address"},
    };
    for (const auto& c : cases) {
        const RunResult run = run_biosrt(c.args, read_keys_forever);
        EXPECT_EQ(run.status, 2) << c.line;
        EXPECT_EQ(run.err, c.line + "\n");
        EXPECT_FALSE(seen.started) << c.line;
    }
    ::unsetenv("XDG_CONFIG_HOME");
    ::close(listener);
    EXPECT_EQ(read_file(script), "1 press d\n");
    // The refused recording must have left the user's key file with its contents.
    EXPECT_EQ(read_file(key_file), "# mine\n");
}

// The inner run must fail without unbinding the outer runtime. Both key readings come after the
// refusal, so they show whether the entries still reach the first run.
TEST_F(BiosrtRunTest, ARunInsideARunIsRefusedAndTheFirstGoesOn) {
    // The client returns before the end, which keeps the run from saying it has none.
    const std::string script = dir.write("keys.txt", "1 press d\n9 end\n");
    const RunResult run = run_biosrt({"--keys", script}, run_inside_a_run);
    EXPECT_EQ(nested_status, 2);
    // The message starts with "inner", the name from the refused call's own argv, not with the
    // name of the run under way.
    EXPECT_EQ(run.err, "inner: biosrt_run called during a run: refused, the run goes on\n");
    EXPECT_EQ(run.status, 0);
    // The script presses d at tick 1 and does not release it, so both frames read the same button.
    EXPECT_EQ(seen.keys, (std::vector<uint16_t>{BUTTON_A_RIGHT, BUTTON_A_RIGHT}))
        << "the first run's services still answer";
}

TEST_F(BiosrtRunTest, HelpAndVersionPrintAndStartNothing) {
    for (const char* word : {"--help", "-h"}) {
        const RunResult help = run_biosrt({word, "--headless"}, read_keys_forever);
        EXPECT_EQ(help.status, BIOSRT_RUN_INFO_PRINTED);
        // With position 0, rfind can match only at the start of the text, so this checks a prefix
        // and not the whole help page.
        EXPECT_EQ(help.out.rfind("Usage: biosrt-demo [OPTION]...", 0), 0u);
        EXPECT_EQ(help.err, "");
    }
    EXPECT_EQ(run_biosrt({"-V"}, read_keys_forever).out.rfind("biosrt-demo (biosrt ", 0), 0u);

    const RunResult version = run_biosrt({"--version"}, read_keys_forever);
    EXPECT_EQ(version.status, BIOSRT_RUN_INFO_PRINTED);
    EXPECT_EQ(version.out, "biosrt-demo (biosrt " BIOSRT_VERSION ")\n");
    // seen is not reset within this test, so this one check covers all four runs above.
    EXPECT_FALSE(seen.started);
}

TEST_F(BiosrtRunTest, ScriptedBytesReachTheKeyboardJustBeforeTheirTicksRead) {
    // Tick 3 and 4: events of one tick act in file order.
    const std::string script = dir.write("keys.txt",
                                         "2 press d\n"
                                         "3 release d\n3 press e\n"
                                         "4 release e\n4 press e\n"
                                         "5 press up\n"
                                         "6 press d\n6 release d\n");
    // The seventh tick ends the run inside the wait, which leaves six readings for ticks 1 to 6.
    const RunResult run = run_biosrt({"--keys", script, "--frames", "7"}, read_keys_forever);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Tick 1 has no event and reads 0. Tick 2 presses d (0x0020), and tick 3 swaps it for e
    // (0x0010). Tick 4 releases and presses e again, so it stays down; in the reverse order it
    // would read 0. Tick 5 adds up (0x0100), giving 0x0110. Tick 6 presses and releases d before
    // the read, so nothing of it shows.
    EXPECT_EQ(seen.keys, (std::vector<uint16_t>{0, 0x0020, 0x0010, 0x0010, 0x0110, 0x0110}));

    // Without this reset the single reading of the next run would follow the six from above.
    seen = Seen{};
    EXPECT_EQ(run_biosrt({"--keys", dir.write("empty.txt", ""), "--frames", "2"}, read_keys_forever)
                  .status,
              0);
    // An empty script is valid and simply presses nothing. Two frames leave one reading.
    EXPECT_EQ(seen.keys, (std::vector<uint16_t>{0}));
}

TEST_F(BiosrtRunTest, AKeyScriptIsReadFromAFifoAsItComes) {
    const std::string fifo = dir.file("keys.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // More than a pipe holds, so the run reads while the writer still writes.
    std::string script = "2 press d\n";
    // 10,000 lines of 10 bytes make about 100,000 bytes, while a Linux pipe holds 65,536 by
    // default. A reader that waited for the writer to finish first would block both sides.
    for (int i = 0; i < 10'000; ++i) {
        script += "# comment\n";
    }
    script += "3 release d\n";
    // Opening a FIFO for writing blocks until a reader opens it, so the writer needs its own
    // thread. The stream is a temporary: its end closes the FIFO, and that gives the reader its
    // end of file.
    std::thread writer([&fifo, &script] { std::ofstream(fifo) << script; });
    const RunResult run = run_biosrt({"--keys", fifo, "--frames", "4"}, read_keys_forever);
    // The thread uses fifo and script by reference, so it must be joined before they go out of
    // scope.
    writer.join();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The release stands behind all the comment lines, so the 0 at tick 3 shows that the script
    // was read to its end.
    EXPECT_EQ(seen.keys, (std::vector<uint16_t>{0, 0x0020, 0}));
}

TEST_F(BiosrtRunTest, FramesEndsAfterTheNthTickWhateverTheRuntimeFlags) {
    const std::string esc = dir.write("esc.txt", "3 press esc\n");
    // RuntimeFlags 2 keeps Esc from ending the program; the frame limit still ends it.
    RunResult run = run_biosrt({"--keys", esc, "--frames", "5"}, read_keys_forever_quit_kept);
    EXPECT_EQ(run.status, 0);
    // Esc goes down at tick 3 and shows in the readings of ticks 3 and 4. Tick 5 reaches the limit
    // and adds none.
    EXPECT_EQ(seen.keys, (std::vector<uint16_t>{0, 0, 0x8000, 0x8000}));

    // With the start-up flags Esc ends the program at the tick that sees it.
    seen = Seen{};
    run = run_biosrt({"--keys", esc, "--frames", "50"}, read_keys_forever);
    EXPECT_EQ(run.status, 0);
    // Ticks 1 and 2 give the two readings. Tick 3 sees Esc and ends the run inside the wait, long
    // before the limit of 50.
    EXPECT_EQ(seen.keys, (std::vector<uint16_t>{0, 0}));
}

// Clients that forget the runtime start and call one entry first.
void draw_before_the_start(void) {
    disp_set_control(CONTROL_LAYER1);
}
void wait_before_the_start(void) {
    sys_wait_frames(1);
}
void read_keys_before_the_start(void) {
    // Should key_read return here, the push would leave an entry, and the test checks that there
    // is none.
    seen.keys.push_back(key_read());
}
void print_before_the_start(void) {
    debug_print(0, 0, "hi", 15, 0);
}
void dispatch_before_the_start(void) {
    ServiceRegisters regs{};
    // The function number goes into AH, the upper half of AX, where dispatch looks for it.
    regs.ax = SYS_WAIT_FRAMES << 8;
    regs.cx = 1;
    dispatch_system(&regs, nullptr);
}
void stop_before_the_start(void) {
    stop_runtime();
}

// Each client calls one entry, and the error line must name that entry. The dispatch_system case
// expects the name of the entry itself, not that of the service requested in AH.
TEST_F(BiosrtRunTest, AnEntryCalledBeforeTheRuntimeStartEndsTheRunWithOneLine) {
    const std::string png = dir.file("screen.png");
    const struct {
        void (*client)(void);
        const char* entry;
    } cases[] = {
        {draw_before_the_start, "disp_set_control"},    {wait_before_the_start, "sys_wait_frames"},
        {read_keys_before_the_start, "key_read"},       {print_before_the_start, "debug_print"},
        {dispatch_before_the_start, "dispatch_system"}, {stop_before_the_start, "stop_runtime"},
    };
    for (const auto& c : cases) {
        const RunResult run = run_biosrt({"--headless", "--screen-png", png}, c.client);
        EXPECT_EQ(run.status, BIOSRT_RUN_CLIENT_ERROR) << c.entry;
        EXPECT_EQ(run.err, std::string("biosrt-demo: ") + c.entry +
                               " was called before start_runtime, which the start-up code must "
                               "call first\n");
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(seen.keys.empty()) << c.entry;
        // Not a way out: the dump of a run that never ran is not written.
        EXPECT_FALSE(std::filesystem::exists(png)) << c.entry;
    }
}

// What a start-up code may do before the start: read its start words, a file, or leave.
void load_then_leave_before_the_start(void) {
    std::memcpy(seen.prefix.data(), biosrt_program_segment_prefix(), seen.prefix.size());
    uint8_t byte = 0;
    // The byte is saved only if the load succeeded, and it is the byte just read, so the file
    // keeps its contents. score_kept becomes true only when both calls report FILE_DONE.
    seen.score_kept = load_memory(seen.score_file.c_str(), &byte, 1) == FILE_DONE &&
                      save_memory(seen.score_file.c_str(), &byte, 1) == FILE_DONE;
    exit_program();
}

TEST_F(BiosrtRunTest, TheStartWordsTheMemoryFilesAndTheWaysOutNeedNoStart) {
    // Set here and not in the fixture, because SetUp has just replaced seen with an empty one.
    seen.score_file = dir.write("score.bin", "x");
    const RunResult run = run_biosrt({"--headless", "ab"}, load_then_leave_before_the_start);
    EXPECT_EQ(run.status, BIOSRT_RUN_ENDED);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(seen.score_kept);
    // The length byte counts the space before the argument: " ab" makes 3.
    EXPECT_EQ(seen.prefix[0x80], 3);
}

void read_the_clock(void) {
    start_and_note();
    clock_read_record(seen.clock.data());
    seen.ticks = sys_read_ticks();
    exit_program();
}

TEST_F(BiosrtRunTest, ClockStartsAtTheGivenTime) {
    const RunResult run =
        run_biosrt({"--headless", "--clock", "2024-12-31 23:59:58.00"}, read_the_clock);
    EXPECT_EQ(run.status, 0);
    // The bytes follow the given time: 0x18 = 24 for the year 2024, 0x0C = 12, 0x1F = 31, then 2
    // for a Tuesday counted from Sunday = 0, then 0x17 = 23, 0x3B = 59 and 0x3A = 58.
    EXPECT_EQ(seen.clock, (std::array<uint8_t, 7>{0x18, 0x0C, 0x1F, 0x02, 0x17, 0x3B, 0x3A}));
    // TickCount starts from the time of day: hour, minute, second, hundredths.
    EXPECT_EQ(seen.ticks >> 8, 0x173B3Au);
}

// Returns without starting the runtime. This is not an error, since it calls no entry that needs
// the start, and the runs that use it end with status 0.
void copy_the_prefix(void) {
    std::memcpy(seen.prefix.data(), biosrt_program_segment_prefix(), seen.prefix.size());
}

TEST_F(BiosrtRunTest, ArgumentsThatAreNotOptionsFormTheCommandTail) {
    EXPECT_EQ(run_biosrt({"ab", "--headless", "--", "--cd"}, copy_the_prefix).status, 0);
    // "--headless" is taken as an option and leaves no trace. "--" ends the options and is dropped
    // as well, so "--cd" counts as an argument. " ab --cd" is 8 characters long.
    EXPECT_EQ(seen.prefix[0x80], 8);
    // Nine characters are compared, one more than the length byte says, because the carriage
    // return is not counted in it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&seen.prefix[0x81]), 9), " ab --cd\r");

    // The tail holds 126 characters at most, with its carriage return in the last byte.
    EXPECT_EQ(run_biosrt({"--headless", std::string(200, 'x')}, copy_the_prefix).status, 0);
    // The text fills 0x81 to 0xFE, which is 126 bytes: the leading space and the first 125 of the
    // 200 letters. The rest is cut off, and the carriage return takes 0xFF, the last byte of the
    // prefix.
    EXPECT_EQ(seen.prefix[0x80], 126);
    EXPECT_EQ(seen.prefix[0x81], ' ');
    EXPECT_EQ(seen.prefix[0xFE], 'x');
    EXPECT_EQ(seen.prefix[0xFF], 0x0D);
}

void two_frames_then_fatal_stop(void) {
    start_and_note();
    sys_wait_frames(2);
    // The "$" marks the end of the text and is not printed, so the tests expect just "bye".
    fatal_stop("bye$");
}

// One byte per pixel, 64,000 in all.
constexpr std::size_t kScreenBytes = 320 * 200;

TEST_F(BiosrtRunTest, ScreenDumpsHoldTheLastGraphicsFrameAfterTheWayOut) {
    const std::string raw = dir.file("screen.raw");
    const std::string png = dir.file("screen.png");
    const RunResult run = run_biosrt({"--headless", "--screen-raw", raw, "--screen-png", png},
                                     two_frames_then_fatal_stop);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "bye");

    const std::string dump = read_file(raw);
    // The raw dump is the pixels followed by a palette of 256 colours with 3 bytes each: 64,000 +
    // 768 = 64,768 bytes.
    ASSERT_EQ(dump.size(), kScreenBytes + 256 * 3);
    // The pixels are stored row by row, 320 to a row. The cast is needed because char may be
    // signed, which would turn values from 0x80 up negative.
    const auto pixel = [&dump](int x, int y) { return static_cast<uint8_t>(dump[y * 320 + x]); };
    const auto colour = [&dump](uint8_t index) {
        // Colour 0x50 is entry 80, so it starts at 64,000 + 240 = 64,240.
        const std::size_t at = kScreenBytes + 3 * index;
        return std::array<uint8_t, 3>{static_cast<uint8_t>(dump[at]),
                                      static_cast<uint8_t>(dump[at + 1]),
                                      static_cast<uint8_t>(dump[at + 2])};
    };
    // The second tick showed the first composition, the background of the monochrome mode;
    // the text mode of the stop cleared none of it.
    EXPECT_EQ(pixel(0, 0), 0x00);
    // The picture inside the border spans x 48 to 271 and y 28 to 171, which is 224 by 144 pixels
    // in the middle of the screen. The four checks take the pixels at two opposite corners, just
    // outside and just inside, so a shift by one pixel in either direction fails.
    EXPECT_EQ(pixel(47, 27), 0x0F);
    EXPECT_EQ(pixel(272, 172), 0x0F);
    EXPECT_EQ(pixel(48, 28), 0x50);
    EXPECT_EQ(pixel(271, 171), 0x50);
    EXPECT_EQ(colour(0x50), (std::array<uint8_t, 3>{28, 36, 26}));
    EXPECT_EQ(colour(0x0F), (std::array<uint8_t, 3>{56, 56, 56}));

    // These eight bytes are the signature at the start of a PNG file. The picture data after it is
    // not checked here.
    EXPECT_EQ(read_file(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(BiosrtRunTest, ADumpOnTheStandardOutputHasItToItselfAndTheStopTextGoesToStderr) {
    const RunResult run =
        run_biosrt({"--headless", "--screen-raw", "-"}, two_frames_then_fatal_stop);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "bye");
    // The exact size shows that no other output was mixed into the dump. Even the three letters of
    // the stop text would make it too long.
    ASSERT_EQ(run.out.size(), kScreenBytes + 256 * 3);
    // The same border pixel as in the file test, x = 47 and y = 27, so the dump has content and
    // not just the right length.
    EXPECT_EQ(static_cast<uint8_t>(run.out[27 * 320 + 47]), 0x0F);

    // This client returns without starting the runtime or drawing, and the dump is still written.
    // Only a run ended by a client error goes without one.
    const RunResult png = run_biosrt({"--headless", "--screen-png", "-"}, copy_the_prefix);
    EXPECT_EQ(png.status, 0);
    EXPECT_EQ(png.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// In a child of the death test, with the standard output a pipe nobody reads: the stop text
// fails as a write, where SIGPIPE would have ended the process before the dump.
void stop_text_into_a_closed_pipe(const std::string& raw) {
    int ends[2];
    // Status 3 marks a failed setup, so it cannot be taken for one of the run's own results. After
    // dup2 the standard output is a second handle on the write end, which is why both original
    // ends can be closed and no reader remains.
    if (::pipe(ends) != 0 || ::dup2(ends[1], STDOUT_FILENO) < 0) {
        ::_exit(3);
    }
    ::close(ends[0]);
    ::close(ends[1]);
    // argv needs writable characters, so the words are kept in strings that outlive the call, and
    // the pointers below lead into them.
    std::string words[] = {"biosrt-demo", "--headless", "--screen-raw", raw};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(), nullptr};
    ::_exit(biosrt_run(4, argv, two_frames_then_fatal_stop));
}

TEST_F(BiosrtRunTest, AStopTextIntoAClosedPipeFailsQuietlyAndTheDumpIsStillWritten) {
    const std::string raw = dir.file("screen.raw");
    // The statement runs in a child process, so the changed standard output does not affect the
    // test program. Status 0 and an empty standard error together mean that the failed write was
    // not reported.
    EXPECT_EXIT(stop_text_into_a_closed_pipe(raw), ::testing::ExitedWithCode(0), "^$");
    // The child's memory is gone, but its file remains, so the parent can check that the dump is
    // complete.
    EXPECT_EQ(read_file(raw).size(), kScreenBytes + 256 * 3);
}

void remove_the_directory(void) {
    start_and_note();
    // The directory still exists when the options are checked, so the run starts. It goes away
    // only afterwards, which moves the failure to the writing of the dump at the end.
    std::filesystem::remove_all(seen.remove_before_end);
}

TEST_F(BiosrtRunTest, ADumpThatCannotBeWrittenAtTheEndMakesTheStatus1WithTheReason) {
    const std::string doomed = dir.file("doomed");
    std::filesystem::create_directory(doomed);
    seen.remove_before_end = doomed;
    const RunResult run =
        run_biosrt({"--headless", "--screen-raw", doomed + "/s.raw"}, remove_the_directory);
    // Status 1 tells a run that took place but lost its dump from one refused before its start,
    // which gives 2.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "biosrt-demo: cannot write \"" + doomed + "/s.raw\": No such file or directory\n");
}

void set_control_then_throw(void) {
    start_and_note();
    // A value other than 0, so that a runtime still bound after the run would show up in
    // disp_get_control.
    disp_set_control(7);
    throw std::runtime_error("client failure");
}

TEST_F(BiosrtRunTest, NoEntryReachesTheRuntimeAfterTheRunHowEverTheClientLeft) {
    // The client's exception passes through biosrt_run to its caller, and the entries must be
    // unbound on that path too.
    EXPECT_THROW(run_biosrt({"--headless"}, set_control_then_throw), std::runtime_error);
    // The runtime is gone; entries with none bound do nothing.
    EXPECT_EQ(disp_get_control(), 0);
    EXPECT_EQ(run_biosrt({"--headless"}, copy_the_prefix).status, 0);
    // The same check after a client that simply returned, so both an exception and a normal return
    // are covered.
    EXPECT_EQ(disp_get_control(), 0);
}

}  // namespace
