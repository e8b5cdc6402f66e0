// The end signals: the first is a request, the second ends the process at once, SIGPIPE is
// ignored while they are installed, one ignored at the start stays ignored, and the
// dispositions found come back afterwards.
#include "pc/end_signals.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace biosrt {
namespace {

void (*disposition(int number))(int) {
    struct sigaction current {};
    ::sigaction(number, nullptr, &current);
    return current.sa_handler;
}

// In a child of the death test: a first signal, which must be a request, then a second.
void signal_twice(int number) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    ::signal(number, SIG_DFL);  // not as a runner may have handed it down
    const EndSignals signals;
    ::raise(number);
    if (!end_signal_received()) {
        ::_exit(3);
    }
    ::raise(number);
    ::_exit(4);
}

TEST(EndSignalsTest, TheFirstSignalIsARequestAndTheSecondEndsTheProcess) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(number));
        EXPECT_EXIT(signal_twice(number), ::testing::KilledBySignal(number), "");
    }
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
