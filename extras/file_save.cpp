// Whole-file saves over POSIX file calls: a temporary file beside the target, renamed over it
// once every byte is on disk; in place where a new name in the folder is not allowed or would
// lose what the file is (a device, a FIFO, a file with other names or another owner).
#include "extras/file_save.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace biosrt {
namespace {

constexpr int kTemporaryAttempts = 100;

// A descriptor closed on every way out; a close that reports an error is asked for with
// close(). errno survives the destructor.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            const int saved = errno;
            ::close(fd_);
            errno = saved;
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    bool close() { return ::close(release()) == 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

enum class SaveWay {
    kCreate,   // no file of the name yet
    kReplace,  // a regular file, replaced by the temporary one
    kInPlace,  // written through the name itself
};

struct SavePlan {
    int error = 0;  // errno when the save cannot go ahead
    SaveWay way = SaveWay::kCreate;
    std::string target;   // the name written: the path, or the file its link names
    std::string folder;   // where the temporary file goes
    std::string name;     // the target's last component
    struct stat info {};  // the file at the target, unless it is created
};

// Folder and last component of `path`; false when the path names no file (it ends in '/').
bool split_path(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    return !name.empty();
}

SavePlan plan_save(const char* path) {
    SavePlan plan;
    if (path == nullptr || *path == '\0') {
        plan.error = ENOENT;
        return plan;
    }
    plan.target = path;
    struct stat link {};
    if (::lstat(path, &link) != 0) {
        plan.error = errno == ENOENT ? 0 : errno;
        if (plan.error == 0 && !split_path(plan.target, plan.folder, plan.name)) {
            plan.error = EISDIR;
        }
        return plan;
    }
    // Through a link to the file it names, so the link stays a link. A dangling link is not
    // followed to create its target: the save would change what the user did not name.
    if (S_ISLNK(link.st_mode)) {
        char* resolved = ::realpath(path, nullptr);
        if (resolved == nullptr) {
            plan.error = errno;
            return plan;
        }
        plan.target = resolved;
        std::free(resolved);
    }
    if (::stat(plan.target.c_str(), &plan.info) != 0) {
        plan.error = errno;
        return plan;
    }
    if (S_ISDIR(plan.info.st_mode)) {
        plan.error = EISDIR;
        return plan;
    }
    split_path(plan.target, plan.folder, plan.name);
    // A device or FIFO is never replaced; the other names of a hard-linked file must see the
    // new bytes.
    const bool keep_the_file = !S_ISREG(plan.info.st_mode) || plan.info.st_nlink > 1;
    plan.way = keep_the_file ? SaveWay::kInPlace : SaveWay::kReplace;
    return plan;
}

bool write_all(int fd, const uint8_t* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t moved = ::write(fd, bytes, length);
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        if (moved <= 0) {
            if (moved == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes += moved;
        length -= static_cast<std::size_t>(moved);
    }
    return true;
}

// The bytes, or a failure when there are none to give.
bool write_bytes(int fd, const uint8_t* bytes, std::size_t length) {
    if (bytes == nullptr && length > 0) {
        errno = EFAULT;
        return false;
    }
    return write_all(fd, bytes, length);
}

void remove_quietly(const std::string& name) {
    const int saved = errno;
    ::unlink(name.c_str());
    errno = saved;
}

std::string temporary_name(const SavePlan& plan, long name_limit, int attempt) {
    const std::string suffix = ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    const std::size_t room =
        static_cast<std::size_t>(std::max(name_limit, static_cast<long>(suffix.size()) + 2)) - 1 -
        suffix.size();
    std::size_t keep = std::min(plan.name.size(), room);
    // Cut between characters, not inside one of several bytes.
    while (keep > 0 && keep < plan.name.size() && (plan.name[keep] & 0xC0) == 0x80) {
        --keep;
    }
    const std::string separator = plan.folder.back() == '/' ? "" : "/";
    return plan.folder + separator + "." + plan.name.substr(0, keep) + suffix;
}

// A new, empty file beside the target under a name no other save is using.
int create_temporary(const SavePlan& plan, mode_t mode, std::string& temporary) {
    long name_limit = ::pathconf(plan.folder.c_str(), _PC_NAME_MAX);
    if (name_limit <= 0) {
        name_limit = NAME_MAX;
    }
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temporary = temporary_name(plan, name_limit, attempt);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// The replaced file's owner and mode bits for the temporary file; false when the process may
// not give them (the owner of someone else's file, a group it is not in).
bool take_owner_and_mode(int fd, const struct stat& replaced) {
    struct stat own {};
    if (::fstat(fd, &own) != 0) {
        return false;
    }
    if ((own.st_uid != replaced.st_uid || own.st_gid != replaced.st_gid) &&
        ::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
        return false;
    }
    // After the owner: a change of owner may clear the set-user and set-group bits.
    return ::fchmod(fd, replaced.st_mode & 07777) == 0;
}

// Writes the file through its own name, as a plain create-and-write does: emptied, then
// written. `fd` is the file opened for writing already, or -1.
uint16_t write_in_place(const SavePlan& plan, int fd, const uint8_t* bytes, std::size_t length) {
    Descriptor file(fd >= 0 ? fd : ::open(plan.target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        return kFileNotOpened;
    }
    // With no bytes to give, the file is not emptied for nothing.
    if (bytes == nullptr && length > 0) {
        errno = EFAULT;
        return kFileTransferFailed;
    }
    const bool regular = S_ISREG(plan.info.st_mode);
    if (regular && ::ftruncate(file.get(), 0) != 0) {
        return kFileTransferFailed;
    }
    // A device or FIFO has nothing to sync; fsync would fail on it for that alone.
    bool written = write_all(file.get(), bytes, length) && (!regular || ::fsync(file.get()) == 0);
    written = file.close() && written;
    return written ? kFileDone : kFileTransferFailed;
}

// The temporary file, filled and on disk, takes the target's name.
uint16_t write_beside(const SavePlan& plan, Descriptor& temporary_file,
                      const std::string& temporary, const uint8_t* bytes, std::size_t length) {
    bool written =
        write_bytes(temporary_file.get(), bytes, length) && ::fsync(temporary_file.get()) == 0;
    written = temporary_file.close() && written;
    if (!written) {
        remove_quietly(temporary);
        return kFileTransferFailed;
    }
    if (::rename(temporary.c_str(), plan.target.c_str()) != 0) {
        remove_quietly(temporary);
        return kFileNotOpened;
    }
    return kFileDone;
}

uint16_t create(const SavePlan& plan, const uint8_t* bytes, std::size_t length) {
    std::string temporary;
    // The permissions a plain create gives: 0666 less the umask.
    Descriptor file(create_temporary(plan, 0666, temporary));
    if (!file.valid()) {
        return kFileNotOpened;
    }
    return write_beside(plan, file, temporary, bytes, length);
}

uint16_t replace(const SavePlan& plan, const uint8_t* bytes, std::size_t length) {
    // A save may change only what opening the name for writing may: a file the process may
    // not write stays as it is, though the folder would allow the rename.
    Descriptor target(::open(plan.target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!target.valid()) {
        return kFileNotOpened;
    }
    std::string temporary;
    Descriptor file(create_temporary(plan, 0600, temporary));
    if (!file.valid()) {
        if (errno != EACCES && errno != EPERM) {
            return kFileNotOpened;
        }
        // The folder takes no new name, but the file itself may be written. This is the one
        // save that cannot be atomic: with no second name there is nothing to rename, and a
        // failure part-way leaves the file short, as a plain create-and-write would.
        return write_in_place(plan, target.release(), bytes, length);
    }
    if (!take_owner_and_mode(file.get(), plan.info)) {
        // Replacing would hand the file to this process's user or group: write it in place.
        static_cast<void>(file.close());
        remove_quietly(temporary);
        return write_in_place(plan, target.release(), bytes, length);
    }
    const uint16_t status = write_beside(plan, file, temporary, bytes, length);
    if (status == kFileNotOpened && errno == EBUSY) {
        // The name is a mount point (a file bound into a container, say): only a write
        // through the name itself reaches the file.
        return write_in_place(plan, target.release(), bytes, length);
    }
    return status;
}

}  // namespace

uint16_t save_file(const char* path, const uint8_t* bytes, std::size_t length) {
    const SavePlan plan = plan_save(path);
    if (plan.error != 0) {
        errno = plan.error;
        return kFileNotOpened;
    }
    switch (plan.way) {
        case SaveWay::kCreate:
            return create(plan, bytes, length);
        case SaveWay::kReplace:
            return replace(plan, bytes, length);
        case SaveWay::kInPlace:
            break;
    }
    return write_in_place(plan, -1, bytes, length);
}

int save_check(const char* path) {
    const SavePlan plan = plan_save(path);
    if (plan.error != 0) {
        return plan.error;
    }
    if (plan.way == SaveWay::kCreate) {
        return ::faccessat(AT_FDCWD, plan.folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
    }
    // Opening a FIFO for writing would wait for a reader: ask instead.
    if (!S_ISREG(plan.info.st_mode)) {
        return ::faccessat(AT_FDCWD, plan.target.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
    }
    Descriptor target(::open(plan.target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    return target.valid() ? 0 : errno;
}

bool save_encoded(const char* path, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) {
        errno = ENOMEM;
        return false;
    }
    return save_file(path, bytes.data(), bytes.size()) == kFileDone;
}

}  // namespace biosrt
