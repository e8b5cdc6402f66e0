// The window's capture key on the run's GIF capture: a line when it starts, the file and a
// line when it stops, and one line of why when the file cannot be written.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/window_capture.hpp"
#include "temp_dir.hpp"

namespace biosrt {
namespace {

using testing::read_file;
using testing::TempDir;

TEST(WindowCaptureTest, StartsStopsAndSaysSo) {
    const TempDir dir;
    GifCapture gif({});
    WindowCapture capture(gif, "hello");
    EXPECT_FALSE(capture.capturing());
    EXPECT_EQ(capture.stop_capture(), "");

    const std::string path = dir.file("a.gif");
    EXPECT_EQ(capture.start_capture(path), "hello: recording \"" + path + "\"");
    EXPECT_TRUE(capture.capturing());
    const HostScreen screen{};
    const HostColourTable colours{};
    gif.add(screen, colours, 0);
    EXPECT_EQ(capture.stop_capture(), "hello: GIF written to \"" + path + "\"");
    EXPECT_FALSE(capture.capturing());
    EXPECT_EQ(read_file(path).substr(0, 6), "GIF89a");
    EXPECT_FALSE(gif.failed());

    // Stopped before a tick ran, a capture leaves no file, not even the empty one that held
    // its name.
    const std::string empty = dir.write("c.gif", "");
    capture.start_capture(empty);
    EXPECT_EQ(capture.stop_capture(),
              "hello: no tick ran while recording \"" + empty + "\", so it was not written");
    EXPECT_FALSE(std::filesystem::exists(empty));
    EXPECT_TRUE(gif.failed()) << "a GIF asked for and not written fails the run";

    // One that --gif started is written before the next begins.
    gif.start(dir.file("nowhere/b.gif"));
    gif.add(screen, colours, 0);
    EXPECT_EQ(capture.start_capture(path),
              "hello: cannot write \"" + dir.file("nowhere/b.gif") +
                  "\": No such file or directory\nhello: recording \"" + path + "\"");
}

}  // namespace
}  // namespace biosrt
