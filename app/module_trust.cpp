// The walk that tells whether a shared object may be loaded: its path resolved, then each
// folder from the root down and the file itself, as ssh and sudo check what they trust.
#include "app/module_trust.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace biosrt {
namespace {

std::string user_name(uid_t uid) {
    const passwd* user = getpwuid(uid);
    return user != nullptr ? std::string(user->pw_name) : "uid " + std::to_string(uid);
}

// Why `path` is not safe, or "" when it is. The file itself must be a plain file writable by
// no other user; a folder may be writable by every user only when sticky.
std::string fault(const std::string& path, bool is_file) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        return path + ": " + std::strerror(errno);
    }
    if (S_ISLNK(info.st_mode)) {
        return path + " became a link while it was checked";
    }
    if (is_file && !S_ISREG(info.st_mode)) {
        return path + " is not a file";
    }
    if (info.st_uid != 0 && info.st_uid != geteuid()) {
        return path + " belongs to " + user_name(info.st_uid) +
               ", neither to root nor to the user running the program";
    }
    if ((info.st_mode & S_IWOTH) != 0) {
        if (is_file) {
            return path + " is writable by every user";
        }
        if ((info.st_mode & S_ISVTX) == 0) {
            return path + " is writable by every user and not sticky";
        }
    }
    return "";
}

}  // namespace

TrustedFile trusted_file(const std::string& path) {
    TrustedFile result;
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                           &std::free);
    if (real == nullptr) {
        result.error = path + ": cannot open shared object file: " + std::strerror(errno);
        return result;
    }
    const std::string resolved = real.get();
    // From the root down: once a folder is safe, no other user can change what lies in it.
    std::string why = fault("/", false);
    for (std::size_t end = resolved.find('/', 1); why.empty(); end = resolved.find('/', end + 1)) {
        const bool is_file = end == std::string::npos;
        why = fault(resolved.substr(0, end), is_file);
        if (is_file) {
            break;
        }
    }
    if (!why.empty()) {
        result.error = why;
        return result;
    }
    result.path = resolved;
    return result;
}

}  // namespace biosrt
