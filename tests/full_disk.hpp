// A disk that fills up part-way, for the tests of whatever writes files: a child process that
// may write no more than 10 bytes to any file, where a longer write fails instead of killing it.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <type_traits>

namespace biosrt::testing {

// Runs `write` in such a child and gives what it returned; nullopt, after a test failure, when
// the child could not run it to its end.
template <typename Write>
auto on_a_full_disk(const Write& write) -> std::optional<decltype(write())> {
    using Result = decltype(write());
    static_assert(std::is_trivially_copyable_v<Result>);
    constexpr int kNoLimit = 3;  // the child's status when the limit cannot be set
    void* shared =
        ::mmap(nullptr, sizeof(Result), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        ADD_FAILURE() << "no memory to share with the child: " << std::strerror(errno);
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "no child to write: " << std::strerror(errno);
        ::munmap(shared, sizeof(Result));
        return std::nullopt;
    }
    if (child == 0) {
        const rlimit limit{10, RLIM_INFINITY};
        ::signal(SIGXFSZ, SIG_IGN);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(kNoLimit);
        }
        const Result result = write();
        std::memcpy(shared, &result, sizeof result);
        ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    std::optional<Result> result;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        result.emplace();
        std::memcpy(&*result, shared, sizeof(Result));
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == kNoLimit) {
        ADD_FAILURE() << "the file size limit could not be set";
    } else {
        ADD_FAILURE() << "the child did not end its write (wait status " << status << ")";
    }
    ::munmap(shared, sizeof(Result));
    return result;
}

}  // namespace biosrt::testing
