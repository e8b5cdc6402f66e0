// The demo run with --trace, --warn and --explain as a user runs it: the same dumps and status
// as a run without them, the trace's and the warnings' lines, and their errors.
#include <biosrt/biosrt.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo.h"
#include "run_biosrt.hpp"
#include "temp_dir.hpp"

namespace {

using biosrt::testing::read_file;
using biosrt::testing::run_biosrt;
using biosrt::testing::RunResult;
using biosrt::testing::TempDir;

// A dump file without the tick count's line, which starts from the time of day.
std::string without_tick_count(std::string text) {
    // Text without the quoted key comes back whole, so the helper can be applied to each file of a
    // dump directory.
    const std::size_t at = text.find("\"tick_count\"");
    if (at != std::string::npos) {
        // The erase stops short of the newline, so the lines around it stay apart. If no newline
        // follows, find gives npos and the erase is cut off at the end of the text.
        text.erase(at, text.find('\n', at) - at);
    }
    return text;
}

// Each test gets its own fixture object, so the directory and the key script below are made again
// for every test.
class DemoWatchTest : public ::testing::Test {
  protected:
    // A walk right into the scrolling, so sprites, map and scroll all change.
    std::vector<std::string> walk(const std::string& name) {
        // The dump directory takes the bare name and the raw picture sits beside it as name.raw,
        // so runs with different names keep apart. The 150 frames go past the script's last entry
        // at 140, so both the press and the release are played.
        return {"--keys",       script_,        "--frames",
                "150",          "--screen-raw", dir_.file(name + ".raw"),
                "--dump-state", dir_.file(name)};
    }

    // dir_ must stay declared before script_: members are initialised in order of declaration, and
    // script_'s initialiser writes through dir_.
    TempDir dir_;
    std::string script_ = dir_.write("walk.txt", "1 press d\n140 release d\n");
};

// One plain run is the reference, and each set of extra options repeats the same walk and must
// match it.
TEST_F(DemoWatchTest, TracedWarnedAndExplainedRunsGiveTheSameDumpsAndStatus) {
    const RunResult plain = run_biosrt(walk("plain"), demo_start);
    ASSERT_EQ(plain.status, 0) << plain.err;
    // The --warn=error set also shows that the walk raises no warning, since a warning there would
    // end the run with status 1.
    const std::vector<std::vector<std::string>> extras = {
        {"--trace", dir_.file("trace.txt")},
        {"--trace", "-", "--trace-filter", "disp,KEY_READ"},
        {"--warn"},
        {"--warn=error", "--explain", "100,50"},
        {"--stats"},
    };
    for (std::size_t i = 0; i < extras.size(); ++i) {
        // A name per run, watched0 to watched4, keeps each run from overwriting the reference or
        // another run's dumps.
        const std::string name = "watched" + std::to_string(i);
        std::vector<std::string> args = walk(name);
        args.insert(args.end(), extras[i].begin(), extras[i].end());
        const RunResult watched = run_biosrt(args, demo_start);
        EXPECT_EQ(watched.status, 0) << watched.err;
        // Comparing inside EXPECT_TRUE makes a mismatch print just the name and not the bytes of
        // both pictures.
        EXPECT_TRUE(read_file(dir_.file(name + ".raw")) == read_file(dir_.file("plain.raw")))
            << name;
        // The list of files comes from the plain dump, and each is looked up by the same name in
        // the watched one.
        for (const auto& entry : std::filesystem::directory_iterator(dir_.file("plain"))) {
            const std::string file = entry.path().filename().string();
            EXPECT_TRUE(without_tick_count(read_file(dir_.file(name + "/" + file))) ==
                        without_tick_count(read_file(entry.path().string())))
                << name << "/" << file;
        }
    }
}

TEST_F(DemoWatchTest, TheTraceHasTheDemosCallsAndTicks) {
    const RunResult run =
        run_biosrt({"--headless", "--frames", "3", "--trace", dir_.file("t.txt")}, demo_start);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string trace = read_file(dir_.file("t.txt"));
    // The first 41 characters end inside the second argument's name, so its value is left open.
    EXPECT_EQ(trace.substr(0, 41), "0 start_runtime first_word=0000h second_w");
    // The newline at the front ties the match to the start of a line, and so to tick 0, not to a
    // later number ending in 0.
    EXPECT_NE(trace.find("\n0 set_colour_mode mode=0003h\n"), std::string::npos);
    // This match spans the wait, the tick mark and the next call, so it checks their order: a call
    // after the wait carries the new tick's number. The tile word's value is left open.
    EXPECT_NE(trace.find("\n0 SYS_WAIT_FRAMES frames(CX)=0001h\n--- tick 1\n1 DISP_SET_SPRITE_TILE "
                         "sprite(BX)=0000h tile_word(CX)="),
              std::string::npos);
    EXPECT_NE(trace.find("\n2 KEY_READ -> AX=0000h\n2 SYS_WAIT_FRAMES frames(CX)=0001h\n"),
              std::string::npos);
}

TEST_F(DemoWatchTest, TheDemoGivesNoWarning) {
    // 600 frames run far past the release at 140, so the demo is checked while walking and with
    // the key let go.
    const RunResult run = run_biosrt({"--keys", script_, "--frames", "600", "--warn"}, demo_start);
    EXPECT_EQ(run.status, 0);
    // Searching for the word, and not asking for an empty stderr, lets other output through.
    EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
}

TEST_F(DemoWatchTest, StatsEndTheRunWithTheTickTimesOnStderr) {
    const RunResult run = run_biosrt({"--headless", "--frames", "20", "--stats"}, demo_start);
    EXPECT_EQ(run.status, 0);
    // Just the heading line is compared in full, as the times below it differ from run to run.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
              "biosrt-demo: tick times over 20 ticks, in ms: min / median / 99th percentile / max");
    EXPECT_NE(run.err.find("in parts of a 14.27 ms frame"), std::string::npos) << run.err;
}

TEST_F(DemoWatchTest, ATraceThatCannotBeWrittenIsOneLineAndStatus1) {
    // /dev/full can be opened but fails each write with "no space left", so the error comes from
    // writing the trace and not from opening it. An unopenable trace gives status 2 instead, as
    // BadValuesAreOneLineAndStatus2 checks.
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    const RunResult run =
        run_biosrt({"--headless", "--frames", "5", "--trace", "/dev/full"}, demo_start);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "biosrt-demo: cannot write the trace \"/dev/full\": No space left on device\n");
}

// Sprite 128 is the first number past the last sprite, so the first set warns and the second, on
// sprite 0, is valid. The routine returns by itself, so its runs need no --frames.
void warns_then_draws(void) {
    biosrt_start_runtime(0, 0);
    disp_set_sprite_tile(128, 1);
    sys_wait_frames(1);
    disp_set_sprite_tile(0, 1);
    sys_wait_frames(1);
}

TEST_F(DemoWatchTest, WarnErrorEndsTheRunAtTheFirstWarningWithStatus1) {
    // Both runs must print exactly this line; no wait has passed, hence tick 0, and 128 appears as
    // 0080h.
    const std::string line =
        "biosrt-demo: warning: tick 0: DISP_SET_SPRITE_TILE sprite(BX)=0080h tile_word(CX)=0001h: "
        "sprite 128 is past sprite 127; biosrt changed no sprite\n";
    const RunResult warned = run_biosrt({"--headless", "--warn"}, warns_then_draws);
    EXPECT_EQ(warned.status, 0);
    EXPECT_EQ(warned.err, line);
    const RunResult failed =
        run_biosrt({"--headless", "--warn=error", "--trace", dir_.file("t.txt")}, warns_then_draws);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, line);
    // The run ended before the warned call and the tick after it.
    EXPECT_EQ(read_file(dir_.file("t.txt")),
              "0 start_runtime first_word=0000h second_word=0000h\n"
              "0 DISP_SET_SPRITE_TILE sprite(BX)=0080h tile_word(CX)=0001h\n");
}

TEST_F(DemoWatchTest, ExplainPrintsOnTheStandardOutputOrBesideADumpThereOnStderr) {
    const RunResult run =
        run_biosrt({"--headless", "--frames", "2", "--explain", "112,70"}, demo_start);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.substr(0, 36), "pixel 112,70 of the last composition");
    EXPECT_NE(run.out.find("  made by "), std::string::npos) << run.out;
    // With the raw picture on the standard output, the explanation has to go to stderr or it would
    // mix with the picture's bytes.
    const RunResult beside = run_biosrt(
        {"--headless", "--frames", "2", "--explain", "3,4", "--screen-raw", "-"}, demo_start);
    EXPECT_EQ(beside.status, 0);
    // The exact size, 64768 bytes, shows that nothing but the dump was written there.
    EXPECT_EQ(beside.out.size(), 64000u + 768u);
    EXPECT_EQ(beside.err.substr(0, 32), "pixel 3,4 of the last compositio");
}

TEST_F(DemoWatchTest, BadValuesAreOneLineAndStatus2) {
    // The table is local to the test because some cases need paths from dir_. The values sit just
    // outside what is accepted: "key," leaves an empty word after the comma, 224 is one past the
    // last column 223, and "no" is a directory the test does not make.
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--trace-filter", "disp,bogus"},
         "bad value \"disp,bogus\" for --trace-filter: expected group words (disp, key, sys, "
         "clock, routine) or call names, comma-separated"},
        {{"--trace-filter", "key,"},
         "bad value \"key,\" for --trace-filter: expected group words (disp, key, sys, clock, "
         "routine) or call names, comma-separated"},
        {{"--explain", "224,0"},
         "bad value \"224,0\" for --explain: expected X,Y, a picture pixel from 0,0 to 223,143"},
        {{"--explain", "5"},
         "bad value \"5\" for --explain: expected X,Y, a picture pixel from 0,0 to 223,143"},
        {{"--warn=loud"}, "bad value \"loud\" for --warn: expected nothing, or =error"},
        {{"--trace", dir_.file("no/t.txt")},
         "cannot write \"" + dir_.file("no/t.txt") + "\": No such file or directory"},
        {{"--trace", dir_.file("s"), "--screen-raw", dir_.file("s")},
         "options --trace and --screen-raw name one file, \"" + dir_.file("s") + "\""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult run = run_biosrt(args, demo_start);
        EXPECT_EQ(run.status, 2) << c.line;
        // Comparing the whole of stderr proves that one line is all that is printed.
        EXPECT_EQ(run.err, "biosrt-demo: " + c.line + "\n");
    }
}

}  // namespace
