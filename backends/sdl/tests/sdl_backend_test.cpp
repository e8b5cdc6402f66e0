// The windowed backend on SDL's dummy display, which needs no screen: key events become
// scan codes at the tick that reads them and go into the session's recording; the ways out.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/session/session_recording.hpp"
#include "backends/sdl/sdl_backend.hpp"
#include "temp_dir.hpp"

namespace biosrt {
namespace {

// The id of the open window with that title; 0 for none.
uint32_t window_titled(const char* title) {
    // SDL numbers its windows from 1 and gives null for an id not in use, so gaps left by closed
    // windows are passed over. The bound is far above the few windows a test opens.
    for (uint32_t id = 1; id < 64; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window != nullptr && std::string(SDL_GetWindowTitle(window)) == title) {
            return id;
        }
    }
    return 0;
}

// The window as the window session drives it for --record: each retrace begins a tick, the
// codes the keyboard reads get are recorded at it, and the end event follows text mode or
// the window's end (app/session/window_session.cpp).
class SessionKeys {
  public:
    SessionKeys(SessionWindow& window, const std::filesystem::path& path) : window_(window) {
        EXPECT_EQ(recording_.open(path.string(), {}, {}), "");
    }
    ~SessionKeys() { recording_.finish(tick_, window_.end_requested()); }
    SessionKeys(const SessionKeys&) = delete;
    SessionKeys& operator=(const SessionKeys&) = delete;

    void wait_retrace() {
        window_.wait_retrace();
        ++tick_;
    }
    void take_scan_codes(std::vector<uint8_t>& codes) {
        const std::size_t before = codes.size();
        window_.take_scan_codes(codes);
        recording_.record(tick_, std::span(codes).subspan(before));
    }
    bool wait_scan_codes(std::vector<uint8_t>& codes) {
        const std::size_t before = codes.size();
        const bool came = window_.wait_scan_codes(codes);
        recording_.record(tick_, std::span(codes).subspan(before));
        return came;
    }
    void text_mode() {
        recording_.finish(tick_, window_.end_requested());
        window_.set_graphics_mode(false);
    }

  private:
    SessionWindow& window_;
    SessionRecording recording_;
    uint32_t tick_ = 0;
};

class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads these when its video and renderer start, so they must be set before a backend
        // is created. The 1 overwrites what the environment of the test run had.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        // The process id keeps test processes that run side by side out of each other's
        // recordings.
        record_path_ = std::filesystem::temp_directory_path() /
                       ("sdl_backend_test_" + std::to_string(::getpid()) + ".keys");
    }
    // Removing a file that is not there is no error, so tests that record nothing need no case of
    // their own.
    void TearDown() override { std::filesystem::remove(record_path_); }

    std::unique_ptr<SessionWindow> open(WindowOptions options = {}) {
        SessionWindowResult result = create_sdl_backend(options);
        if (result.backend == nullptr) {
            ADD_FAILURE() << "the offscreen display would not open: " << result.message;
        }
        return std::move(result.backend);
    }

    // Only queues the event, which SDL copies; nothing happens until a backend call reads the
    // queue. The window id stays 0, so the event names no window, unlike the keys sent to the
    // state viewer further down.
    static void push_key(SDL_Scancode scancode, bool down, bool repeat = false,
                         uint16_t modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }
    static void tap(SDL_Scancode scancode, uint16_t modifiers = KMOD_NONE) {
        push_key(scancode, true, false, modifiers);
        push_key(scancode, false, false, modifiers);
    }

    // Opens the state viewer on `source` with F7, which reaches no program; its window's id.
    static uint32_t open_viewer(SessionWindow& backend, StateViewSource& source) {
        backend.set_graphics_mode(true);
        backend.set_state_view_source(&source);
        tap(SDL_SCANCODE_F7);
        std::vector<uint8_t> codes;
        backend.take_scan_codes(codes);
        return window_titled("biosrt state viewer");
    }

    // A file that does not exist reads as an empty string, so a missing recording shows up as a
    // failed comparison.
    std::string recording() const {
        std::ifstream in(record_path_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path record_path_;
};

TEST_F(SdlBackendTest, KeysReachTheTickThatReadsThemAndAreRecorded) {
    auto backend = open();
    ASSERT_NE(backend, nullptr);
    {
        SessionKeys keys(*backend, record_path_);
        backend->set_graphics_mode(true);
        HostScreen screen{};
        HostColourTable colours{};
        for (std::size_t i = 0; i < screen.size(); ++i) {
            screen[i] = static_cast<uint8_t>(i % 251);
        }
        colours[7] = {63, 32, 1};
        std::vector<uint8_t> codes;
        keys.wait_retrace();
        backend->present(screen, colours);
        keys.take_scan_codes(codes);
        EXPECT_TRUE(codes.empty());

        keys.wait_retrace();
        push_key(SDL_SCANCODE_E, true);
        push_key(SDL_SCANCODE_E, true, true);
        push_key(SDL_SCANCODE_F11, true);  // the window's key, not the program's
        push_key(SDL_SCANCODE_F11, false);
        push_key(SDL_SCANCODE_E, false);
        backend->present(screen, colours);
        keys.take_scan_codes(codes);
        // The release waits for the next tick, so that one tick sees the key down.
        EXPECT_EQ(codes, (std::vector<uint8_t>{0x12, 0x12}));

        codes.clear();
        push_key(SDL_SCANCODE_UP, true);
        keys.wait_retrace();  // a key that comes while waiting is kept for the next read
        keys.take_scan_codes(codes);
        EXPECT_EQ(codes, (std::vector<uint8_t>{0x92, 0xE0, 0x48}));

        codes.clear();
        push_key(SDL_SCANCODE_HOME, true);
        EXPECT_TRUE(keys.wait_scan_codes(codes));
        EXPECT_EQ(codes, (std::vector<uint8_t>{0xE0, 0x47}));
        EXPECT_FALSE(backend->end_requested());
    }
    EXPECT_EQ(recording(),
              "2 press e\n"
              "2 press e\n"
              "3 release e\n"
              "3 press up\n"
              "3 press 0xE0\n"
              "3 press 0x47\n"
              "4 end  # the program ended itself\n");
}

// What F12 was given, as --screen-png would write it.
HostScreen g_shot_screen{};
// Leaves the picture in a global for the test to compare, and writes a few bytes so that the file
// exists. The result is false when the file cannot be opened or written.
bool write_shot(const char* path, const HostScreen& screen, const HostColourTable&) {
    g_shot_screen = screen;
    return static_cast<bool>(std::ofstream(path) << "png");
}

TEST_F(SdlBackendTest, TheWindowsKeysNeverReachTheProgramAndMappedKeysArriveAsTheirTargets) {
    testing::TempDir shots;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(shots.file(""));
    WindowOptions options;
    options.write_png = write_shot;
    ASSERT_EQ(options.key_remap.assign({0, "w", "d"}), "");
    auto backend = open(options);
    ASSERT_NE(backend, nullptr);
    {
        SessionKeys keys(*backend, record_path_);
        backend->set_graphics_mode(true);
        HostScreen screen{};
        screen[5] = 9;
        std::vector<uint8_t> codes;
        keys.wait_retrace();
        backend->present(screen, HostColourTable{});

        // Paused, one F10 lets one tick through; W arrives as D.
        tap(SDL_SCANCODE_F9);
        push_key(SDL_SCANCODE_W, true);
        tap(SDL_SCANCODE_F10);
        tap(SDL_SCANCODE_F12);
        keys.wait_retrace();
        keys.take_scan_codes(codes);
        EXPECT_EQ(codes, (std::vector<uint8_t>{0x20}));
        EXPECT_EQ(g_shot_screen, screen);

        codes.clear();
        tap(SDL_SCANCODE_F9);
        push_key(SDL_SCANCODE_TAB, true);
        push_key(SDL_SCANCODE_TAB, true, true);
        push_key(SDL_SCANCODE_TAB, false);
        tap(SDL_SCANCODE_F11);
        tap(SDL_SCANCODE_F11);
        tap(SDL_SCANCODE_RETURN, KMOD_LALT);
        tap(SDL_SCANCODE_RETURN, KMOD_LALT);
        push_key(SDL_SCANCODE_W, false);
        keys.wait_retrace();
        keys.take_scan_codes(codes);
        EXPECT_EQ(codes, (std::vector<uint8_t>{0xA0}));
    }
    std::filesystem::current_path(before);
    EXPECT_EQ(recording(),
              "2 press d\n"
              "3 release d\n"
              "4 end  # the program ended itself\n");
}

// What F6 asked of the capture it works.
class FakeCapture final : public CaptureControl {
  public:
    // The path is the whole state of the fake: it is set while a capture runs and empty otherwise.
    bool capturing() const override { return !path.empty(); }
    std::string start_capture(const std::string& name) override {
        path = name;
        return "started " + name;
    }
    std::string stop_capture() override {
        // The text is built before the path is cleared, as it needs the name.
        const std::string stopped = "stopped " + path;
        path.clear();
        return stopped;
    }
    std::string path;
};

TEST_F(SdlBackendTest, F6StartsAGifInANewFileOfTheCurrentFolderAndStopsIt) {
    testing::TempDir shots;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(shots.file(""));
    FakeCapture capture;
    std::string started;
    {
        auto backend = open();
        ASSERT_NE(backend, nullptr);
        backend->set_graphics_mode(true);
        backend->set_capture_control(&capture);
        tap(SDL_SCANCODE_F6);
        std::vector<uint8_t> codes;
        backend->wait_retrace();
        backend->take_scan_codes(codes);
        // Copied before the second F6, because stopping clears the path in the fake.
        started = capture.path;
        tap(SDL_SCANCODE_F6);
        backend->wait_retrace();
        backend->take_scan_codes(codes);
        EXPECT_TRUE(codes.empty()) << "F6 never reaches the program";
        backend->set_capture_control(nullptr);
    }
    std::filesystem::current_path(before);
    EXPECT_EQ(started.substr(0, 7), "biosrt-");
    EXPECT_EQ(started.substr(started.size() - 4), ".gif");
    // The fake writes no file, so one found under this name was created by the backend itself
    // before it started the capture. The current folder is already set back, hence the full path.
    EXPECT_TRUE(std::filesystem::exists(shots.file(started))) << "the name is taken at once";
    EXPECT_FALSE(capture.capturing());
}

// Paused after a tick, the program has drawn on (debug text goes straight onto the screen):
// F12 writes the picture the window shows, not the screen as it is now.
TEST_F(SdlBackendTest, F12WritesWhatTheWindowShowsNotWhatWasDrawnAfterTheTick) {
    testing::TempDir shots;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(shots.file(""));
    WindowOptions options;
    options.write_png = write_shot;
    {
        auto backend = open(options);
        ASSERT_NE(backend, nullptr);
        backend->set_graphics_mode(true);
        HostScreen screen{};
        screen[5] = 9;
        backend->wait_retrace();
        backend->present(screen, HostColourTable{});
        // A copy, since the next line changes the screen itself. The two differ only in pixel 6,
        // which tells the two possible screenshots apart.
        const HostScreen shown = screen;
        screen[6] = 0x0F;  // drawn after the tick, shown by the next one

        // Cleared so that a picture left by an earlier test cannot pass for this one's.
        g_shot_screen = {};
        tap(SDL_SCANCODE_F9);
        tap(SDL_SCANCODE_F12);
        // Resumed in the same batch of events, so that the wait below ends at a retrace and needs
        // no F10.
        tap(SDL_SCANCODE_F9);
        backend->wait_retrace();
        EXPECT_EQ(g_shot_screen, shown);

        // The next tick shows it, and F12 then writes it.
        backend->present(screen, HostColourTable{});
        tap(SDL_SCANCODE_F12);
        backend->wait_retrace();
        EXPECT_EQ(g_shot_screen, screen);
    }
    std::filesystem::current_path(before);
}

TEST_F(SdlBackendTest, APadPressesTheKeysOfTheProgramsKeyMapAndIsRecordedLikeAKeyboard) {
    // The dummy display gives its window no keyboard focus, without which SDL drops pad
    // presses.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    auto backend = open();
    ASSERT_NE(backend, nullptr);
    {
        SessionKeys keys(*backend, record_path_);
        Keyboard keyboard;
        backend->follow_key_map(keyboard.active_key_map());
        backend->set_graphics_mode(true);
        // Plugged in while the program runs, on SDL's virtual joystick.
        const int device =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        SDL_Joystick* pad = SDL_JoystickOpen(device);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        std::vector<uint8_t> codes;
        const auto tick = [&] {
            codes.clear();
            keys.wait_retrace();
            keys.take_scan_codes(codes);
            return codes;
        };
        tick();
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
        EXPECT_EQ(tick(), (std::vector<uint8_t>{0x20}));  // D
        // The program turns its layout: the d-pad turns with it, and the button held keeps
        // the key it pressed.
        keyboard.set_key_map(kVerticalKeyMap.data());
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
        EXPECT_EQ(tick(), (std::vector<uint8_t>{0x4B, 0xA0}));  // the left arrow's make code
        // Pulled out, it lets go of what it held.
        SDL_JoystickClose(pad);
        ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
        EXPECT_EQ(tick(), (std::vector<uint8_t>{0xCB}));
    }
    EXPECT_EQ(recording(),
              "2 press d\n"
              "3 press 0x4B\n"
              "3 release d\n"
              "4 release 0xCB\n"
              "5 end  # the program ended itself\n");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
}

TEST_F(SdlBackendTest, AMonitorTheDisplayLacksIsReported) {
    WindowOptions options;
    options.display = 7;
    const SessionWindowResult result = create_sdl_backend(options);
    EXPECT_EQ(result.backend, nullptr);
    EXPECT_EQ(result.failure, WindowFailure::no_such_display);
    EXPECT_EQ(result.message, "no monitor 7: the display has 1 (from 0)");
}

// Views of a few pixels each, the toggles the state viewer hands on, and how often it brings
// the views up to date.
class ToggleRecordingSource : public StateViewSource {
  public:
    ToggleRecordingSource() { images_.fill(RgbImage(12, 10)); }
    StateViewChanges update_views() override {
        ++updates;
        StateViewChanges all;
        all.fill(true);
        return all;
    }
    const StateViewImages& views() const override { return images_; }
    std::string describe(StateView, int, int) override { return {}; }
    std::string dump_now() override { return {}; }
    StateDumpFiles dump_files() override { return {}; }
    void set_picture_toggles(const PictureToggles& t) override { toggles = t; }
    std::string status() const override { return {}; }

    PictureToggles toggles;
    int updates = 0;

  private:
    StateViewImages images_;
};

TEST_F(SdlBackendTest, KeysOneToFourInTheStateViewerToggleItsPictureAndReachNoProgram) {
    ToggleRecordingSource source;
    auto backend = open();
    ASSERT_NE(backend, nullptr);
    const uint32_t viewer = open_viewer(*backend, source);
    ASSERT_NE(viewer, 0u);
    std::vector<uint8_t> codes;
    // The window id is what makes this a key of the viewer's; the backend decides by it whether 1
    // to 4 are toggles.
    const auto key_in_viewer = [viewer](SDL_Scancode scancode, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = viewer;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    };
    // 1 and 3 are pressed once and stay on, 4 is pressed twice and ends up off, 2 is not pressed
    // at all, and 5 is no toggle.
    for (const SDL_Scancode key :
         {SDL_SCANCODE_1, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_4, SDL_SCANCODE_5}) {
        key_in_viewer(key, true);
        key_in_viewer(key, false);
    }
    codes.clear();
    backend->take_scan_codes(codes);
    // Only 5 goes on to the program, its make 06h at this tick.
    EXPECT_EQ(codes, (std::vector<uint8_t>{0x06}));
    EXPECT_TRUE(source.toggles.layer1_hidden);
    EXPECT_FALSE(source.toggles.layer2_hidden);
    EXPECT_TRUE(source.toggles.sprites_hidden);
    EXPECT_FALSE(source.toggles.masks_shown);
    // Opened again, the viewer starts with the whole picture.
    tap(SDL_SCANCODE_F7);
    // The first F7 closes the viewer and the second opens it again; both are read by the one call
    // below. The toggles set above must be gone from the source by then.
    tap(SDL_SCANCODE_F7);
    backend->take_scan_codes(codes);
    EXPECT_EQ(source.toggles, PictureToggles{});
    backend->set_state_view_source(nullptr);
}

TEST_F(SdlBackendTest, AStateViewerTheTicksLeftBehindShowsTheStateWhenTheProgramPausesOrWaits) {
    ToggleRecordingSource source;
    auto backend = open();
    ASSERT_NE(backend, nullptr);
    ASSERT_NE(open_viewer(*backend, source), 0u);
    std::vector<uint8_t> codes;
    // Ticks that come faster than the viewer's pace soon leave it behind.
    const HostScreen screen{};
    const HostColourTable colours{};
    // Presents until one call leaves the views as they were, which means the window now shows an
    // older state. The limit ends the test with a failure if the viewer should follow every tick.
    const auto leave_behind = [&] {
        for (int tick = 0; tick < 1000; ++tick) {
            const int updates = source.updates;
            backend->present(screen, colours);
            if (source.updates == updates) {
                return true;
            }
        }
        return false;
    };

    ASSERT_TRUE(leave_behind());
    tap(SDL_SCANCODE_F9);
    // Reads F9, so that the pause has begun before the updates are counted.
    backend->take_scan_codes(codes);
    // F10 ends the paused tick's wait after its first look at the events.
    tap(SDL_SCANCODE_F10);
    int updates = source.updates;
    backend->wait_retrace();
    // Exactly one more: the pause brings the viewer up to date, and waiting on does not repeat it
    // while the state stands still.
    EXPECT_EQ(source.updates, updates + 1);
    // Resumed, so that the second half tests the wait for a key on its own and not the pause
    // again.
    tap(SDL_SCANCODE_F9);
    backend->take_scan_codes(codes);

    ASSERT_TRUE(leave_behind());
    updates = source.updates;
    // The key comes from another thread, as this one is held in wait_scan_codes. The delay lets
    // that call find no key at first and start to wait; SDL allows events to be pushed from any
    // thread.
    std::thread key_later([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        tap(SDL_SCANCODE_A);
    });
    EXPECT_TRUE(backend->wait_scan_codes(codes));
    // A thread must be joined before it is destroyed, or the process is terminated.
    key_later.join();
    EXPECT_EQ(source.updates, updates + 1);
    backend->set_state_view_source(nullptr);
}

TEST_F(SdlBackendTest, QuitAsksTheProgramToEnd) {
    auto backend = open();
    ASSERT_NE(backend, nullptr);
    backend->set_graphics_mode(true);
    EXPECT_FALSE(backend->end_requested());
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    // No tick and no read lies between the push and this call, so end_requested has to look at the
    // events itself.
    EXPECT_TRUE(backend->end_requested());
    std::vector<uint8_t> codes;
    // Once the end is asked for, the wait gives up with false; otherwise it would hold a program
    // that should be closing.
    EXPECT_FALSE(backend->wait_scan_codes(codes));
}

TEST_F(SdlBackendTest, TextModeClosesTheWindowAndEndsTheRecording) {
    WindowOptions options;
    options.integer_scale = true;
    options.square_pixels = true;
    auto backend = open(options);
    ASSERT_NE(backend, nullptr);
    SessionKeys keys(*backend, record_path_);
    backend->set_graphics_mode(true);
    HostScreen screen{};
    keys.wait_retrace();
    backend->present(screen, HostColourTable{});
    keys.text_mode();
    EXPECT_EQ(recording(), "2 end  # the program ended itself\n");
    // Presenting without a window does nothing, and with standard input not a terminal
    // no key can come.
    backend->present(screen, HostColourTable{});
    ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
    std::vector<uint8_t> codes;
    EXPECT_FALSE(backend->wait_scan_codes(codes));
    EXPECT_TRUE(codes.empty());
}

TEST_F(SdlBackendTest, NoDisplayMeansNoBackend) {
    unsetenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    const std::string saved_display = display != nullptr ? display : "";
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const std::string saved_wayland = wayland != nullptr ? wayland : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const SessionWindowResult result = create_sdl_backend({});
    EXPECT_EQ(result.backend, nullptr);
    EXPECT_EQ(result.failure, WindowFailure::no_display);
    if (display != nullptr) {
        setenv("DISPLAY", saved_display.c_str(), 1);
    }
    if (wayland != nullptr) {
        setenv("WAYLAND_DISPLAY", saved_wayland.c_str(), 1);
    }
}

}  // namespace
}  // namespace biosrt
