// The watch: the file's identity by stat, compared look by look.
#include "app/session/executable_watch.hpp"

#include <sys/stat.h>

namespace biosrt {
namespace {

constexpr std::chrono::milliseconds kLookEvery(250);

}  // namespace

ExecutableWatch::ExecutableWatch(std::string path) : path_(std::move(path)) {}

std::optional<ExecutableWatch::Identity> ExecutableWatch::look() const {
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return Identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_nsec,
                    info.st_mtim.tv_sec};
}

void ExecutableWatch::started() {
    started_ = look();
    last_seen_ = started_;
}

bool ExecutableWatch::due() {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_look_) {
        return false;
    }
    next_look_ = now + kLookEvery;
    const std::optional<Identity> seen = look();
    // Half written, or gone for a moment while a build replaces it: not yet.
    const bool settled = seen && seen == last_seen_;
    last_seen_ = seen;
    return settled && seen != started_;
}

}  // namespace biosrt
