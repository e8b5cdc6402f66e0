// The biosrt-demo program as a user runs it: a scripted headless run and its screen dumps,
// the ways out, the one-line errors with exit status 2, and no window with status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo_picture.hpp"
#include "temp_dir.hpp"

namespace biosrt {
namespace {

using testing::Pose;
using testing::read_file;
using testing::screen_shows;
using testing::TempDir;

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string quoted(const std::string& word) {
    std::string out = "'";
    for (const char c : word) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// `environment`: what `env` is given before the program, such as "-u DISPLAY".
ProgramRun run_demo(const TempDir& dir, const std::vector<std::string>& args,
                    const std::string& environment = "") {
    std::string command = "env " + environment + ' ' + quoted(BIOSRT_DEMO_PROGRAM);
    for (const std::string& arg : args) {
        command += ' ' + quoted(arg);
    }
    command +=
        " >" + quoted(dir.file("stdout")) + " 2>" + quoted(dir.file("stderr")) + " </dev/null";
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_file(dir.file("stdout"));
    run.err = read_file(dir.file("stderr"));
    return run;
}

HostScreen raw_screen(const std::string& dump) {
    HostScreen screen{};
    std::copy_n(dump.begin(), std::min(dump.size(), screen.size()), screen.begin());
    return screen;
}

TEST(DemoProgramTest, HoldingRightForTwoHundredFramesMovesTheCharacterAndScrolls) {
    const TempDir dir;
    const std::string keys = dir.write("right.txt", "# BUTTON_A_RIGHT is D\n1 press d\n");
    const ProgramRun run =
        run_demo(dir, {"--headless", "--frames", "200", "--keys", keys, "--screen-png",
                       dir.file("out.png"), "--screen-raw", dir.file("out.raw")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");

    const std::string raw = read_file(dir.file("out.raw"));
    ASSERT_EQ(raw.size(), 64000u + 768u);
    // Scrolled by 198 - 88, the character at the right edge of its area.
    EXPECT_TRUE(screen_shows(raw_screen(raw), 110, 0, Pose::second, 191, 63));
    // Colour byte C5h is palette 12, colour 5: 0555h, each component 5 x 4.
    EXPECT_EQ(raw.substr(64000 + 3 * 0xC5, 3), std::string(3, '\x14'));

    const std::string png = read_file(dir.file("out.png"));
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 16), std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16));
    // 320 x 200, 8 bits, RGB.
    EXPECT_EQ(png.substr(16, 10), std::string("\0\0\x01\x40\0\0\0\xc8\x08\x02", 10));
}

TEST(DemoProgramTest, SpaceAndEscEndTheProgramWithStatus0) {
    for (const char* key : {"space", "esc"}) {
        SCOPED_TRACE(key);
        const TempDir dir;
        const std::string keys = dir.write("keys.txt", std::string("3 press ") + key + "\n");
        const ProgramRun run = run_demo(
            dir, {"--keys", keys, "--frames", "100000", "--screen-raw", dir.file("out.raw")});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        // Ended at tick 3, which showed the character as pass 1 placed it.
        EXPECT_TRUE(
            screen_shows(raw_screen(read_file(dir.file("out.raw"))), 0, 0, Pose::second, 103, 63));
    }
}

TEST(DemoProgramTest, BadOptionsAndKeyScriptsAreOneLineAndStatus2) {
    const TempDir dir;
    const std::string script = dir.write("keys.txt", "1 press d\n# two\n3 press f13\n");
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"--headles"}, "biosrt-demo: unknown option \"--headles\" (see --help)"},
        {{"--headless", "--frames", "ten"},
         "biosrt-demo: bad value \"ten\" for --frames: expected a whole number of 1 or more"},
        {{"--keys", script},
         "biosrt-demo: \"" + script + "\":3: unknown key \"f13\" (--help lists the key names)"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_demo(dir, c.args);
        EXPECT_EQ(run.status, 2) << c.line;
        EXPECT_EQ(run.err, c.line + "\n");
        EXPECT_EQ(run.out, "");
    }
    const ProgramRun help = run_demo(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--screen-png FILE"), std::string::npos);
}

TEST(DemoProgramTest, NoWindowIsOneLineWithTheReasonAndStatus1) {
    const TempDir dir;
    const std::string no_display = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    const ProgramRun unnamed = run_demo(dir, {"--frames", "5"}, no_display);
    EXPECT_EQ(unnamed.status, 1);
    EXPECT_EQ(unnamed.err,
              "biosrt-demo: cannot open a window: no display: neither DISPLAY nor "
              "WAYLAND_DISPLAY is set (--headless runs without one)\n");
    EXPECT_EQ(unnamed.out, "");

    // A Wayland display that is not there: SDL fails with its reason, and the Wayland library
    // complains of the missing XDG_RUNTIME_DIR on its own, which only BIOSRT_VERBOSE=1 lets out.
    const std::string wayland =
        no_display + "-u XDG_RUNTIME_DIR SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=biosrt-none ";
    const ProgramRun quiet = run_demo(dir, {"--frames", "5"}, "-u BIOSRT_VERBOSE " + wayland);
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.err.rfind("biosrt-demo: cannot open a window: ", 0), 0u) << quiet.err;
    EXPECT_EQ(std::count(quiet.err.begin(), quiet.err.end(), '\n'), 1) << quiet.err;
    const ProgramRun verbose = run_demo(dir, {"--frames", "5"}, wayland + "BIOSRT_VERBOSE=1");
    EXPECT_EQ(verbose.status, 1);
    EXPECT_NE(verbose.err.find("XDG_RUNTIME_DIR"), std::string::npos) << verbose.err;
    EXPECT_TRUE(verbose.err.ends_with(quiet.err)) << verbose.err;

    // Headless needs no display at all.
    EXPECT_EQ(run_demo(dir, {"--headless", "--frames", "5"}, no_display).status, 0);
}

}  // namespace
}  // namespace biosrt
