// Starting the program's process: fork and exec, its descriptors opened to it alone, and a pipe
// closed on exec that carries exec's error back when there is one. The end signals wait,
// blocked, until the program's own handlers are in place; its standard output and error are
// /dev/null until biosrt_run gives them back.
#include "app/session/program_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

extern char** environ;

namespace biosrt {
namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The descriptors the program's process is given: the channel, the picture memory, and its
// standard output and error for later.
struct Given {
    int channel = -1;
    int picture = -1;
    int output = -1;
    int error = -1;
};

// The environment of this process with the channel's variable set to name the descriptors.
std::vector<std::string> program_environment(const Given& given) {
    const std::string prefix = std::string(kProgramChannelVariable) + "=";
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string_view(*variable).substr(0, prefix.size()) != prefix) {
            variables.emplace_back(*variable);
        }
    }
    variables.push_back(prefix + std::to_string(given.channel) + "," +
                        std::to_string(given.picture) + "," + std::to_string(given.output) + "," +
                        std::to_string(given.error));
    return variables;
}

// Between fork and exec only what a signal handler may do: the child of a threaded process.
[[noreturn]] void become_program(const char* path, char** argv, char** envp, const Given& given,
                                 int nothing, int error_pipe, pid_t window) {
    // Gone with the window, should the window go first: nobody could see it or end it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    sigset_t end_signals;
    sigemptyset(&end_signals);
    for (const int number : kEndSignals) {
        sigaddset(&end_signals, number);
    }
    ::sigprocmask(SIG_BLOCK, &end_signals, nullptr);
    // Ignored by the window's end signals; the program ignores it only while it runs.
    ::signal(SIGPIPE, SIG_DFL);
    int error = 0;
    if (::getppid() != window) {
        error = ESRCH;
    } else if (::fcntl(given.channel, F_SETFD, 0) != 0 || ::fcntl(given.picture, F_SETFD, 0) != 0 ||
               ::fcntl(given.output, F_SETFD, 0) != 0 || ::fcntl(given.error, F_SETFD, 0) != 0 ||
               ::dup2(nothing, STDOUT_FILENO) < 0 || ::dup2(nothing, STDERR_FILENO) < 0) {
        error = errno;
    } else {
        ::execve(path, argv, envp);
        error = errno;
    }
    while (::write(error_pipe, &error, sizeof error) < 0 && errno == EINTR) {
    }
    ::_exit(127);
}

}  // namespace

std::optional<ProgramProcess> start_program(const std::string& path, char** argv,
                                            std::string& error) {
    Given given;
    int window_end = -1;
    std::optional<SharedPicture> picture = SharedPicture::create();
    int error_pipe[2] = {-1, -1};
    const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    given.output = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    given.error = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const auto close_given = [&given, nothing] {
        for (const int fd : {given.channel, given.output, given.error, nothing}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    };
    if (!picture || nothing < 0 || given.output < 0 || given.error < 0 ||
        !make_channel_pair(window_end, given.channel) || ::pipe2(error_pipe, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        close_given();
        return std::nullopt;
    }
    given.picture = picture->fd();
    std::vector<std::string> variables = program_environment(given);
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const pid_t window = ::getpid();
    std::fflush(nullptr);  // what this process has buffered is not the program's to write
    const pid_t pid = ::fork();
    if (pid == 0) {
        become_program(path.c_str(), argv, envp.data(), given, nothing, error_pipe[1], window);
    }
    const int fork_error = errno;
    close_given();
    ::close(error_pipe[1]);
    if (pid < 0) {
        ::close(window_end);
        ::close(error_pipe[0]);
        error = std::strerror(fork_error);
        return std::nullopt;
    }
    int exec_error = 0;
    ssize_t got = 0;
    while ((got = ::read(error_pipe[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
    }
    ::close(error_pipe[0]);
    if (got > 0) {
        wait_program(pid);
        ::close(window_end);
        error = std::strerror(exec_error);
        return std::nullopt;
    }
    ProgramProcess process;
    process.pid = pid;
    process.link = std::make_unique<ProgramLink>(Channel(window_end), std::move(*picture));
    return process;
}

int wait_program(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return 0;
        }
    }
    return status;
}

bool program_channel_named() {
    return std::getenv(kProgramChannelVariable) != nullptr;
}

namespace {

// The four numbers the environment names; false when it names none or is malformed.
bool named_descriptors(int (&fds)[4]) {
    const char* named = std::getenv(kProgramChannelVariable);
    char tail = 0;
    if (named == nullptr ||
        std::sscanf(named, "%d,%d,%d,%d%c", &fds[0], &fds[1], &fds[2], &fds[3], &tail) != 4) {
        return false;
    }
    return std::all_of(std::begin(fds), std::end(fds), [](int fd) { return fd > 2; });
}

}  // namespace

void restore_program_streams() {
    int fds[4];
    if (!named_descriptors(fds)) {
        return;
    }
    ::dup2(fds[2], STDOUT_FILENO);
    ::dup2(fds[3], STDERR_FILENO);
    ::close(fds[2]);
    ::close(fds[3]);
}

std::optional<ProgramChannel> take_program_channel() {
    int fds[4];
    const bool named = named_descriptors(fds);
    ::unsetenv(kProgramChannelVariable);
    if (!named) {
        return std::nullopt;
    }
    // Closed on exec from here on: the program's own children are not the window's.
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    return ProgramChannel{fds[0], fds[1]};
}

void unblock_end_signals() {
    sigset_t end_signals;
    sigemptyset(&end_signals);
    for (const int number : kEndSignals) {
        sigaddset(&end_signals, number);
    }
    ::sigprocmask(SIG_UNBLOCK, &end_signals, nullptr);
}

}  // namespace biosrt
