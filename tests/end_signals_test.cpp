// The end signals: the first is a request, another within the grace period is the same one
// unless both came from the terminal, a later one ends the process at once (and removes the
// temporary file of a save under way), SIGPIPE is ignored while they are installed, one
// ignored at the start stays ignored, and the dispositions found come back afterwards.
#include "os/end_signals.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "extras/file_save.hpp"
#include "temp_dir.hpp"

namespace biosrt {
namespace {

void (*disposition(int number))(int) {
    struct sigaction current {};
    ::sigaction(number, nullptr, &current);
    return current.sa_handler;
}

// The signal as the terminal's keys send it: from the kernel.
void signal_from_terminal(int number) {
    siginfo_t info{};
    info.si_signo = number;
    info.si_code = SI_KERNEL;
    ::syscall(SYS_rt_sigqueueinfo, ::getpid(), number, &info);
}

enum class Second { kAtOnce, kAfterTheGrace, kFromTheTerminalAtOnce };

// In a child of the death test: a first signal, which must be a request, then a second;
// status 4 when the process lives on.
void signal_twice(int number, Second second) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::signal(number, SIG_DFL);  // not as a runner may have handed it down
    const EndSignals signals;
    if (second == Second::kFromTheTerminalAtOnce) {
        signal_from_terminal(number);
    } else {
        ::raise(number);
    }
    if (!end_signal_received()) {
        ::_exit(3);
    }
    switch (second) {
        case Second::kAtOnce:
            ::raise(number);
            break;
        case Second::kAfterTheGrace:
            std::this_thread::sleep_for(std::chrono::milliseconds(1100));
            ::raise(number);
            break;
        case Second::kFromTheTerminalAtOnce:
            signal_from_terminal(number);
            break;
    }
    ::_exit(4);
}

TEST(EndSignalsTest, TheSecondRequestEndsTheProcessAndAnEchoOfTheFirstDoesNot) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(number));
        EXPECT_EXIT(signal_twice(number, Second::kAtOnce), ::testing::ExitedWithCode(4), "")
            << "a second within the grace period is the same request";
        EXPECT_EXIT(signal_twice(number, Second::kAfterTheGrace), ::testing::KilledBySignal(number),
                    "");
        EXPECT_EXIT(signal_twice(number, Second::kFromTheTerminalAtOnce),
                    ::testing::KilledBySignal(number), "")
            << "a person's second Ctrl+C ends the process at once";
    }
}

// In a child: a save that passes the file size limit, where the limit's signal stands for a
// person's second Ctrl+C arriving in the middle of the save.
extern "C" void second_ctrl_c(int) {
    signal_from_terminal(SIGINT);
    signal_from_terminal(SIGINT);
}

void save_cut_short(const std::string& path) {
    ::signal(SIGINT, SIG_DFL);
    const EndSignals signals(remove_unfinished_save);
    ::signal(SIGXFSZ, second_ctrl_c);
    const rlimit limit{10, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const std::vector<uint8_t> bytes(100, 1);
    save_file(path.c_str(), bytes.data(), bytes.size());
    ::_exit(4);
}

TEST(EndSignalsTest, AnEndAtOnceRemovesTheTemporaryFileOfASave) {
    const testing::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    EXPECT_EXIT(save_cut_short(dir.file("out.bin")), ::testing::KilledBySignal(SIGINT), "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(EndSignalsTest, PipeIsIgnoredAndTheOldDispositionsComeBack) {
    // A test runner may hand down SIGPIPE ignored; the test starts from the defaults.
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    {
        const EndSignals signals;
        EXPECT_FALSE(end_signal_received());
        EXPECT_EQ(disposition(SIGPIPE), SIG_IGN);
        EXPECT_NE(disposition(SIGTERM), SIG_DFL);
        ::raise(SIGPIPE);
        ::raise(SIGHUP);
        EXPECT_TRUE(end_signal_received());
    }
    EXPECT_EQ(disposition(SIGPIPE), SIG_DFL);
    EXPECT_EQ(disposition(SIGTERM), SIG_DFL);
    const EndSignals next;
    EXPECT_FALSE(end_signal_received()) << "each run starts without a request";
}

TEST(EndSignalsTest, ASignalIgnoredAtTheStartStaysIgnored) {
    ::signal(SIGHUP, SIG_IGN);
    ::signal(SIGINT, SIG_DFL);
    {
        const EndSignals signals;
        EXPECT_EQ(disposition(SIGHUP), SIG_IGN);
        EXPECT_NE(disposition(SIGINT), SIG_DFL) << "the others are caught as ever";
        ::raise(SIGHUP);
        EXPECT_FALSE(end_signal_received());
    }
    EXPECT_EQ(disposition(SIGHUP), SIG_IGN);
    ::signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace biosrt
