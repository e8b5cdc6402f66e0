// --reload's look at the program's file: due once the file was replaced and stayed as it is,
// not while it is missing, and not again for the file the program was started from.
#include "app/session/executable_watch.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "temp_dir.hpp"

namespace biosrt {
namespace {

// The watch looks at most four times a second.
bool due_after_a_look(ExecutableWatch& watch) {
    std::this_thread::sleep_for(std::chrono::milliseconds(260));
    return watch.due();
}

TEST(ExecutableWatchTest, AReplacedFileIsDueOnceItHasSettled) {
    const testing::TempDir dir;
    const std::string program = dir.write("program", "first build");
    ExecutableWatch watch(program);
    watch.started();
    EXPECT_FALSE(watch.due());
    EXPECT_FALSE(due_after_a_look(watch)) << "the same file";

    std::filesystem::remove(program);
    EXPECT_FALSE(due_after_a_look(watch)) << "gone for a moment";
    dir.write("program.new", "second build, longer");
    std::filesystem::rename(dir.file("program.new"), program);
    EXPECT_FALSE(due_after_a_look(watch)) << "seen once: it may still be written";
    EXPECT_TRUE(due_after_a_look(watch));
    EXPECT_TRUE(due_after_a_look(watch)) << "due until the program is started from it";

    watch.started();
    EXPECT_FALSE(due_after_a_look(watch));
}

}  // namespace
}  // namespace biosrt
