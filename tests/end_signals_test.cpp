// The end signals: the first is a request, the second ends the process at once, SIGPIPE is
// ignored while they are installed, and the dispositions found come back afterwards.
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
    ASSERT_EQ(disposition(SIGPIPE), SIG_DFL);
    ASSERT_EQ(disposition(SIGTERM), SIG_DFL);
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

}  // namespace
}  // namespace biosrt
