// Signal handlers that turn the first end signal into a request the frame tick sees.
#include "os/end_signals.hpp"

#include <time.h>

#include <csignal>
#include <cstdint>

namespace biosrt {
namespace {

constexpr std::array<int, 4> kEndSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A signal handler reaches no object, so the one request lives here, process-wide as the
// signals themselves are.
volatile std::sig_atomic_t received = 0;
volatile std::sig_atomic_t first_from_terminal = 0;
timespec first_at{};
void (*volatile before_abrupt_end)() = nullptr;

// Senders such as `timeout` signal the process and then its process group, so one request
// arrives twice within microseconds; a wrapper may pass on the terminal's Ctrl+C as well.
// In 64 bits, which a long is not everywhere (wasm32, 32-bit PCs): 3 s overflow 32.
constexpr int64_t kGraceNanoseconds = 1'000'000'000;

int64_t nanoseconds_since(const timespec& then) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const auto seconds = static_cast<int64_t>(now.tv_sec - then.tv_sec);
    if (seconds > 2) {
        return 3 * kGraceNanoseconds;
    }
    return seconds * 1'000'000'000 + (now.tv_nsec - then.tv_nsec);
}

extern "C" void on_end_signal(int number, siginfo_t* info, void*) {
    // The terminal sends its keys' signals from the kernel; a person's second Ctrl+C there
    // always ends the process at once.
    const bool from_terminal = info != nullptr && info->si_code == SI_KERNEL;
    if (received == 0) {
        ::clock_gettime(CLOCK_MONOTONIC, &first_at);
        first_from_terminal = from_terminal ? 1 : 0;
        received = 1;
        return;
    }
    const bool same_request = !(from_terminal && first_from_terminal != 0) &&
                              nanoseconds_since(first_at) < kGraceNanoseconds;
    if (same_request) {
        return;
    }
    // A second request: the default disposition ends the process as the signal would have,
    // without the temporary file of a save it cuts short.
    if (before_abrupt_end != nullptr) {
        before_abrupt_end();
    }
    ::signal(number, SIG_DFL);
    ::raise(number);
}

}  // namespace

EndSignals::EndSignals(void (*abrupt_end)()) {
    received = 0;
    before_abrupt_end = abrupt_end;
    struct sigaction action {};
    action.sa_sigaction = on_end_signal;
    // One handler at a time: the first's time is written before a second looks at it.
    sigemptyset(&action.sa_mask);
    for (const int number : kEndSignals) {
        sigaddset(&action.sa_mask, number);
    }
    action.sa_flags = SA_RESTART | SA_SIGINFO;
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
    before_abrupt_end = nullptr;
    ::sigaction(SIGPIPE, &saved_pipe_, nullptr);
}

PipeSignalIgnored::PipeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &saved_);
}

PipeSignalIgnored::~PipeSignalIgnored() {
    ::sigaction(SIGPIPE, &saved_, nullptr);
}

bool end_signal_received() {
    return received != 0;
}

}  // namespace biosrt
