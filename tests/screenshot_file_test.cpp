// F12's file names: the local time to the second, then a number that finds a free name, so
// that no file is ever overwritten.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>

#include "backends/screenshot_file.hpp"
#include "temp_dir.hpp"

namespace biosrt {
namespace {

class ScreenshotFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        before_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.file(""));
    }
    void TearDown() override { std::filesystem::current_path(before_); }

    testing::TempDir dir_;
    std::filesystem::path before_;
};

constexpr std::time_t kWhen = 1766489112;  // 2025-12-23 11:25:12 UTC

TEST_F(ScreenshotFileTest, NamesCountTheShotsOfOneSecondAndSkipTakenNames) {
    EXPECT_EQ(screenshot_name(kWhen, 7), "biosrt-20251223-112512-007.png");
    dir_.write("biosrt-20251223-112512-001.png", "someone else's");
    EXPECT_EQ(create_screenshot_file(kWhen), "biosrt-20251223-112512-000.png");
    EXPECT_EQ(create_screenshot_file(kWhen), "biosrt-20251223-112512-002.png");
    EXPECT_EQ(testing::read_file(dir_.file("biosrt-20251223-112512-001.png")), "someone else's");
    EXPECT_EQ(create_screenshot_file(kWhen + 1), "biosrt-20251223-112513-000.png");
    // A GIF's names count on their own.
    EXPECT_EQ(create_screenshot_file(kWhen, "gif"), "biosrt-20251223-112512-000.gif");
}

TEST_F(ScreenshotFileTest, AFolderThatTakesNoFilesGivesNoName) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder";
    }
    std::filesystem::permissions(
        dir_.file(""), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(create_screenshot_file(kWhen).has_value());
    std::filesystem::permissions(dir_.file(""), std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace biosrt
