// Signal handlers that turn the first end signal into a request the frame tick sees.
#include "pc/end_signals.hpp"

#include <csignal>

namespace biosrt {
namespace {

constexpr std::array<int, 4> kEndSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A signal handler reaches no object, so the one request lives here, process-wide as the
// signals themselves are.
volatile std::sig_atomic_t received = 0;

extern "C" void on_end_signal(int number) {
    if (received != 0) {
        // The second: the default disposition ends the process as the signal would have.
        ::signal(number, SIG_DFL);
        ::raise(number);
        return;
    }
    received = 1;
}

}  // namespace

EndSignals::EndSignals() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = on_end_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
        ::sigaction(kEndSignals[i], nullptr, &saved_end_[i]);
        // Ignored from the start (nohup, a shell's background job), a signal stays ignored, as
        // the user who ran the program that way asked.
        if (saved_end_[i].sa_handler != SIG_IGN) {
            ::sigaction(kEndSignals[i], &action, nullptr);
        }
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &saved_pipe_);
}

EndSignals::~EndSignals() {
    for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
        ::sigaction(kEndSignals[i], &saved_end_[i], nullptr);
    }
    ::sigaction(SIGPIPE, &saved_pipe_, nullptr);
}

bool end_signal_received() {
    return received != 0;
}

}  // namespace biosrt
