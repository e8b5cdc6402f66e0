// The biosrt-demo program as a user runs it: a scripted headless run and its screen dumps,
// the ways out, and the one-line errors with exit status 2.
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

ProgramRun run_demo(const TempDir& dir, const std::vector<std::string>& args) {
    std::string command = quoted(BIOSRT_DEMO_PROGRAM);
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

}  // namespace
}  // namespace biosrt
