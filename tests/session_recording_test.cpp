// --record in a window session: a file that cannot be made is said before the program starts,
// and one the disk does not take says why once the recording ends.
#include "app/session/session_recording.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "temp_dir.hpp"

namespace biosrt {
namespace {

std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SessionRecordingTest, UnwritableRecordingIsReported) {
    const testing::TempDir dir;
    SessionRecording recording;
    EXPECT_EQ(recording.open(dir.file("no/such/folder"), {}, {}), "No such file or directory");
}

TEST(SessionRecordingTest, ARecordingThatCannotBeWrittenSaysWhyAtItsEnd) {
    SessionRecording full;
    ASSERT_EQ(full.open("/dev/full", {}, {}), "");
    const uint8_t e_down[] = {0x12};
    full.record(1, e_down);
    EXPECT_EQ(full.end(1, false), "No space left on device");
    EXPECT_EQ(full.end(1, false), "") << "ended once";

    const testing::TempDir dir;
    SessionRecording fine;
    ASSERT_EQ(fine.open(dir.file("session.keys"), {}, {}), "");
    EXPECT_EQ(fine.end(0, false), "");
    EXPECT_EQ(read(dir.file("session.keys")), "1 end  # the program ended itself\n");
}

}  // namespace
}  // namespace biosrt
