// Running a test case as a user without root rights: as `nobody` in a child process when the
// tests run as root, else as the user running them.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace biosrt::testing {

// A case returns what went wrong, or nothing.
using UserCase = std::function<std::string()>;

struct Unprivileged {
    bool possible = false;
    std::string why_not;
    uid_t uid = 0;
    gid_t gid = 0;
};

inline Unprivileged unprivileged_user() {
    Unprivileged user;
    if (::geteuid() != 0) {
        user.possible = true;
        user.uid = ::geteuid();
        user.gid = ::getegid();
        return user;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        user.why_not = "there is no user nobody to drop root rights to";
        return user;
    }
    user.possible = true;
    user.uid = nobody->pw_uid;
    user.gid = nobody->pw_gid;
    return user;
}

// Runs `user_case` in a child as `user`; the failure text, or "" when it passed.
inline std::string run_as(const Unprivileged& user, const UserCase& user_case) {
    int report[2];
    if (::pipe(report) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        std::string failure;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)) {
            failure = std::string("cannot drop root rights: ") + std::strerror(errno);
        } else if (::geteuid() == 0) {
            failure = "still root";
        } else {
            failure = user_case();
        }
        if (::write(report[1], failure.data(), failure.size()) < 0) {
            ::_exit(2);
        }
        ::_exit(failure.empty() ? 0 : 1);
    }
    ::close(report[1]);
    std::string failure;
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(report[0], buffer, sizeof buffer)) > 0) {
        failure.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) {
        return "the child did not end normally";
    }
    if (WEXITSTATUS(status) != 0 && failure.empty()) {
        return "the child failed";
    }
    return failure;
}

}  // namespace biosrt::testing
