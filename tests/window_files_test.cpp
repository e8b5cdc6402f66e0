// The files a window run reads: where the key file is found, --key-file none, --map-key over
// the key file, the pad map, and errors that name the file and the line.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "app/window_files.hpp"
#include "temp_dir.hpp"

namespace biosrt {
namespace {

// Writes small key and pad files into a temporary directory, runs load_window_files on them, and
// checks the returned text, which is empty on success, and what the resulting remap makes of a
// key. The fixture points XDG_CONFIG_HOME into that directory, so the default key file is looked
// up there and not in the configuration of whoever runs the tests. The path rule itself is tested
// apart, with both directories passed as arguments.
constexpr Set1Key kW{0x11, false};
constexpr Set1Key kE{0x12, false};
constexpr Set1Key kR{0x13, false};

class WindowFilesTest : public ::testing::Test {
  protected:
    // The directories come first because TempDir::write opens a file but creates no folder for it.
    // The final 1 lets setenv replace a value that is already set.
    void SetUp() override {
        std::filesystem::create_directories(dir_.file("config/biosrt"));
        setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
    }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    // GoogleTest makes a new fixture object for each test, so no file carries over from one test
    // to the next.
    testing::TempDir dir_;
};

TEST(DefaultKeyFileTest, XdgConfigHomeThenHome) {
    EXPECT_EQ(default_key_file_path("/cfg", "/home/u"), "/cfg/biosrt/keys.conf");
    EXPECT_EQ(default_key_file_path(nullptr, "/home/u"), "/home/u/.config/biosrt/keys.conf");
    EXPECT_EQ(default_key_file_path("", "/home/u"), "/home/u/.config/biosrt/keys.conf");
    // Null, empty and relative values all count as unset and fall back to the home directory.
    EXPECT_EQ(default_key_file_path("relative", "/home/u"), "/home/u/.config/biosrt/keys.conf");
    EXPECT_EQ(default_key_file_path(nullptr, nullptr), "");
}

TEST_F(WindowFilesTest, TheDefaultKeyFileIsReadUnlessTheUserSaysNone) {
    dir_.write("config/biosrt/keys.conf", "w = e\n");
    HostOptions options;
    WindowOptions window;
    ASSERT_EQ(load_window_files(options, window), "");
    EXPECT_EQ(window.key_remap.translate(kW), kE);

    // A reserved word here, not a path. The default file still exists, so w staying w shows that
    // it was not read.
    options.key_file = "none";
    WindowOptions untouched;
    ASSERT_EQ(load_window_files(options, untouched), "");
    EXPECT_EQ(untouched.key_remap.translate(kW), kW);
}

// Only the default file may be absent; a missing file that the user named is an error, as the
// table further down shows.
TEST_F(WindowFilesTest, NoDefaultKeyFileIsNoError) {
    HostOptions options;
    WindowOptions window;
    EXPECT_EQ(load_window_files(options, window), "");
}

TEST_F(WindowFilesTest, MapKeyGoesOverTheNamedKeyFile) {
    HostOptions options;
    options.key_file = dir_.write("mine.conf", "w = e\nr = e\n");
    // Replaces the file's w = e but keeps its r = e. Translation takes one step: w gives r and
    // does not go on through r to e.
    options.map_keys = {{0, "w", "r"}};
    WindowOptions window;
    ASSERT_EQ(load_window_files(options, window), "");
    EXPECT_EQ(window.key_remap.translate(kW), kR);
    EXPECT_EQ(window.key_remap.translate(kR), kE);
}

TEST_F(WindowFilesTest, ErrorsNameTheFileAndTheLine) {
    const std::string bad_keys = dir_.write("bad.conf", "w = e\n\nw = nothing\n");
    const std::string bad_pads = dir_.write("bad.pad", "# pads\nstart = go\n");
    const std::string missing = dir_.file("missing.conf");
    // A faulty default file, reached only by the case that names no key file; the others name one
    // or say none.
    dir_.write("config/biosrt/keys.conf", "oops\n");
    // What the files hold is echoed quoted, escaped and cut, as on the command line.
    const std::string raw_keys = dir_.write("raw.conf", "w\x1B[31m = e\n");
    // The echoed name is cut from 5000 characters to 60, with dots after the closing quote.
    const std::string long_keys = dir_.write("long.conf", std::string(5000, 'k') + " = e\n");
    const std::string raw_pads = dir_.write("raw.pad", "start = b\a\n");
    // Adds quotes but escapes nothing, so the case with a newline in its path spells out its
    // expected text.
    const auto q = [](const std::string& path) { return '"' + path + '"'; };
    const struct {
        // No value means the default lookup, which differs from the word none.
        std::optional<std::string> key_file;
        std::string pad_map;
        std::string error;
    } cases[] = {
        {bad_keys, "", q(bad_keys) + ":3: unknown key \"nothing\""},
        {std::nullopt, "", q(dir_.file("config/biosrt/keys.conf")) + ":1: expected \"FROM = TO\""},
        {missing, "", "cannot read key file " + q(missing) + ": No such file or directory"},
        {"none", bad_pads, q(bad_pads) + ":2: unknown console button \"go\""},
        {"none", missing, "cannot read pad map " + q(missing) + ": No such file or directory"},
        {raw_keys, "", q(raw_keys) + ":1: unknown key \"w\\x1B[31m\""},
        {long_keys, "", q(long_keys) + ":1: unknown key \"" + std::string(60, 'k') + "\"..."},
        {"none", raw_pads, q(raw_pads) + ":1: unknown console button \"b\\x07\""},
        {dir_.file("new\nline"), "",
         "cannot read key file \"" + dir_.file("new") + "\\nline\": No such file or directory"},
        // Not a key file at all: refused before it fills the memory.
        {"/dev/zero", "", "cannot read key file \"/dev/zero\": File too large"},
        {"none", "/dev/zero", "cannot read pad map \"/dev/zero\": File too large"},
    };
    for (const auto& c : cases) {
        HostOptions options;
        options.key_file = c.key_file;
        options.pad_map_path = c.pad_map;
        WindowOptions window;
        EXPECT_EQ(load_window_files(options, window), c.error);
    }
}

}  // namespace
}  // namespace biosrt
