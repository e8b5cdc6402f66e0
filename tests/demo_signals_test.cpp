// The biosrt-demo program as a process: the end signals end a run through the exit path with
// its dumps written, also when one request arrives twice; a closed standard stream is taken by
// /dev/null, a dump into a closed pipe fails as a write instead of killing the process, and
// help that cannot be written fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "temp_dir.hpp"

namespace biosrt {
namespace {

using testing::read_file;
using testing::TempDir;

constexpr std::size_t kRawDumpBytes = 64000 + 768;

// The demo with `args`; `fds` says what the child's 0, 1 and 2 are (-1: closed); the end
// signals at their defaults but for those `ignored`.
pid_t start_demo(const std::vector<std::string>& args, const int (&fds)[3],
                 const std::vector<int>& ignored = {}) {
    std::vector<std::string> words = {BIOSRT_DEMO_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Out of the way of 0-2 first, so that putting one in place cannot close another.
        int moved[3];
        for (int i = 0; i < 3; ++i) {
            moved[i] = fds[i] >= 0 ? ::fcntl(fds[i], F_DUPFD, 10) : -1;
        }
        for (int i = 0; i < 3; ++i) {
            if (moved[i] >= 0) {
                ::dup2(moved[i], i);
            } else {
                ::close(i);
            }
        }
        // A signal ignored from the start stays ignored in the run; the test's are not.
        for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
            ::signal(number, SIG_DFL);
        }
        for (const int number : ignored) {
            ::signal(number, SIG_IGN);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// The signals the process catches, from the kernel's view of it.
uint64_t caught_signals(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            return std::strtoull(line.c_str() + 7, nullptr, 16);
        }
    }
    return 0;
}

// Waits until the run has its handlers in place, so the signal meets them and not the default;
// a run that never gets there is killed, so no test leaves it behind.
bool wait_for_handlers(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if ((caught_signals(pid) >> (SIGTERM - 1) & 1) != 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return false;
}

int wait_status(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// The exit status of a run that must end by itself; one still going after 20 s is killed and
// counts as a failure.
int wait_status_within_20s(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            ADD_FAILURE() << "the run did not end";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

struct Files {
    explicit Files(const TempDir& dir)
        : in(::open("/dev/null", O_RDONLY)),
          out(::open(dir.file("stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)),
          err(::open(dir.file("stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) {}
    ~Files() {
        ::close(in);
        ::close(out);
        ::close(err);
    }
    int in, out, err;
};

TEST(DemoSignalsTest, EachEndSignalEndsAHeadlessRunWithItsDumpsAndStatus0) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        const TempDir dir;
        const Files files(dir);
        const pid_t pid = start_demo({"--headless", "--screen-raw", dir.file("s.raw")},
                                     {files.in, files.out, files.err});
        ASSERT_TRUE(wait_for_handlers(pid));
        ::kill(pid, signal);
        const int status = wait_status(pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(read_file(dir.file("s.raw")).size(), kRawDumpBytes);
        EXPECT_EQ(read_file(dir.file("stderr")), "");
    }
}

TEST(DemoSignalsTest, OneRequestSentTwiceAsTimeoutSendsItKeepsTheDumps) {
    // `timeout` signals the program, then its process group: two within microseconds.
    const TempDir dir;
    const Files files(dir);
    const pid_t pid = start_demo({"--headless", "--screen-raw", dir.file("s.raw")},
                                 {files.in, files.out, files.err});
    ASSERT_TRUE(wait_for_handlers(pid));
    ::kill(pid, SIGTERM);
    ::kill(pid, SIGTERM);
    const int status = wait_status(pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_file(dir.file("s.raw")).size(), kRawDumpBytes);
}

TEST(DemoSignalsTest, AHangupIgnoredFromTheStartAsByNohupLeavesTheRunGoing) {
    const TempDir dir;
    const Files files(dir);
    const pid_t pid = start_demo({"--headless", "--screen-raw", dir.file("s.raw")},
                                 {files.in, files.out, files.err}, {SIGHUP});
    ASSERT_TRUE(wait_for_handlers(pid));
    ::kill(pid, SIGHUP);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the hangup ended the run";
    ::kill(pid, SIGTERM);
    const int status = wait_status(pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_file(dir.file("s.raw")).size(), kRawDumpBytes);
}

TEST(DemoSignalsTest, ClosedStandardStreamsAreTakenByDevNull) {
    const TempDir dir;
    const pid_t pid = start_demo({"--headless", "--screen-raw", dir.file("s.raw")}, {-1, -1, -1});
    ASSERT_TRUE(wait_for_handlers(pid));
    for (int fd = 0; fd <= 2; ++fd) {
        const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
        char target[64] = {};
        EXPECT_GT(::readlink(link.c_str(), target, sizeof target - 1), 0) << fd;
        EXPECT_STREQ(target, "/dev/null") << fd;
    }
    ::kill(pid, SIGTERM);
    const int status = wait_status(pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_file(dir.file("s.raw")).size(), kRawDumpBytes);

    // With only the standard error closed, an error line still goes nowhere harmful.
    const Files files(dir);
    const pid_t bad = start_demo({"--bogus"}, {files.in, files.out, -1});
    const int bad_status = wait_status(bad);
    ASSERT_TRUE(WIFEXITED(bad_status));
    EXPECT_EQ(WEXITSTATUS(bad_status), 2);
    EXPECT_EQ(read_file(dir.file("stdout")), "");
}

TEST(DemoSignalsTest, AnOutputOnAStreamClosedAtTheStartIsRefusedBeforeTheRun) {
    const TempDir dir;
    const Files files(dir);
    const struct {
        std::vector<std::string> args;
        int closed;
        int status;
        std::string err;
    } cases[] = {
        {{"--headless", "--frames", "2", "--screen-png", "-"},
         1,
         2,
         "biosrt-demo: cannot write the standard output (--screen-png): it was closed when the "
         "program started\n"},
        {{"--headless", "--frames", "2", "--explain", "1,1"},
         1,
         2,
         "biosrt-demo: cannot write the standard output (--explain): it was closed when the "
         "program started\n"},
        {{"--headless", "--frames", "2", "--gif", "/dev/stdout"},
         1,
         2,
         "biosrt-demo: cannot write the standard output (--gif): it was closed when the program "
         "started\n"},
        {{"--help"}, 1, 1, "biosrt-demo: cannot write the standard output: Bad file descriptor\n"},
        // Nothing can say so: the status does.
        {{"--headless", "--frames", "2", "--trace", "-"}, 2, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        ASSERT_EQ(::ftruncate(files.err, 0), 0);
        ASSERT_EQ(::lseek(files.err, 0, SEEK_SET), 0);
        const pid_t pid = start_demo(
            c.args, {files.in, c.closed == 1 ? -1 : files.out, c.closed == 2 ? -1 : files.err});
        const int status = wait_status_within_20s(pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_EQ(read_file(dir.file("stderr")), c.err);
    }
}

TEST(DemoSignalsTest, ADumpIntoAClosedPipeFailsAsAWriteAndTheOtherDumpIsStillWritten) {
    const TempDir dir;
    const Files files(dir);
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    ::close(pipe_ends[0]);
    const pid_t pid = start_demo(
        {"--headless", "--frames", "2", "--screen-png", "-", "--screen-raw", dir.file("s.raw")},
        {files.in, pipe_ends[1], files.err});
    ::close(pipe_ends[1]);
    const int status = wait_status(pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(read_file(dir.file("stderr")),
              "biosrt-demo: cannot write the standard output: Broken pipe\n");
    EXPECT_EQ(read_file(dir.file("s.raw")).size(), kRawDumpBytes);
}

TEST(DemoSignalsTest, ATraceIntoAPipeWhoseReaderLeftEndsTheRunWithStatus1) {
    // As `biosrt-demo --headless --trace - 2>&1 | head -1` does: the run has no end of its own.
    const TempDir dir;
    const Files files(dir);
    int pipe_ends[2];
    // Close-on-exec, so that the run holds no reader of its own.
    ASSERT_EQ(::pipe2(pipe_ends, O_CLOEXEC), 0);
    const pid_t pid = start_demo({"--headless", "--trace", "-", "--screen-raw", dir.file("s.raw")},
                                 {files.in, files.out, pipe_ends[1]});
    ::close(pipe_ends[1]);
    char first = 0;
    ASSERT_EQ(::read(pipe_ends[0], &first, 1), 1);
    ::close(pipe_ends[0]);
    const int status = wait_status_within_20s(pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // Through the exit path: the dump is written.
    EXPECT_EQ(read_file(dir.file("s.raw")).size(), kRawDumpBytes);
}

TEST(DemoSignalsTest, AnEndSignalEndsARunWaitingOnAFifo) {
    // A FIFO with no other end waits in its open, and one whose reader does not read waits in
    // the write; the first end signal ends either wait, and the status says what was lost.
    const struct {
        const char* what;
        std::vector<std::string> args;
        bool reader;  // a reader that reads nothing, in a pipe of 4 KiB
        int status;
        std::string err;
    } cases[] = {
        {"an expect reading a FIFO with no writer",
         {"--keys", "keys.txt"},
         false,
         4,
         "biosrt-demo: tick 5: cannot read \"fifo\": Interrupted system call\n"},
        {"a screen dump into a FIFO with no reader",
         {"--headless", "--screen-png", "fifo"},
         false,
         1,
         "biosrt-demo: cannot write \"fifo\": Interrupted system call\n"},
        {"a GIF into a FIFO with no reader",
         {"--headless", "--gif", "fifo"},
         false,
         1,
         "biosrt-demo: cannot write \"fifo\": Interrupted system call\n"},
        {"a screen dump into a FIFO whose reader reads nothing",
         {"--headless", "--screen-raw", "fifo"},
         true,
         1,
         "biosrt-demo: cannot write \"fifo\": Interrupted system call\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        const Files files(dir);
        ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
        dir.write("keys.txt", "5 expect fifo\n9 end\n");
        int reader = -1;
        if (c.reader) {
            reader = ::open(dir.file("fifo").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(reader, 0);
            ::fcntl(reader, F_SETPIPE_SZ, 4096);
        }
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(dir.file(""));
        const pid_t pid = start_demo(c.args, {files.in, files.out, files.err});
        std::filesystem::current_path(before);
        ASSERT_TRUE(wait_for_handlers(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(pid, SIGTERM);
        const int status = wait_status_within_20s(pid);
        if (reader >= 0) {
            ::close(reader);
        }
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_EQ(read_file(dir.file("stderr")), c.err);
    }
}

TEST(DemoSignalsTest, HelpOrVersionThatCannotBeWrittenIsStatus1WithTheReason) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const TempDir dir;
        const Files files(dir);
        const int full = ::open("/dev/full", O_WRONLY);
        if (full < 0) {
            GTEST_SKIP() << "no /dev/full to write into";
        }
        int pipe_ends[2];
        ASSERT_EQ(::pipe(pipe_ends), 0);
        ::close(pipe_ends[0]);
        // A full disk, and a closed pipe with SIGPIPE at its default, as a shell leaves it.
        const struct {
            int out;
            const char* reason;
        } targets[] = {{full, "No space left on device"}, {pipe_ends[1], "Broken pipe"}};
        for (const auto& target : targets) {
            ASSERT_EQ(::ftruncate(files.err, 0), 0);
            ASSERT_EQ(::lseek(files.err, 0, SEEK_SET), 0);
            const pid_t pid = start_demo({option}, {files.in, target.out, files.err});
            const int status = wait_status(pid);
            ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 1);
            EXPECT_EQ(read_file(dir.file("stderr")),
                      std::string("biosrt-demo: cannot write the standard output: ") +
                          target.reason + "\n");
        }
        ::close(full);
        ::close(pipe_ends[1]);
    }
}

}  // namespace
}  // namespace biosrt
