// The checks of output paths before a run: what the final write would meet, with strerror's
// words, also as a user without root's rights; and two options naming one file.
#include "app/output_paths.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.hpp"
#include "unprivileged_user.hpp"

namespace biosrt {
namespace {

using testing::TempDir;

// A path and the words expected for it; an empty problem means that the path is accepted.
struct PathCase {
    std::string path;
    std::string problem;
};

TEST(OutputPathsTest, EachOutputIsCheckedAsTheFinalWriteWouldMeetIt) {
    const TempDir dir;
    const std::string file = dir.write("file", "x");
    std::filesystem::create_directory(dir.file("folder"));
    // A link can be created without its target, so this one points at nothing; the next one points
    // at itself and can never be resolved.
    std::filesystem::create_symlink(dir.file("nothing"), dir.file("dangling"));
    std::filesystem::create_symlink(dir.file("loop"), dir.file("loop"));
    std::filesystem::create_symlink(file, dir.file("link"));
    const PathCase cases[] = {
        {file, ""},
        {dir.file("new"), ""},
        {dir.file("link"), ""},
        {"/dev/null", ""},
        {dir.file("folder"), "Is a directory"},
        {dir.file("missing/new"), "No such file or directory"},
        {file + "/new", "Not a directory"},
        {dir.file("dangling"), "No such file or directory (a symbolic link to nothing)"},
        {dir.file("loop"), "Too many levels of symbolic links"},
        {dir.file(std::string(255, 'n')), ""},
        {dir.file(std::string(256, 'n')), "File name too long"},
    };
    for (const PathCase& c : cases) {
        // Only the first 80 characters go into the message, because two of the names are over 250
        // long.
        EXPECT_EQ(output_path_problem(c.path), c.problem) << c.path.substr(0, 80);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("new"))) << "a check writes nothing";
}

// Only the last part of the name may be missing: "new" passes, but "missing/new" does not, since
// its parent is not there. A trailing slash changes neither answer, and a bare name has no parent
// part, so it counts from the current folder.
TEST(OutputPathsTest, AFolderToFillIsOneThatExistsOrCanBeMade) {
    const TempDir dir;
    const std::string file = dir.write("file", "x");
    std::filesystem::create_directory(dir.file("folder"));
    const PathCase cases[] = {
        {dir.file("folder"), ""},
        {dir.file("folder") + "/", ""},
        {dir.file("new"), ""},
        {dir.file("new") + "/", ""},
        {"new-in-the-current-folder", ""},
        {file, "Not a directory"},
        {dir.file("missing/new"), "No such file or directory"},
        {dir.file("missing/new") + "/", "No such file or directory"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(output_folder_problem(c.path), c.problem) << c.path;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("new"))) << "a check makes nothing";
}

TEST(OutputPathsTest, AReadOnlyFileOrFolderIsRefusedToAUserWithoutRootsRights) {
    // Root passes the permission checks of ordinary files whatever their mode bits say, so the
    // refusals can only be seen after dropping to another user, and only root can do that.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to drop to the user nobody; as this user the permission "
                        "cases are those of the user itself";
    }
    const TempDir dir;
    const std::filesystem::path root = std::filesystem::path(dir.file("open"));
    std::filesystem::create_directory(root);
    ::chmod(root.c_str(), 0755);
    ::chmod(dir.file("").c_str(), 0755);  // mkdtemp made it for its owner alone
    // The file is made while its folder is still being set up by root, and its mode is cut to 0444
    // afterwards. The folder's 0755 lets others enter but not create, which gives the second
    // refusal below.
    const std::string read_only = dir.write("open/read-only", "x");
    ::chmod(read_only.c_str(), 0444);
    const std::string shared = (root / "shared").string();
    // The mode is set by a separate chmod because the umask would take bits away from the one
    // given at creation.
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 0777);

    const testing::Unprivileged nobody = testing::unprivileged_user();
    if (!nobody.possible) {
        GTEST_SKIP() << nobody.why_not;
    }
    // Mismatches are gathered as text and returned, so one string carries either the wrong answers
    // or the reason why run_as could not switch users. An empty string means that all three paths
    // answered as wanted.
    const std::string failure = testing::run_as(nobody, [&] {
        std::string wrong;
        const auto expect = [&wrong](const std::string& path, const std::string& problem) {
            const std::string got = output_path_problem(path);
            if (got != problem) {
                wrong += path + ": \"" + got + "\", wanted \"" + problem + "\"\n";
            }
        };
        expect(read_only, "Permission denied");
        expect((root / "new").string(), "Permission denied");
        expect(shared + "/new", "");
        return wrong;
    });
    // A search from the end that may only match at position 0 is a test for a prefix. Any other
    // text goes on to the comparison and fails the test.
    if (failure.rfind("cannot drop root rights", 0) == 0) {
        GTEST_SKIP() << failure;
    }
    EXPECT_EQ(failure, "");
}

// The files named by a run's options, and the message expected when two of them clash; empty when
// they may stand together.
struct SharedCase {
    std::vector<NamedFile> files;
    std::string problem;
};

TEST(OutputPathsTest, TwoOptionsOnOneFileAreRefused) {
    const TempDir dir;
    const std::string keys = dir.write("keys", "1 press d\n");
    // A hard link is a second name for the same file with no text in common to give it away, so
    // comparing paths as strings would miss it.
    std::filesystem::create_hard_link(keys, dir.file("hard"));
    std::filesystem::create_directory(dir.file("sub"));
    const SharedCase cases[] = {
        {{{"--keys", keys, FileUse::read}, {"--screen-raw", dir.file("hard"), FileUse::write}},
         "options --keys and --screen-raw name one file, \"" + dir.file("hard") + '"'},
        {{{"--screen-raw", dir.file("a"), FileUse::write_or_stdout},
          {"--screen-png", dir.file("sub/../a"), FileUse::write_or_stdout}},
         "options --screen-raw and --screen-png name one file, \"" + dir.file("sub/../a") + '"'},
        {{{"--screen-raw", "-", FileUse::write_or_stdout},
          {"--screen-png", "-", FileUse::write_or_stdout}},
         "options --screen-raw and --screen-png name the standard output"},
        {{{"--screen-raw", "-", FileUse::write_or_stdout},
          {"--screen-png", dir.file("b"), FileUse::write_or_stdout}},
         ""},
        {{{"--keys", keys, FileUse::read}, {"--other-input", keys, FileUse::read}}, ""},
        {{{"--keys", keys, FileUse::read}, {"--record", dir.file("r"), FileUse::write}}, ""},
    };
    for (const SharedCase& c : cases) {
        // The message quotes the path of the later option as it was typed, as in "sub/../a". Two
        // readers of one file are fine, and so is "-" beside a real file, while "-" given twice
        // clashes on the standard output.
        EXPECT_EQ(shared_file_problem(c.files), c.problem);
    }

    // Names relative to the working folder, with no part that exists yet.
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder belongs to the whole process. It is put back before the results are
    // checked, so that relative names elsewhere, such as the one in the folder test above, keep
    // their meaning.
    std::filesystem::current_path(dir.file(""));
    const std::string bare = shared_file_problem(
        {{"--screen-raw", "e", FileUse::write}, {"--screen-png", "./e", FileUse::write_or_stdout}});
    const std::string climbing = shared_file_problem(
        {{"--screen-raw", "f", FileUse::write}, {"--screen-png", "sub/../f", FileUse::write}});
    std::filesystem::current_path(before);
    EXPECT_EQ(bare, "options --screen-raw and --screen-png name one file, \"./e\"");
    EXPECT_EQ(climbing, "options --screen-raw and --screen-png name one file, \"sub/../f\"");
}

TEST(OutputPathsTest, OnlyTheStateDumpsFolderBringsTheFilesItWillHold) {
    const TempDir dir;
    std::filesystem::create_directory(dir.file("out"));
    // Builds a run with one folder option and tells whether the list of its files includes
    // tiles.png inside that folder. Only the option's name changes between the two calls, so the
    // name alone must make the difference.
    const auto names_tiles = [&dir](const char* option) {
        HostOptions options;
        options.key_file = "none";
        options.files = {{option, dir.file("out"), FileUse::write_folder}};
        const std::vector<NamedFile> files = files_of_the_run(options);
        return std::any_of(files.begin(), files.end(), [&dir](const NamedFile& file) {
            return file.path == dir.file("out/tiles.png");
        });
    };
    EXPECT_TRUE(names_tiles("--dump-state"));
    EXPECT_FALSE(names_tiles("--expect-output")) << "its pictures take the script's names";
}

}  // namespace
}  // namespace biosrt
