// Starting the program's process: fork and exec, its two descriptors opened to it alone, and a
// pipe closed on exec that carries exec's error back when there is one.
#include "app/session/program_process.hpp"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The environment of this process with the channel's variable set to name the descriptors.
std::vector<std::string> program_environment(int channel_fd, int picture_fd) {
    const std::string prefix = std::string(kProgramChannelVariable) + "=";
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string_view(*variable).substr(0, prefix.size()) != prefix) {
            variables.emplace_back(*variable);
        }
    }
    variables.push_back(prefix + std::to_string(channel_fd) + "," + std::to_string(picture_fd));
    return variables;
}

// Between fork and exec only what a signal handler may do: the child of a threaded process.
[[noreturn]] void become_program(const char* path, char** argv, char** envp, int channel_fd,
                                 int picture_fd, int error_pipe, pid_t window) {
    // Gone with the window, should the window go first: nobody could see it or end it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    int error = 0;
    if (::getppid() != window) {
        error = ESRCH;
    } else if (::fcntl(channel_fd, F_SETFD, 0) != 0 || ::fcntl(picture_fd, F_SETFD, 0) != 0) {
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
    int window_end = -1;
    int program_end = -1;
    std::optional<SharedPicture> picture = SharedPicture::create();
    int error_pipe[2] = {-1, -1};
    if (!picture || !make_channel_pair(window_end, program_end) ||
        ::pipe2(error_pipe, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::string> variables = program_environment(program_end, picture->fd());
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const pid_t window = ::getpid();
    std::fflush(nullptr);  // what this process has buffered is not the program's to write
    const pid_t pid = ::fork();
    if (pid == 0) {
        become_program(path.c_str(), argv, envp.data(), program_end, picture->fd(), error_pipe[1],
                       window);
    }
    const int fork_error = errno;
    ::close(program_end);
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

std::optional<ProgramChannel> take_program_channel() {
    const char* named = std::getenv(kProgramChannelVariable);
    if (named == nullptr) {
        return std::nullopt;
    }
    ProgramChannel channel;
    char tail = 0;
    const bool parsed =
        std::sscanf(named, "%d,%d%c", &channel.channel_fd, &channel.picture_fd, &tail) == 2 &&
        channel.channel_fd > 2 && channel.picture_fd > 2;
    ::unsetenv(kProgramChannelVariable);
    if (!parsed) {
        return std::nullopt;
    }
    // Closed on exec from here on: the program's own children are not the window's.
    ::fcntl(channel.channel_fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(channel.picture_fd, F_SETFD, FD_CLOEXEC);
    return channel;
}

}  // namespace biosrt
