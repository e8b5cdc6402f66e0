// The window backend is a module loaded only when a window is wanted: a headless run and a
// key-script run map no SDL library, a window run loads the module and SDL, and a module that
// cannot be loaded, or that another user could have written or put in place, says which and
// why.
#include <gtest/gtest.h>

#include <biosrt/biosrt.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_biosrt.hpp"
#include "temp_dir.hpp"

namespace biosrt {
namespace {

using testing::run_biosrt;

// The mapped files of this process whose path holds `part`.
std::vector<std::string> mapped(const std::string& part) {
    std::ifstream maps("/proc/self/maps");
    std::vector<std::string> found;
    for (std::string line; std::getline(maps, line);) {
        if (line.find(part) != std::string::npos) {
            found.push_back(line);
        }
    }
    return found;
}

std::vector<std::string> sdl_maps_in_run;

// A client that looks at the process's maps while it runs.
void look_at_maps() {
    sdl_maps_in_run = mapped("SDL");
    const std::vector<std::string> module = mapped("biosrt-sdl");
    sdl_maps_in_run.insert(sdl_maps_in_run.end(), module.begin(), module.end());
}

// No display, and no module but the one a test names.
class WindowModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "BIOSRT_WINDOW_MODULE"}) {
            if (const char* value = getenv(name)) {
                saved_.push_back({name, value});
                unsetenv(name);
            }
        }
    }
    void TearDown() override {
        unsetenv("BIOSRT_WINDOW_MODULE");
        for (const auto& [name, value] : saved_) {
            setenv(name.c_str(), value.c_str(), 1);
        }
    }

  private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(WindowModuleTest, RunsWithoutAWindowMapNoSdlLibrary) {
    const testing::TempDir dir;
    const std::string keys = dir.write("keys.txt", "1 press d\n2 release d\n");
    const std::vector<std::vector<std::string>> runs = {
        {"--headless", "--frames", "2"},
        {"--keys", keys, "--frames", "2"},
    };
    for (const auto& args : runs) {
        sdl_maps_in_run = {"not run"};
        const testing::RunResult result = run_biosrt(args, look_at_maps);
        EXPECT_EQ(result.status, 0) << args[0] << ": " << result.err;
        EXPECT_EQ(sdl_maps_in_run, std::vector<std::string>{}) << args[0];
    }
    EXPECT_EQ(mapped("SDL"), std::vector<std::string>{}) << "nor after the runs";
}

// The module says there is no display, so the program found and loaded it, and SDL with it.
TEST_F(WindowModuleTest, AWindowRunLoadsTheModuleAndSdl) {
    const testing::RunResult result = run_biosrt({}, look_at_maps);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "biosrt-demo: cannot open a window: no display: neither DISPLAY nor WAYLAND_DISPLAY "
              "is set (--headless runs without one)\n");
    EXPECT_FALSE(mapped("/biosrt-sdl.so").empty());
    EXPECT_FALSE(mapped("/libSDL2").empty());
}

TEST_F(WindowModuleTest, AModuleThatCannotBeLoadedSaysWhichAndWhy) {
    const testing::TempDir dir;
    const std::string missing = dir.file("missing.so");
    const std::string not_elf = dir.write("text.so", std::string(200, 'x'));
    const struct {
        std::string module;
        std::string error;
    } cases[] = {
        {missing, missing + ": cannot open shared object file: No such file or directory"},
        {not_elf, not_elf + ": invalid ELF header"},
        {BIOSRT_NO_MODULE,
         std::string(BIOSRT_NO_MODULE) + " is no window module: it has no biosrt_window_module"},
        {BIOSRT_OLD_MODULE, std::string(BIOSRT_OLD_MODULE) +
                                " is of biosrt 0.0.1, this program of biosrt " BIOSRT_VERSION},
        {BIOSRT_FUNCTION_MODULE,
         std::string(BIOSRT_FUNCTION_MODULE) +
             " is no window module: its biosrt_window_module is not a window module's table"},
        {BIOSRT_NO_VERSION_MODULE, std::string(BIOSRT_NO_VERSION_MODULE) +
                                       " is no window module: its biosrt_window_module names no "
                                       "version or no open function of its own"},
    };
    for (const auto& c : cases) {
        setenv("BIOSRT_WINDOW_MODULE", c.module.c_str(), 1);
        const testing::RunResult result = run_biosrt({"--scale", "2"}, look_at_maps);
        EXPECT_EQ(result.status, 1) << c.module;
        EXPECT_EQ(result.err, "biosrt-demo: cannot load the window module: " + c.error +
                                  " (--headless runs without one)\n");
        EXPECT_EQ(result.out, "");
    }
}

// What a window run says once it loaded a module: the module's own line.
const std::string kLoaded =
    "biosrt-demo: cannot open a window: no display: neither DISPLAY nor WAYLAND_DISPLAY is set "
    "(--headless runs without one)\n";

std::string refused(const std::string& why) {
    return "biosrt-demo: cannot load the window module: " + why +
           " (--headless runs without one)\n";
}

// A window run with BIOSRT_WINDOW_MODULE naming `module`: what it says on stderr.
std::string window_run_with(const std::string& module) {
    setenv("BIOSRT_WINDOW_MODULE", module.c_str(), 1);
    const testing::RunResult result = run_biosrt({}, look_at_maps);
    EXPECT_EQ(result.status, 1) << module;
    return result.err;
}

// A copy of the window module at DIR/sub/biosrt-sdl.so.
struct PlacedModule {
    testing::TempDir dir;
    std::filesystem::path folder;
    std::filesystem::path file;
    PlacedModule() {
        folder = std::filesystem::canonical(dir.path()) / "sub";
        std::filesystem::create_directory(folder);
        file = folder / "biosrt-sdl.so";
        std::filesystem::copy_file(BIOSRT_SDL_MODULE, file);
    }
};

TEST_F(WindowModuleTest, AModuleAnotherUserCouldHaveWrittenOrPutInPlaceIsRefused) {
    const struct {
        const char* what;
        mode_t folder_mode;
        mode_t file_mode;
        bool loads;
        bool folder_at_fault;  // else the file
        const char* why;
    } cases[] = {
        {"as built", 0755, 0755, true, false, ""},
        {"a folder its group may write", 0775, 0775, true, false, ""},
        {"a sticky folder every user may write", 01777, 0755, true, false, ""},
        {"a file every user may write", 0755, 0757, false, false, " is writable by every user"},
        {"a folder every user may write", 0777, 0755, false, true,
         " is writable by every user and not sticky"},
    };
    for (const auto& c : cases) {
        const PlacedModule placed;
        chmod(placed.folder.c_str(), c.folder_mode);
        chmod(placed.file.c_str(), c.file_mode);
        const std::string at_fault = (c.folder_at_fault ? placed.folder : placed.file).string();
        EXPECT_EQ(window_run_with(placed.file), c.loads ? kLoaded : refused(at_fault + c.why))
            << c.what;
    }
    // A link is followed, and what it leads to is checked.
    const PlacedModule placed;
    chmod(placed.folder.c_str(), 0777);
    const std::string link = placed.dir.file("link.so");
    std::filesystem::create_symlink(placed.file, link);
    EXPECT_EQ(window_run_with(link),
              refused(placed.folder.string() + " is writable by every user and not sticky"));
}

TEST_F(WindowModuleTest, AModuleOrFolderOfAnotherUserIsRefusedAlsoInASafeStickyFolder) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) {
        GTEST_SKIP() << "there is no user nobody to give the files to";
    }
    const std::string owner =
        " belongs to nobody, neither to root nor to the user running the program";
    for (const bool folder_theirs : {false, true}) {
        const PlacedModule placed;
        // As a 1777 folder such as /tmp: sticky, but its entries are anyone's.
        chmod(placed.folder.c_str(), 01777);
        const std::filesystem::path& theirs = folder_theirs ? placed.folder : placed.file;
        ASSERT_EQ(chown(theirs.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        EXPECT_EQ(window_run_with(placed.file), refused(theirs.string() + owner)) << theirs;
    }
}

// A name without a folder is a file in the current folder, as a file named on the command line
// is, not a library the loader searches its folders for.
TEST_F(WindowModuleTest, AModuleNamedWithoutAFolderIsAFileInTheCurrentFolder) {
    const PlacedModule placed;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::copy_file(BIOSRT_SDL_MODULE, placed.folder / "other.so");
    std::filesystem::current_path(placed.folder);
    EXPECT_EQ(window_run_with("other.so"), kLoaded);
    EXPECT_EQ(window_run_with("missing.so"),
              refused("./missing.so: cannot open shared object file: No such file or directory"));
    std::filesystem::current_path(before);
}

}  // namespace
}  // namespace biosrt
