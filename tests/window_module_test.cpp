// The window backend is a module loaded only when a window is wanted: a headless run and a
// key-script run map no SDL library, a window run loads the module and SDL, and a module that
// cannot be loaded says which and why.
#include <gtest/gtest.h>

#include <biosrt/biosrt.h>
#include <stdlib.h>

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

}  // namespace
}  // namespace biosrt
