// Whole-file saves over POSIX file calls: the name is opened as a plain open would (a link
// followed by the kernel, with its protections), then a temporary file beside the file that
// open reached is renamed over it once every byte is on disk; in place where a new name in
// the folder is not allowed or would lose what the file is (a device, a FIFO, a file with
// other names, another owner or extended attributes the process cannot copy).
#include "extras/file_save.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "os/end_signals.hpp"
#include "os/waiting_io.hpp"

namespace biosrt {
namespace {

constexpr int kTemporaryAttempts = 100;
// A temporary file of a process that is gone is removed only when it is older than this, so a
// save running in another PID namespace (a container sharing the folder) keeps its own.
constexpr time_t kStaleSeconds = 60;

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
    void reset(int fd) {
        Descriptor old(fd_);
        fd_ = fd;
    }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// The temporary file being written, for an end signal's handler to remove: a handler reaches
// no object, so this one record is process-wide, as the signals are. `folder` is set last and
// cleared first, so the handler never sees half a record.
std::atomic<int> unfinished_folder{-1};
char unfinished_name[NAME_MAX + 1];

void note_unfinished(int folder, const std::string& name) {
    std::memcpy(unfinished_name, name.c_str(), std::min(name.size() + 1, sizeof unfinished_name));
    unfinished_name[NAME_MAX] = '\0';
    unfinished_folder.store(folder);
}

void forget_unfinished() {
    unfinished_folder.store(-1);
}

void remove_quietly(int folder, const std::string& name) {
    const int saved = errno;
    forget_unfinished();
    ::unlinkat(folder, name.c_str(), 0);
    errno = saved;
}

// Folder and last component of `path`; false when the path names no file (it ends in '/').
bool split_path(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    return !name.empty();
}

// The descriptor a stream name stands for: /dev/stdout, /dev/stderr, /dev/fd/N and
// /proc/self/fd/N; -1 for any other name.
int stream_number(const std::string& path) {
    if (path == "/dev/stdout") {
        return 1;
    }
    if (path == "/dev/stderr") {
        return 2;
    }
    for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) {
            const std::string digits = path.substr(prefix.size());
            if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
                return -1;
            }
            return std::atoi(digits.c_str());
        }
    }
    return -1;
}

// 0 when descriptor `fd` is open for writing, else the errno a write to it would give.
int stream_problem(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) {
        return errno;
    }
    const int access = flags & O_ACCMODE;
    return access == O_WRONLY || access == O_RDWR ? 0 : EBADF;
}

// A FIFO or pipe that takes no more waits until it does, or until an end signal ends the wait.
bool write_all(int fd, const uint8_t* bytes, std::size_t length) {
    return write_all_waiting(fd, bytes, length, end_signal_received);
}

// The bytes, or a failure when there are none to give.
bool write_bytes(int fd, const uint8_t* bytes, std::size_t length) {
    if (bytes == nullptr && length > 0) {
        errno = EFAULT;
        return false;
    }
    return write_all(fd, bytes, length);
}

// Where a new file goes: the folder, opened, so that the names made in it stay short however
// long its path is, and the name in it.
struct Place {
    Descriptor folder{-1};
    std::string folder_path;
    std::string name;
    long name_limit = NAME_MAX;
};

bool open_place(const std::string& path, Place& place) {
    if (!split_path(path, place.folder_path, place.name)) {
        errno = EISDIR;
        return false;
    }
    place.folder.reset(::open(place.folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!place.folder.valid()) {
        return false;
    }
    const long limit = ::fpathconf(place.folder.get(), _PC_NAME_MAX);
    place.name_limit = limit > 0 ? limit : NAME_MAX;
    return true;
}

std::string temporary_name(const std::string& name, long name_limit, long pid, int attempt) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about "." + a string.
    std::string suffix = ".tmp";
    suffix += std::to_string(pid);
    suffix += '-';
    suffix += std::to_string(attempt);
    const std::size_t room =
        static_cast<std::size_t>(std::max(name_limit, static_cast<long>(suffix.size()) + 2)) - 1 -
        suffix.size();
    std::size_t keep = std::min(name.size(), room);
    // Cut between characters, not inside one of several bytes.
    while (keep > 0 && keep < name.size() && (name[keep] & 0xC0) == 0x80) {
        --keep;
    }
    std::string temporary = ".";
    temporary.append(name, 0, keep);
    temporary += suffix;
    return temporary;
}

// Removes the temporary files a save of this name left when its process was killed.
void clear_stale_temporaries(const Place& place) {
    const int listing = ::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* folder = listing < 0 ? nullptr : ::fdopendir(listing);
    if (folder == nullptr) {
        if (listing >= 0) {
            ::close(listing);
        }
        return;
    }
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string entry_name = entry->d_name;
        const std::size_t tmp = entry_name.rfind(".tmp");
        const std::size_t dash = entry_name.rfind('-');
        if (entry_name[0] != '.' || tmp == std::string::npos || dash == std::string::npos ||
            dash < tmp + 5 || dash + 1 >= entry_name.size() || dash - tmp - 4 > 9 ||
            entry_name.size() - dash - 1 > 3 ||
            entry_name.find_first_not_of("0123456789", tmp + 4) != dash ||
            entry_name.find_first_not_of("0123456789", dash + 1) != std::string::npos) {
            continue;
        }
        const long pid = std::atol(entry_name.c_str() + tmp + 4);
        const int attempt = std::atoi(entry_name.c_str() + dash + 1);
        if (temporary_name(place.name, place.name_limit, pid, attempt) != entry_name ||
            pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) {
            continue;
        }
        struct stat info {};
        if (::fstatat(place.folder.get(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && now - info.st_mtime > kStaleSeconds) {
            ::unlinkat(place.folder.get(), entry->d_name, 0);
        }
    }
    ::closedir(folder);
}

// A new, empty file in the place under a name no other save is using; noted for an end
// signal's handler to remove.
int create_temporary(const Place& place, mode_t mode, std::string& temporary) {
    const int saved = errno;
    clear_stale_temporaries(place);
    errno = saved;
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temporary = temporary_name(place.name, place.name_limit, ::getpid(), attempt);
        const int fd = ::openat(place.folder.get(), temporary.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            note_unfinished(place.folder.get(), temporary);
        }
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// The replaced file's owner, mode bits and extended attributes (its ACL among them) for the
// temporary file; false when the process may not give them all (the owner of someone else's
// file, a group it is not in, an attribute only root may set).
bool take_what_the_file_is(int fd, int replaced_fd, const struct stat& replaced) {
    struct stat own {};
    if (::fstat(fd, &own) != 0) {
        return false;
    }
    if ((own.st_uid != replaced.st_uid || own.st_gid != replaced.st_gid) &&
        ::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
        return false;
    }
    // After the owner: a change of owner may clear the set-user and set-group bits. Before
    // the bytes: writing them then clears those bits exactly as it would in the file itself.
    if (::fchmod(fd, replaced.st_mode & 07777) != 0) {
        return false;
    }
    const ssize_t list_size = ::flistxattr(replaced_fd, nullptr, 0);
    if (list_size < 0) {
        return errno == ENOTSUP;
    }
    std::vector<char> names(static_cast<std::size_t>(list_size) + 1);
    const ssize_t listed = ::flistxattr(replaced_fd, names.data(), names.size());
    if (listed < 0) {
        return false;
    }
    for (const char* name = names.data(); name < names.data() + listed;
         name += std::strlen(name) + 1) {
        const ssize_t value_size = ::fgetxattr(replaced_fd, name, nullptr, 0);
        if (value_size < 0) {
            return false;
        }
        std::vector<char> value(static_cast<std::size_t>(value_size) + 1);
        const ssize_t got = ::fgetxattr(replaced_fd, name, value.data(), value.size());
        if (got < 0 || ::fsetxattr(fd, name, value.data(), static_cast<std::size_t>(got), 0) != 0) {
            return false;
        }
    }
    return true;
}

// Writes the file through `fd`, as a plain create-and-write does: emptied, then written.
uint16_t write_in_place(int fd, const uint8_t* bytes, std::size_t length) {
    Descriptor file(fd);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        return kFileTransferFailed;
    }
    // With no bytes to give, the file is not emptied for nothing.
    if (bytes == nullptr && length > 0) {
        errno = EFAULT;
        return kFileTransferFailed;
    }
    const bool regular = S_ISREG(info.st_mode);
    if (regular && ::ftruncate(file.get(), 0) != 0) {
        return kFileTransferFailed;
    }
    // A device or FIFO has nothing to sync; fsync would fail on it for that alone.
    bool written = write_all(file.get(), bytes, length) && (!regular || ::fsync(file.get()) == 0);
    written = file.close() && written;
    return written ? kFileDone : kFileTransferFailed;
}

// A stream the process holds, written where it stands: not emptied, not replaced.
uint16_t write_stream(int number, const uint8_t* bytes, std::size_t length) {
    if (const int problem = stream_problem(number); problem != 0) {
        errno = problem;
        return kFileNotOpened;
    }
    return write_bytes(number, bytes, length) ? kFileDone : kFileTransferFailed;
}

// The temporary file filled and on disk, not yet under the name; removed when that fails.
bool fill_temporary(const Place& place, Descriptor& temporary_file, const std::string& temporary,
                    const uint8_t* bytes, std::size_t length) {
    bool written =
        write_bytes(temporary_file.get(), bytes, length) && ::fsync(temporary_file.get()) == 0;
    written = temporary_file.close() && written;
    if (!written) {
        remove_quietly(place.folder.get(), temporary);
    }
    return written;
}

// The place of the file `target` reached through `path`: beside the link's last target when
// the name is a link; false when the name there is no longer that file.
bool place_of(const std::string& path, const struct stat& reached, Place& place) {
    struct stat link {};
    std::string real = path;
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            return false;
        }
        real = resolved;
        std::free(resolved);
    }
    struct stat named {};
    return open_place(real, place) &&
           ::fstatat(place.folder.get(), place.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           named.st_dev == reached.st_dev && named.st_ino == reached.st_ino;
}

bool is_link(const char* path) {
    struct stat link {};
    return ::lstat(path, &link) == 0 && S_ISLNK(link.st_mode);
}

}  // namespace

// A save between its two steps: a stream or a file to write in place (the descriptor open),
// or a temporary file filled beside the file it is to replace.
struct FileStage::State {
    enum class Kind { stream, in_place, beside } kind = Kind::in_place;
    int stream = -1;
    Descriptor target{-1};  // the file reached; beside, for a name that is a mount point
    Place place;
    std::string temporary;  // beside: filled and closed, not yet renamed
    const uint8_t* bytes = nullptr;
    std::size_t length = 0;

    // A new file: its temporary file beside the name.
    uint16_t stage_new(const std::string& path) {
        if (!open_place(path, place)) {
            return kFileNotOpened;
        }
        // The permissions a plain create gives: 0666 less the umask.
        Descriptor file(create_temporary(place, 0666, temporary));
        if (!file.valid()) {
            return kFileNotOpened;
        }
        if (!fill_temporary(place, file, temporary, bytes, length)) {
            temporary.clear();
            return kFileTransferFailed;
        }
        kind = Kind::beside;
        return kFileDone;
    }

    // The file `target` reached: replaced by a temporary file that takes what it is, or
    // written in place where it cannot be.
    uint16_t stage_replacement(const std::string& path, const struct stat& info) {
        kind = Kind::in_place;
        if (!place_of(path, info, place)) {
            // The name moved on or cannot be reached again: the open file is all there is.
            return kFileDone;
        }
        std::string made;
        Descriptor file(create_temporary(place, 0600, made));
        if (!file.valid()) {
            // The folder takes no new name, but the file itself may be written. Such a save
            // cannot be atomic: a failure part-way leaves the file short, as a plain
            // create-and-write would.
            return errno == EACCES || errno == EPERM ? kFileDone : kFileNotOpened;
        }
        // Replacing would hand the file to this process's user or group, or drop what only
        // the file can keep: written in place then. The rename goes over the file the open
        // reached, nothing put there since.
        struct stat named {};
        if (!take_what_the_file_is(file.get(), target.get(), info) ||
            ::fstatat(place.folder.get(), place.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            named.st_dev != info.st_dev || named.st_ino != info.st_ino) {
            static_cast<void>(file.close());
            remove_quietly(place.folder.get(), made);
            return kFileDone;
        }
        if (!fill_temporary(place, file, made, bytes, length)) {
            return kFileTransferFailed;
        }
        temporary = made;
        kind = Kind::beside;
        return kFileDone;
    }

    uint16_t commit() {
        switch (kind) {
            case Kind::stream:
                return write_stream(stream, bytes, length);
            case Kind::in_place:
                return write_in_place(target.release(), bytes, length);
            case Kind::beside:
                break;
        }
        const std::string made = std::move(temporary);
        temporary.clear();
        if (::renameat(place.folder.get(), made.c_str(), place.folder.get(), place.name.c_str()) !=
            0) {
            remove_quietly(place.folder.get(), made);
            // The name is a mount point (a file bound into a container, say): only a write
            // through the name itself reaches the file.
            if (errno == EBUSY && target.valid()) {
                return write_in_place(target.release(), bytes, length);
            }
            return kFileNotOpened;
        }
        forget_unfinished();
        return kFileDone;
    }
};

FileStage::FileStage() = default;
FileStage::FileStage(FileStage&&) noexcept = default;
FileStage& FileStage::operator=(FileStage&&) noexcept = default;

FileStage::~FileStage() {
    if (state_ && state_->kind == State::Kind::beside && !state_->temporary.empty()) {
        remove_quietly(state_->place.folder.get(), state_->temporary);
    }
}

uint16_t FileStage::prepare(const char* path, const uint8_t* bytes, std::size_t length) {
    state_ = std::make_unique<State>();
    State& state = *state_;
    state.bytes = bytes;
    state.length = length;
    if (path == nullptr || *path == '\0') {
        errno = ENOENT;
        return kFileNotOpened;
    }
    if (const int number = stream_number(path); number >= 0) {
        if (const int problem = stream_problem(number); problem != 0) {
            errno = problem;
            return kFileNotOpened;
        }
        state.kind = State::Kind::stream;
        state.stream = number;
        return kFileDone;
    }
    // A FIFO waits here for its reader, as a plain open would, until an end signal.
    state.target.reset(open_waiting(path, O_WRONLY | O_NOCTTY | O_CLOEXEC, 0, end_signal_received));
    if (!state.target.valid()) {
        // A dangling link is not followed to create its target: the save would change what
        // the user did not name.
        if (errno != ENOENT || is_link(path)) {
            return kFileNotOpened;
        }
        return state.stage_new(path);
    }
    struct stat info {};
    if (::fstat(state.target.get(), &info) != 0) {
        return kFileNotOpened;
    }
    // A device or FIFO is never replaced; the other names of a hard-linked file must see the
    // new bytes.
    if (!S_ISREG(info.st_mode) || info.st_nlink > 1) {
        state.kind = State::Kind::in_place;
        return kFileDone;
    }
    return state.stage_replacement(path, info);
}

bool FileStage::in_place() const {
    return state_ && state_->kind != State::Kind::beside;
}

uint16_t FileStage::commit() {
    if (!state_) {
        errno = EINVAL;
        return kFileNotOpened;
    }
    const uint16_t status = state_->commit();
    state_.reset();
    return status;
}

uint16_t save_file(const char* path, const uint8_t* bytes, std::size_t length) {
    FileStage stage;
    const uint16_t prepared = stage.prepare(path, bytes, length);
    return prepared == kFileDone ? stage.commit() : prepared;
}

int save_check(const char* path) {
    if (path == nullptr || *path == '\0') {
        return ENOENT;
    }
    if (const int number = stream_number(path); number >= 0) {
        return stream_problem(number);
    }
    struct stat info {};
    if (::stat(path, &info) != 0) {
        const int error = errno;
        if (error != ENOENT || is_link(path)) {
            return error;
        }
        Place place;
        if (!open_place(path, place)) {
            return errno;
        }
        return ::faccessat(AT_FDCWD, place.folder_path.c_str(), W_OK | X_OK, AT_EACCESS) == 0
                   ? 0
                   : errno;
    }
    if (S_ISDIR(info.st_mode)) {
        return EISDIR;
    }
    if (S_ISSOCK(info.st_mode)) {
        return ENXIO;  // what opening a socket by its name gives
    }
    // Opening a FIFO for writing would wait for a reader: ask instead.
    if (!S_ISREG(info.st_mode)) {
        return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0 ? 0 : errno;
    }
    Descriptor target(::open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC));
    return target.valid() ? 0 : errno;
}

int save_stream_number(const char* path) {
    return path == nullptr ? -1 : stream_number(path);
}

void remove_unfinished_save() {
    const int folder = unfinished_folder.exchange(-1);
    if (folder >= 0) {
        ::unlinkat(folder, unfinished_name, 0);
    }
}

bool save_encoded(const char* path, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) {
        errno = ENOMEM;
        return false;
    }
    return save_file(path, bytes.data(), bytes.size()) == kFileDone;
}

}  // namespace biosrt
