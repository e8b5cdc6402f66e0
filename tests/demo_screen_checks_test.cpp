// A key script's events that are not keys, on the demo run as its main runs it: snaps as the
// end dump sees the screen, expects that pass, fail with their pictures and lines, or write
// their pictures; rectangles left out; the pictures of failures in a folder of their own and
// the report; the files they name and cannot use; the clock a script starts with; GIFs; the
// status when the run failed otherwise; a script without an end, said once and refused in a
// screen test.
#include <biosrt/biosrt.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/screen_checks.hpp"
#include "app/screen_dump.hpp"
#include "demo.h"
#include "extras/png_file.hpp"
#include "run_biosrt.hpp"
#include "temp_dir.hpp"

namespace biosrt {
namespace {

using testing::read_file;
using testing::run_biosrt;
using testing::RunResult;
using testing::TempDir;

// Runs demo programs under key scripts and checks the exit status, the exact error lines and the
// files left behind. The fixture writes each script to t/keys.txt and hands it to run_biosrt;
// several runs in one test share that folder, so the pictures of one run are what the next
// compares with or clears, and the order of the runs matters. Where a message depends on pixels,
// the test works out the numbers from the pictures themselves, read back with read_picture and
// compared with compare_pictures. Expected texts therefore follow the demo's drawing, but the
// wording of the messages is fixed here.
RgbImage read_picture(const std::string& path, int width = kHostWidth, int height = kHostHeight) {
    const PngRead read = read_png(read_file(path), width, height);
    EXPECT_EQ(read.error, "") << path;
    return read.image;
}

class ScreenChecksRunTest : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directory(dir.file("t")); }

    // The script lies in t/, where the files it names are found; the run starts elsewhere.
    RunResult run(const std::string& script, std::vector<std::string> more = {}) {
        // Each call uses the same script name, so a later run replaces the script of the one
        // before, while the pictures beside it stay.
        more.insert(more.begin(), {"--keys", dir.write("t/keys.txt", script)});
        return run_biosrt(more, demo_start);
    }
    std::string in_t(const std::string& name) const { return dir.file("t/" + name); }

    // GoogleTest makes a new fixture object for each test, so files carry over between the runs of
    // a test but not from one test to another.
    TempDir dir;
};

TEST_F(ScreenChecksRunTest, ASnapIsTheScreenTheEndDumpOfItsTickHolds) {
    // The last snap and the end event share tick 60, so the snap and the end dump must hold the
    // same screen. The files are compared byte by byte, which also asks for the same PNG encoding
    // from both.
    const RunResult snapped = run("1 press d\n30 snap at30.png\n60 snap at60.png\n60 end\n",
                                  {"--screen-png", dir.file("end.png")});
    EXPECT_EQ(snapped.status, 0);
    EXPECT_EQ(snapped.err, "");
    EXPECT_EQ(read_file(in_t("at60.png")), read_file(dir.file("end.png")));

    // The same key press without snaps, stopped at tick 30: its end dump is compared with the
    // at30.png that the first run left in t/.
    const RunResult ended =
        run("1 press d\n", {"--frames", "30", "--screen-png", dir.file("end30.png")});
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(read_file(in_t("at30.png")), read_file(dir.file("end30.png")));
    // Without this check, a demo that stood still would let a snap of the wrong tick pass.
    EXPECT_NE(read_file(in_t("at30.png")), read_file(in_t("at60.png"))) << "the character walked";
}

TEST_F(ScreenChecksRunTest, ExpectsPassFailWithTheirPicturesAndPassAgainOnceUpdated) {
    // Both expects fall on tick 40, one of the whole screen and one of the picture area, so their
    // files can be compared with each other pixel by pixel.
    const std::string script =
        "1 press d\n40 expect walk.png\n40 expect walk_picture.png picture\n80 end\n";
    // With this option an expect writes its picture instead of comparing it, says so in one line
    // per file and leaves the status at 0.
    const RunResult updated = run(script, {"--update-expected"});
    EXPECT_EQ(updated.status, 0);
    EXPECT_EQ(updated.err, "biosrt-demo: wrote \"" + in_t("walk.png") +
                               "\"\nbiosrt-demo: wrote \"" + in_t("walk_picture.png") + "\"\n");
    const RgbImage screen = read_picture(in_t("walk.png"));
    const RgbImage picture = read_picture(in_t("walk_picture.png"), 224, 144);
    // The 224 x 144 picture lies in the middle of the 320 x 200 screen: (320 - 224) / 2 = 48 and
    // (200 - 144) / 2 = 28, so picture pixel (0, 0) is screen pixel (48, 28).
    for (int y = 0; y < 144; ++y) {
        for (int x = 0; x < 224; ++x) {
            ASSERT_EQ(picture.at(x, y), screen.at(48 + x, 28 + y)) << x << ", " << y;
        }
    }

    const RunResult passed = run(script);
    EXPECT_EQ(passed.status, 0);
    EXPECT_EQ(passed.err, "");
    EXPECT_FALSE(std::filesystem::exists(in_t("walk.actual.png")));

    // Ten ticks later the character stands elsewhere; the run goes on to its end.
    const RunResult failed =
        run("11 press d\n40 expect walk.png\n40 expect walk_picture.png picture\n80 end\n",
            {"--screen-png", dir.file("end.png")});
    EXPECT_EQ(failed.status, kExpectFailed);
    // The end dump is written at tick 80, so its presence shows that the failures at tick 40 did
    // not stop the run.
    EXPECT_TRUE(std::filesystem::exists(dir.file("end.png")));
    const RgbImage actual = read_picture(in_t("walk.actual.png"));
    const RgbImage diff = read_picture(in_t("walk.diff.png"));
    // The expected message is built from this result, so the test holds no pixel counts or colours
    // of its own.
    const PictureDifference difference = compare_pictures(screen, actual);
    ASSERT_GT(difference.pixels, 0u);
    // Marked pixels take one of two colours in a checkerboard. Pixel 321 is column 1, row 1; the
    // sum 2 is even, so it takes kDifferenceEven. Comparing two truth values checks both
    // directions: a differing pixel must carry its mark, and an equal one must not.
    for (std::size_t i = 0; i < diff.pixels.size(); ++i) {
        const bool differs = screen.pixels[i] != actual.pixels[i];
        const std::size_t parity = (i % kHostWidth + i / kHostWidth) & 1;
        const Rgb marked = parity == 0 ? kDifferenceEven : kDifferenceOdd;
        ASSERT_EQ(diff.pixels[i] == marked, differs) << "pixel " << i;
    }
    // The longest text is 29 characters and a terminating null, well within 64.
    char colours[64];
    std::snprintf(colours, sizeof colours, "expected #%02X%02X%02X, got #%02X%02X%02X",
                  difference.expected.red, difference.expected.green, difference.expected.blue,
                  difference.actual.red, difference.actual.green, difference.actual.blue);
    const std::string first_line = "biosrt-demo: tick 40: \"" + in_t("walk.png") +
                                   "\" differs in " + std::to_string(difference.pixels) +
                                   " pixels, the first at (" + std::to_string(difference.x) + ", " +
                                   std::to_string(difference.y) + "): " + colours + "; see \"" +
                                   in_t("walk.diff.png") + "\"\n";
    // Only the start is compared, since the line of the second expect follows it.
    EXPECT_EQ(failed.err.substr(0, first_line.size()), first_line);
    // The picture's line counts in its own coordinates.
    const std::string picture_line = "\nbiosrt-demo: tick 40: \"" + in_t("walk_picture.png") +
                                     "\" differs in " + std::to_string(difference.pixels) +
                                     " pixels, the first at (" + std::to_string(difference.x - 48) +
                                     ", " + std::to_string(difference.y - 28) + "): ";
    // The leading newline ties the match to the start of a line. Both lines give the same pixel
    // count because the character moves inside the picture area, so no pixel of the border
    // differs; only the position shifts, by 48 and 28.
    EXPECT_NE(failed.err.find(picture_line), std::string::npos) << failed.err;
    EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 2);

    // Updated, the pictures pass again, and those of the failure go.
    EXPECT_EQ(run(script, {"--update-expected"}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(in_t("walk.actual.png")));
    EXPECT_FALSE(std::filesystem::exists(in_t("walk_picture.diff.png")));
    EXPECT_EQ(run(script).status, 0);
}

TEST_F(ScreenChecksRunTest, AnExpectedPictureThatCannotBeUsedFailsTheRunWithOneLine) {
    dir.write("t/text.png", "not a picture");
    std::filesystem::create_directory(in_t("folder.png"));
    // Leaves a whole-screen picture for the cases below, taken at the tick at which they compare.
    ASSERT_EQ(run("10 snap small.png\n10 end\n").status, 0);
    const std::string snapped = read_file(in_t("small.png"));
    // Each case runs one event and must give exactly one line. The run ends at tick 20, so the
    // expect at tick 90 is not reached; it counts as a failure, since otherwise a run cut short
    // would look like a pass.
    const struct {
        std::string event;
        std::string line;
    } cases[] = {
        {"10 expect missing.png",
         "tick 10: cannot read \"" + in_t("missing.png") +
             "\": No such file or directory (--update-expected writes it)"},
        {"10 expect folder.png",
         "tick 10: cannot read \"" + in_t("folder.png") + "\": Is a directory"},
        {"10 expect text.png",
         "tick 10: \"" + in_t("text.png") + "\": unreadable as PNG (Not a PNG file)"},
        // A whole screen is not the picture.
        {"10 expect small.png picture",
         "tick 10: \"" + in_t("small.png") + "\": the picture is 320 x 200, not 224 x 144"},
        {"90 expect small.png",
         "tick 90: \"" + in_t("small.png") + "\" not compared: the run ended after tick 20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        const RunResult checked = run(c.event + "\n20 end\n");
        EXPECT_EQ(checked.status, kExpectFailed);
        EXPECT_EQ(checked.err, "biosrt-demo: " + c.line + "\n");
    }
    // The screen is saved even when there is nothing to compare it with, so that it can be looked
    // at.
    EXPECT_TRUE(std::filesystem::exists(in_t("missing.actual.png")));
    EXPECT_EQ(read_file(in_t("small.png")), snapped) << "an expect only reads its picture";
}

TEST_F(ScreenChecksRunTest, ASnapThatCannotBeWrittenMakesTheStatus1AndTheRunGoesOn) {
    // The folder nowhere does not exist. The script need not be in tick order: the end at 20 comes
    // after an event at 90.
    const RunResult run_with_holes =
        run("5 snap nowhere/a.png\n6 expect nowhere/b.png\n90 snap late.png\n20 end\n",
            {"--screen-png", dir.file("end.png")});
    // The expect at tick 6 fails too, but the status is that of the failed write.
    EXPECT_EQ(run_with_holes.status, 1);
    // The expect gives two lines, first for the actual picture it could not save and then for the
    // expected one it could not read. The snap that was not reached is told last, once the run is
    // over.
    EXPECT_EQ(run_with_holes.err,
              "biosrt-demo: cannot write \"" + in_t("nowhere/a.png") +
                  "\": No such file or directory\n"
                  "biosrt-demo: cannot write \"" +
                  in_t("nowhere/b.actual.png") +
                  "\": No such file or directory\n"
                  "biosrt-demo: tick 6: cannot read \"" +
                  in_t("nowhere/b.png") +
                  "\": No such file or directory (--update-expected writes it)\n"
                  "biosrt-demo: tick 90: \"" +
                  in_t("late.png") + "\" not written: the run ended after tick 20\n");
    EXPECT_TRUE(std::filesystem::exists(dir.file("end.png")));
}

// The smallest rectangle around the pixels in which two pictures differ.
PictureRect differing_area(const RgbImage& a, const RgbImage& b) {
    // The bounds start inside out, so the first differing pixel sets all four. Both pictures must
    // have the same size. If they are equal, nothing is set and the width comes out negative: for
    // 320 columns, -1 - 320 + 1 = -320.
    int left = a.width, top = a.height, right = -1, bottom = -1;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.at(x, y) != b.at(x, y)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    // right and bottom are the last differing column and row, hence the + 1: columns 10 to 25 are
    // 16 wide.
    return {left, top, right - left + 1, bottom - top + 1};
}

// Gives the form that follows the word ignore in a script, for example 10,20,16,16 for a square of
// 16 at (10, 20).
std::string rect_words(const PictureRect& r) {
    return std::to_string(r.x) + ',' + std::to_string(r.y) + ',' + std::to_string(r.width) + ',' +
           std::to_string(r.height);
}

TEST_F(ScreenChecksRunTest, AnExpectPassesWhereOnlyItsRectanglesChangedAndFailsOutsideThem) {
    ASSERT_EQ(run("1 press d\n40 expect walk.png\n80 end\n", {"--update-expected"}).status, 0);
    // Ten ticks later the character stands elsewhere.
    const std::string later = "11 press d\n40 expect walk.png";
    // This failure is wanted: it leaves walk.actual.png, from which the rectangle to ignore is
    // worked out.
    ASSERT_EQ(run(later + "\n80 end\n").status, kExpectFailed);
    const RgbImage expected = read_picture(in_t("walk.png"));
    const PictureRect moved = differing_area(expected, read_picture(in_t("walk.actual.png")));
    // A width of 0 or less would mean that differing_area found no difference.
    ASSERT_GT(moved.width, 0);
    // The rectangle must stay below a quarter of the screen, 16000 of 64000 pixels, so that the
    // pass below still compares most of it.
    ASSERT_LT(moved.width * moved.height, kHostWidth * kHostHeight / 4);

    const RunResult left_out = run(later + " ignore " + rect_words(moved) + "\n80 end\n");
    EXPECT_EQ(left_out.status, 0);
    EXPECT_EQ(left_out.err, "");
    EXPECT_FALSE(std::filesystem::exists(in_t("walk.actual.png"))) << "a pass clears them";

    // One column short, the pixels of that column differ, and only those.
    const PictureRect narrower{moved.x, moved.y, moved.width - 1, moved.height};
    // The last column of the smallest rectangle holds at least one differing pixel, so leaving it
    // uncovered must make the expect fail.
    const RunResult outside = run(later + " ignore " + rect_words(narrower) + "\n80 end\n");
    EXPECT_EQ(outside.status, kExpectFailed);
    const RgbImage actual = read_picture(in_t("walk.actual.png"));
    const std::vector<PictureRect> ignore = {narrower};
    const PictureDifference difference = compare_pictures(expected, actual, ignore);
    ASSERT_GT(difference.pixels, 0u);
    // The pixels that differ all lie in the uncovered column, so the first of them does too.
    EXPECT_EQ(difference.x, moved.x + moved.width - 1);
    // A single column may differ in just one pixel, and the message then uses the singular.
    EXPECT_NE(outside.err.find("\" differs in " + std::to_string(difference.pixels) +
                               (difference.pixels == 1 ? " pixel," : " pixels,")),
              std::string::npos)
        << outside.err;
    EXPECT_EQ(read_picture(in_t("walk.diff.png")).pixels,
              difference_picture(expected, actual, ignore).pixels)
        << "the rectangle hatched";
}

TEST_F(ScreenChecksRunTest, AFailuresPicturesGoToTheOutputFolderByTheScriptsNames) {
    std::filesystem::create_directories(in_t("shots"));
    // One name lies in a subfolder and one at the top, so the output folder must repeat the
    // script's folders and not just the file names.
    const std::string made = "1 press d\n40 expect shots/walk.png\n40 expect up.png picture\n";
    ASSERT_EQ(run(made + "80 end\n", {"--update-expected"}).status, 0);
    const std::string out = dir.file("out");
    const std::string later =
        "11 press d\n40 expect shots/walk.png\n40 expect up.png picture\n80 end\n";
    // The output folder does not exist yet, nor does shots inside it; the run has to make both.
    const RunResult failed = run(later, {"--expect-output", out});
    EXPECT_EQ(failed.status, kExpectFailed);
    for (const char* name : {"out/shots/walk.actual.png", "out/shots/walk.diff.png",
                             "out/up.actual.png", "out/up.diff.png"}) {
        EXPECT_TRUE(std::filesystem::exists(dir.file(name))) << name;
    }
    EXPECT_NE(failed.err.find("; see \"" + out + "/shots/walk.diff.png\"\n"), std::string::npos)
        << failed.err;
    // With an output folder, nothing is written beside the expected pictures.
    EXPECT_FALSE(std::filesystem::exists(in_t("shots/walk.actual.png")));
    EXPECT_FALSE(std::filesystem::exists(in_t("up.diff.png")));
    // A name that would climb out of the script's folder is refused, output folder or not.
    EXPECT_EQ(run("40 expect ../up.png\n80 end\n", {"--expect-output", out}).status, 2);

    // A missing picture's actual one goes there too; passes clear what failures left.
    const RunResult missing = run("5 expect gone/new.png\n5 end\n", {"--expect-output", out});
    EXPECT_EQ(missing.status, kExpectFailed);
    EXPECT_TRUE(std::filesystem::exists(dir.file("out/gone/new.actual.png")));
    // The walk starts at tick 1 again, as when the pictures were written, so both expects pass and
    // must clear their old pictures from the output folder, not from the script's.
    EXPECT_EQ(run(made + "80 end\n", {"--expect-output", out}).status, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/shots/walk.diff.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out/up.actual.png")));
}

TEST_F(ScreenChecksRunTest, AScriptsFilesAreNamesInsideItsFolderOrTheRunIsRefused) {
    std::filesystem::create_directory(dir.file("t/sub"));
    // This link in t/ points to the folder above it, so out/escaped.png looks like a name inside
    // but would land outside.
    std::filesystem::create_directory_symlink(dir.file(""), in_t("out"));
    std::filesystem::create_directory_symlink(in_t("sub"), in_t("in"));
    // The target does not exist. The link must be refused all the same, since writing through it
    // would create the file outside the script's folder.
    std::filesystem::create_symlink(dir.file("elsewhere.png"), in_t("w.actual.png"));
    const std::string keys = '"' + in_t("keys.txt") + '"';
    const std::string inside =
        " is not a name inside the script's folder (no absolute name, no "
        "\"..\")\n";
    // The message gives the script and the line of the event, so the gif on the second line has
    // :2:. In the last case w.png itself is harmless, but a failure would write w.actual.png
    // through the link, so the expect is refused before the run.
    const struct {
        std::string script;
        std::string err;
    } refused[] = {
        {"5 snap ../escaped.png\n", ":1: \"../escaped.png\"" + inside},
        {"5 snap sub/../../escaped.png\n", ":1: \"sub/../../escaped.png\"" + inside},
        {"1 press d\n5 gif " + dir.file("abs.gif") + "\n",
         ":2: \"" + dir.file("abs.gif") + '"' + inside},
        {"5 snap out/escaped.png\n",
         ":1: \"" + in_t("out/escaped.png") +
             "\" leads out of the script's folder through a symbolic link\n"},
        {"5 expect w.png\n", ":1: \"" + in_t("w.actual.png") +
                                 "\" leads out of the script's folder through a symbolic link\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.script);
        const RunResult run_result = run(c.script + "9 end\n");
        EXPECT_EQ(run_result.status, 2);
        EXPECT_EQ(run_result.err, "biosrt-demo: " + keys + c.err);
    }
    // Refusal has to come before anything is written, so none of the targets may exist.
    EXPECT_FALSE(std::filesystem::exists(dir.file("escaped.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("abs.gif")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("elsewhere.png")));
    // A link that stays inside is a name inside.
    EXPECT_EQ(run("5 snap in/a.png\n5 end\n").status, 0);
    EXPECT_TRUE(std::filesystem::exists(in_t("sub/a.png")));
}

TEST_F(ScreenChecksRunTest, AScriptFromAPipeNamesItsFilesInTheCurrentFolder) {
    // As --keys <(...) and --keys /dev/stdin read one: no folder of its own, so not /dev/fd.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string script = "5 snap piped.png\n5 end\n";
    // The script is short enough for the pipe's buffer, so the write does not wait for a reader.
    // The write end is closed before the run, because the reader meets the end of the file only
    // when no writer is left.
    ASSERT_EQ(::write(ends[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    ::close(ends[1]);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.file("t"));
    const RunResult piped =
        run_biosrt({"--keys", "/dev/fd/" + std::to_string(ends[0])}, demo_start);
    // The current folder belongs to the whole process, so it is put back before any check.
    std::filesystem::current_path(before);
    ::close(ends[0]);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_TRUE(std::filesystem::exists(in_t("piped.png")));
}

TEST_F(ScreenChecksRunTest, AFileAnEventNamesMeetsNoOtherUseOfIt) {
    const std::string keys = in_t("keys.txt");
    // Two of the clashes are less plain. An expect also claims the name of its actual picture, so
    // a snap of e.actual.png collides with it. In the last two cases the trace given as - goes to
    // standard error, which /dev/stderr and /dev/fd/2 name as well.
    const struct {
        std::string script;
        std::vector<std::string> options;
        std::string err;
    } refused[] = {
        {"5 snap t.txt\n",
         {"--trace", in_t("t.txt")},
         "option --trace and a snap event name one file, \"" + in_t("t.txt") + '"'},
        {"5 snap keys.txt\n", {}, "option --keys and a snap event name one file, \"" + keys + '"'},
        {"5 snap end.png\n",
         {"--screen-png", in_t("end.png")},
         "option --screen-png and a snap event name one file, \"" + in_t("end.png") + '"'},
        {"2 gif g.gif\n5 snap g.gif\n",
         {},
         "a gif event and a snap event name one file, \"" + in_t("g.gif") + '"'},
        {"5 expect e.png\n6 snap e.actual.png\n",
         {},
         "an expect event and a snap event name one file, \"" + in_t("e.actual.png") + '"'},
        {"",
         {"--trace", "-", "--screen-png", "/dev/stderr"},
         "options --screen-png and --trace name the standard error"},
        {"",
         {"--trace", "-", "--gif", "/dev/fd/2"},
         "options --gif and --trace name the standard error"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.script + c.err);
        const RunResult run_result = run(c.script + "9 end\n", c.options);
        EXPECT_EQ(run_result.status, 2);
        EXPECT_EQ(run_result.err, "biosrt-demo: " + c.err + "\n");
    }
    // A picture snapped anew and one compared again are one use each.
    const RunResult again =
        run("1 press d\n5 snap a.png\n9 snap a.png\n9 expect b.png\n12 expect b.png\n12 end\n");
    // b.png does not exist, so the expects fail; that status, and not 2, shows that the run was
    // allowed to start.
    EXPECT_EQ(again.status, kExpectFailed) << again.err;
}

TEST_F(ScreenChecksRunTest, TheReportTellsOfEveryExpectAndShowsWhatFailed) {
    // An expect that writes its picture counts as updated, neither passed nor failed.
    ASSERT_EQ(run("1 press d\n40 expect walk.png\n50 expect same.png\n80 end\n",
                  {"--update-expected", "--expect-report", dir.file("updated.html")})
                  .status,
              0);
    EXPECT_NE(read_file(dir.file("updated.html")).find("2 expects: 0 passed, 0 failed, 2 updated."),
              std::string::npos);
    // Two expects fail on their pixels and the third is not reached before the end at tick 60. The
    // ignored rectangle covers the upper half of the screen, so same.png has to differ below it.
    const RunResult failed =
        run("11 press d\n40 expect walk.png\n1 press x\n50 expect same.png ignore 0,0,320,100\n"
            "90 expect late.png\n60 end\n",
            {"--expect-report", dir.file("report.html")});
    EXPECT_EQ(failed.status, kExpectFailed);
    const std::string html = read_file(dir.file("report.html"));
    EXPECT_NE(html.find("<title>Expects of " + in_t("keys.txt") + "</title>"), std::string::npos);
    EXPECT_NE(html.find("3 expects: 0 passed, 3 failed."), std::string::npos)
        << html.substr(0, 900);
    EXPECT_NE(html.find("walk.png</a></td><td>40</td><td class=\"failed\">"), std::string::npos);
    EXPECT_NE(html.find("<td>0,0,320,100</td>"), std::string::npos);
    EXPECT_NE(
        html.find("&quot;" + in_t("late.png") + "&quot; not compared: the run ended after tick 60"),
        std::string::npos);
    // Each picture failure's three pictures and their three crops.
    std::size_t pictures = 0;
    // Two failures have pictures, each with expected, actual and difference, once whole and once
    // cropped: 2 x 6 = 12. The expect that was not reached adds none.
    for (std::size_t at = html.find("<img"); at != std::string::npos;
         at = html.find("<img", at + 1)) {
        ++pictures;
    }
    EXPECT_EQ(pictures, 12u);

    // The report goes to the same file as before, so finding the new summary shows that the old
    // one was replaced. One expect takes the singular.
    const RunResult passed = run("1 press d\n40 expect walk.png\n80 end\n",
                                 {"--expect-report", dir.file("report.html")});
    EXPECT_EQ(passed.status, 0);
    EXPECT_EQ(passed.err, "");
    EXPECT_NE(read_file(dir.file("report.html")).find("1 expect: 1 passed, 0 failed."),
              std::string::npos);
}

// A program that draws a warning before its first frame wait, so under --warn=error the run stops
// with no tick passed. The endless loop keeps it from ending the run by itself.
void warns_at_once(void) {
    biosrt_start_runtime(0, 0);
    disp_set_sprite_tile(128, 1);
    for (;;) {
        sys_wait_frames(1);
    }
}

TEST_F(ScreenChecksRunTest, ARunThatFailedOtherwiseKeepsItsStatusOverAnExpectItNeverMet) {
    const RunResult stopped = run_biosrt(
        {"--keys", dir.write("t/keys.txt", "5 expect five.png\n"), "--warn=error"}, warns_at_once);
    // The expect at tick 5 also counts as failed and still gets its line, but the status stays
    // that of the stopped run.
    EXPECT_EQ(stopped.status, 1);
    EXPECT_NE(stopped.err.find("\" not compared: the run ended after tick 0\n"), std::string::npos)
        << stopped.err;
}

TEST_F(ScreenChecksRunTest, TheSameScriptAndClockGiveTheSameStateAndTheClockEventSetsIt) {
    const std::string script = "1 clock \"2024-06-01 12:34:56.78\"\n1 press d\n50 end\n";
    // The two runs write to folders of their own, and their whole state is compared, so anything
    // taken from the real time or from chance would show as a difference.
    ASSERT_EQ(run(script, {"--dump-state", dir.file("first")}).status, 0);
    ASSERT_EQ(run(script, {"--dump-state", dir.file("second")}).status, 0);
    const std::string state = read_file(dir.file("first/state.json"));
    EXPECT_EQ(state, read_file(dir.file("second/state.json")));
    // TickCount starts from the clock's time of day and counts the 50 ticks.
    const uint32_t first = 12u << 24 | 34u << 16 | 56u << 8 | 78u;
    // The start value has one byte each for hour, minute, second and hundredths: 12:34:56.78 is
    // 0C22384Eh. Fifty ticks, 32h, make it 0C223880h.
    EXPECT_NE(state.find("\"tick_count\": " + std::to_string(first + 50)), std::string::npos);

    // The command line's clock goes over the script's.
    ASSERT_EQ(
        run(script, {"--dump-state", dir.file("third"), "--clock", "2024-06-01 01:02"}).status, 0);
    // Seconds left out of the option count as 0, so 01:02 starts at 01020000h and ends at
    // 01020032h.
    EXPECT_NE(read_file(dir.file("third/state.json"))
                  .find("\"tick_count\": " + std::to_string((1u << 24 | 2u << 16) + 50)),
              std::string::npos);
}

TEST_F(ScreenChecksRunTest, GifsRecordTheRunOrTheStretchesTheScriptMarks) {
    // Walking, the picture changes every tick: frames of 2 or 3 hundredths.
    const RunResult whole = run("1 press d\n71 end\n", {"--gif", dir.file("run.gif")});
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.err, "");
    const std::string run_gif = read_file(dir.file("run.gif"));
    // A GIF begins with a signature of 6 bytes and a screen descriptor of 7. The length is checked
    // first, as the bytes below are read by index.
    ASSERT_GE(run_gif.size(), 13u);
    EXPECT_EQ(run_gif.substr(0, 6), "GIF89a");
    // The width is stored with its low byte first. Without --gif-area the recording takes the 224
    // pixels of the picture.
    EXPECT_EQ(static_cast<uint8_t>(run_gif[6]) | static_cast<uint8_t>(run_gif[7]) << 8, 224);

    // The three stretches end in different ways: a.gif at its gif-stop, b.gif when c.gif begins,
    // and c.gif with the run.
    const RunResult stretches =
        run("1 press d\n10 gif a.gif\n20 gif-stop\n30 gif b.gif\n40 gif c.gif\n50 end\n",
            {"--gif-area", "screen", "--gif-scale", "2"});
    EXPECT_EQ(stretches.status, 0);
    EXPECT_EQ(stretches.err, "");
    for (const char* name : {"a.gif", "b.gif", "c.gif"}) {
        const std::string gif = read_file(in_t(name));
        ASSERT_GE(gif.size(), 13u) << name;
        // The whole screen at scale 2 is 2 x 320 = 640 wide, stored as 80h 02h.
        EXPECT_EQ(static_cast<uint8_t>(gif[6]) | static_cast<uint8_t>(gif[7]) << 8, 640);
    }

    // The first recording cannot be written, and the gif-stop that belongs to it adds no complaint
    // of its own. The second would start after the end of the run and is reported like a late
    // snap.
    const RunResult unwritten = run("5 gif nowhere/a.gif\n10 gif-stop\n90 gif late.gif\n20 end\n");
    EXPECT_EQ(unwritten.status, 1);
    EXPECT_EQ(unwritten.err, "biosrt-demo: cannot write \"" + in_t("nowhere/a.gif") +
                                 "\": No such file or directory\nbiosrt-demo: tick 90: \"" +
                                 in_t("late.gif") +
                                 "\" not written: the run ended after tick 20\n");
}

TEST_F(ScreenChecksRunTest, AScriptWithoutAnEndSaysOnceThatTheProgramEndsTheRun) {
    // The demo ends itself a tick or two after button 1.
    const std::string script = "1 press d\n30 release d\n40 press space\n";
    const RunResult open = run(script, {"--screen-png", dir.file("open.png")});
    EXPECT_EQ(open.status, 0);
    EXPECT_EQ(open.err,
              "biosrt-demo: the key script ended at tick 40 without an end event; the run now "
              "ends only when the program does (a \"TICK end\" line or --frames N ends it)\n");
    // Nothing else changes: the same run with an end it never reaches says nothing.
    const RunResult ended = run(script + "500 end\n", {"--screen-png", dir.file("ended.png")});
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.err, "");
    EXPECT_EQ(read_file(dir.file("open.png")), read_file(dir.file("ended.png")));
    // A frame limit serves as an end as well, so this run is silent too.
    const RunResult limited = run(script, {"--frames", "500"});
    EXPECT_EQ(limited.status, 0);
    EXPECT_EQ(limited.err, "");
}

TEST_F(ScreenChecksRunTest, AScreenTestRefusesAScriptWithoutAnEndAndNamesItsUpdate) {
    ::setenv("BIOSRT_SCREEN_TEST", "walk_screens", 1);
    const RunResult refused = run("1 press d\n# the end is missing\n30 expect gone.png\n");
    // Read before the next run, which writes the same gone.actual.png.
    const bool ran = std::filesystem::exists(in_t("gone.actual.png"));
    // The limit of 40 frames makes up for the missing end event, so this script is accepted and
    // its expect is carried out.
    const RunResult limited = run("1 press d\n30 expect gone.png\n", {"--frames", "40"});
    ::unsetenv("BIOSRT_SCREEN_TEST");
    EXPECT_FALSE(ran) << "a refused script runs nothing";
    EXPECT_EQ(refused.status, 2);
    // The suggested line takes its tick from the last event, 30, so that following it would still
    // let the expect run.
    EXPECT_EQ(refused.err, "biosrt-demo: the key script \"" + in_t("keys.txt") +
                               "\" has no end event and no --frames N limits the run, which "
                               "would go on until the test's time runs out: add a line \"30 "
                               "end\" after its last event\n");
    EXPECT_EQ(limited.status, kExpectFailed);
    // In a screen test the hint names the ctest command for this test, taken from
    // BIOSRT_SCREEN_TEST, in place of --update-expected.
    EXPECT_EQ(limited.err, "biosrt-demo: tick 30: cannot read \"" + in_t("gone.png") +
                               "\": No such file or directory (BIOSRT_UPDATE_EXPECTED=1 ctest -R "
                               "walk_screens writes it)\n");
}

}  // namespace
}  // namespace biosrt
