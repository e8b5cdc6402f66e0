// Whole-file saves against the file system: permissions as a user without root rights, links
// of every kind, FIFOs and devices, mode bits, owners, hard links, long names, the name of the
// temporary file, and a full disk for each of the writers that save whole files.
#include "extras/file_save.hpp"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/screen_dump.hpp"
#include "extras/memory_files.hpp"
#include "extras/screenshot.hpp"
#include "full_disk.hpp"
#include "temp_dir.hpp"
#include "unprivileged_user.hpp"

namespace biosrt {
namespace {

namespace fs = std::filesystem;
using testing::run_as;
using testing::Unprivileged;
using testing::unprivileged_user;

// The two texts differ in length, 16 bytes against 25, as well as in content, so a file that was
// merely emptied, or partly overwritten, matches neither of them.
const std::string kEarlier = "earlier contents";
const std::string kNew = "the new bytes of the save";

void write_text(const fs::path& path, const std::string& text) {
    // The stream is a temporary that is flushed and closed at the end of this statement, so the
    // bytes are in the file before the caller changes its mode or saves over it. An existing file
    // is truncated but keeps its inode and mode.
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, the same as an empty file. Cases that
// must tell the two apart also look at the folder's entries.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Hands back the raw status of save_file, with no check of its own, so that a case can expect a
// failure as easily as a success. The size leaves out the terminating zero of the string.
uint16_t save_text(const fs::path& path, const std::string& text) {
    return save_file(path.c_str(), reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Uses lstat, so a symbolic link reports itself and not its target. Comparing st_ino before and
// after a save tells a file written in place from one replaced by a rename, which brings a new
// inode under the name.
struct stat stat_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

class FileSaveTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(dir.empty()); }
    // Runs before the fixture's members are destroyed, so the folders are opened up while temp
    // still exists. The iterator visits a folder before it descends into it, so the rights added
    // here also let the walk go on below that folder.
    void TearDown() override {
        // Folders made read-only by a case must be writable again to be removed.
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(dir, ignored)) {
            // is_directory follows links, so a link to a folder would pass the first test. The
            // second keeps such links out, because fs::permissions would change the folder they
            // point at.
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            }
        }
    }

    // Returns a set, so the order in which the file system lists the names does not matter. Names
    // that start with a dot are included, which is how a comparison with the expected set exposes
    // a temporary file left behind.
    std::set<std::string> entries(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // Must stay declared before dir: members are initialised in order of declaration, and dir
    // takes its value from temp.
    biosrt::testing::TempDir temp;
    fs::path dir = temp.path();
};

// Returns an empty string on a match and one line of text otherwise, so that several results can
// be joined with += and compared with "" in the test itself. The text quotes errno, so call this
// directly on the result of the save, before other calls can change it.
std::string expect_status(uint16_t got, uint16_t wanted, const std::string& what) {
    if (got == wanted) {
        return {};
    }
    return what + ": status " + std::to_string(got) + ", wanted " + std::to_string(wanted) + " (" +
           std::strerror(errno) + ")\n";
}

// Follows the same convention as expect_status: empty when the contents match, otherwise a line
// showing what the file really holds.
std::string expect_text(const fs::path& path, const std::string& wanted, const std::string& what) {
    const std::string got = read_text(path);
    return got == wanted ? std::string{} : what + ": holds \"" + got + "\"\n";
}

// Base for cases where the saving is done as the unprivileged user through run_as, while the setup
// and the final checks run with the rights of the test itself. The case is skipped when no such
// user can be had.
class FileSavePermissionTest : public FileSaveTest {
  protected:
    void SetUp() override {
        FileSaveTest::SetUp();
        user = unprivileged_user();
        if (!user.possible) {
            GTEST_SKIP() << user.why_not;
        }
        // The user's own folder; everything in it is the user's unless a case says otherwise.
        home = dir / "home";
        fs::create_directory(home);
        // The parent is given to the user along with home, because reaching a file needs search
        // permission on each folder above it. Mode 0755 grants that to everyone.
        give(dir, 0755);
        give(home, 0755);
        // The user must reach the folder: a temporary folder under a private one is not.
        const std::string reach = run_as(user, [this] {
            return ::access(home.c_str(), W_OK | X_OK) == 0 ? std::string{}
                                                            : std::string(std::strerror(errno));
        });
        // Both outcomes skip the case, but they are told apart for the message: this prefix means
        // the user could not be taken on, and its text already explains itself, while other text
        // is the errno message from access and needs the folder's name added.
        if (reach.rfind("cannot drop root rights", 0) == 0) {
            GTEST_SKIP() << reach;
        }
        if (!reach.empty()) {
            GTEST_SKIP() << "the unprivileged user cannot reach " << home << ": " << reach;
        }
    }

    // The file or folder belongs to the unprivileged user, with `mode`.
    void give(const fs::path& path, mode_t mode) const {
        // The owner is set before the mode because a change of owner can clear the set-user-ID and
        // set-group-ID bits. In the other order a mode such as 04755 could end up as 0755. lchown
        // also keeps a link's target out of it.
        ASSERT_EQ(::lchown(path.c_str(), user.uid, user.gid), 0) << path;
        ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
    }

    Unprivileged user;
    fs::path home;
};

// The folder is the user's and writable, so a rename over the file would be allowed whatever the
// file's own mode says. The save therefore has to respect the missing write bit itself, and the
// entries at the end show that no temporary file stays behind.
TEST_F(FileSavePermissionTest, ReadOnlyFileIsLeftAlone) {
    const fs::path file = home / "read-only.bin";
    write_text(file, kEarlier);
    give(file, 0444);
    EXPECT_EQ(run_as(user,
                     [&] {
                         std::string failures =
                             expect_status(save_text(file, kNew), kFileNotOpened, "save");
                         failures += expect_text(file, kEarlier, "the file");
                         if (save_check(file.c_str()) != EACCES) {
                             failures += "check: not EACCES\n";
                         }
                         return failures;
                     }),
              "");
    EXPECT_EQ(stat_of(file).st_mode & 07777, 0444u);
    EXPECT_EQ(entries(home), std::set<std::string>{"read-only.bin"});
}

// The two files differ in the rights they give to others: 0644 lets the user read, 0666 lets them
// write too. Owning the folder, the user could rename over either one, which would turn root's
// file into the user's; the owner and inode checks catch that.
TEST_F(FileSavePermissionTest, SomeoneElsesFileInTheUsersFolder) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a file of another user needs root to set up";
    }
    // Readable only: left alone. Writable by all: written in place, still root's.
    const fs::path kept = home / "kept.bin";
    const fs::path shared = home / "shared.bin";
    write_text(kept, kEarlier);
    write_text(shared, kEarlier);
    ASSERT_EQ(::chmod(kept.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0666), 0);
    // Taken before the save, as the reference for the check that the file was written in place.
    const ino_t shared_inode = stat_of(shared).st_ino;
    EXPECT_EQ(run_as(user,
                     [&] {
                         std::string failures =
                             expect_status(save_text(kept, kNew), kFileNotOpened, "kept");
                         failures += expect_text(kept, kEarlier, "kept");
                         failures += expect_status(save_text(shared, kNew), kFileDone, "shared");
                         failures += expect_text(shared, kNew, "shared");
                         return failures;
                     }),
              "");
    EXPECT_EQ(stat_of(kept).st_uid, 0u);
    EXPECT_EQ(stat_of(shared).st_uid, 0u);
    EXPECT_EQ(stat_of(shared).st_ino, shared_inode);
    EXPECT_EQ(stat_of(shared).st_mode & 07777, 0666u);
    EXPECT_EQ(entries(home), (std::set<std::string>{"kept.bin", "shared.bin"}));
}

TEST_F(FileSavePermissionTest, FolderTheUserMayNotWrite) {
    // A writable file there is written in place; a new name is refused.
    const fs::path file = home / "writable.bin";
    write_text(file, kEarlier);
    give(file, 0640);
    // Done last, after the file exists: with 0555 the folder takes no new names from its owner, so
    // no temporary file can be made beside writable.bin, and writing in place is the way left.
    give(home, 0555);
    const ino_t inode = stat_of(file).st_ino;
    const fs::path new_file = home / "new.bin";
    EXPECT_EQ(run_as(user,
                     [&] {
                         std::string failures =
                             expect_status(save_text(file, kNew), kFileDone, "writable");
                         failures += expect_text(file, kNew, "writable");
                         failures +=
                             expect_status(save_text(new_file, kNew), kFileNotOpened, "new");
                         // save_check has to agree with what the save does: 0 for the file that
                         // can be written in place, EACCES for the name that would need a new
                         // entry in the folder. The entries checked later show that neither call
                         // left new.bin behind.
                         if (save_check(file.c_str()) != 0) {
                             failures += "check: the file\n";
                         }
                         if (save_check(new_file.c_str()) != EACCES) {
                             failures += "check: the new file\n";
                         }
                         return failures;
                     }),
              "");
    EXPECT_EQ(stat_of(file).st_ino, inode);
    EXPECT_EQ(stat_of(file).st_mode & 07777, 0640u);
    EXPECT_EQ(entries(home), std::set<std::string>{"writable.bin"});
}

// A replacement file made by root starts out as root's, so its owner and group have to be passed
// on from the earlier file. The group matters for 0640 in particular, since its read bit would
// otherwise serve a different group.
TEST_F(FileSaveTest, ReplacedFileKeepsItsOwner) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing a file to another user needs root";
    }
    const Unprivileged user = unprivileged_user();
    if (!user.possible) {
        GTEST_SKIP() << user.why_not;
    }
    const fs::path file = dir / "users.bin";
    write_text(file, kEarlier);
    ASSERT_EQ(::chown(file.c_str(), user.uid, user.gid), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ASSERT_EQ(save_text(file, kNew), kFileDone);
    EXPECT_EQ(read_text(file), kNew);
    const struct stat info = stat_of(file);
    EXPECT_EQ(info.st_uid, user.uid) << "a save by root must not hand the file to root";
    EXPECT_EQ(info.st_gid, user.gid);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(FileSaveTest, ReplacedFileKeepsItsModeBits) {
    const fs::path file = dir / "mode.bin";
    // 0604 gives others more than the group, so a mode put together from the usual umask would
    // show up as wrong. 0444 has no owner write bit (0444 & 0200 is 0), so it is tried as root
    // alone.
    for (const mode_t mode : {0600, 0640, 0604, 0755, 0444}) {
        if (::geteuid() != 0 && (mode & 0200) == 0) {
            continue;  // a read-only file is the permission test's
        }
        write_text(file, kEarlier);
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        ASSERT_EQ(save_text(file, kNew), kFileDone) << std::oct << mode;
        EXPECT_EQ(read_text(file), kNew);
        EXPECT_EQ(stat_of(file).st_mode & 07777, mode) << std::oct << mode;
        // Each round starts without the file, so write_text creates it anew and does not have to
        // open one left with the mode of the round before.
        fs::remove(file);
    }
    EXPECT_TRUE(entries(dir).empty());
}

TEST_F(FileSaveTest, SymbolicLinksAreFollowedAndStayLinks) {
    const fs::path real_folder = dir / "real";
    fs::create_directory(real_folder);
    const fs::path real = real_folder / "file.bin";
    write_text(real, kEarlier);
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    // A link to a link in another folder: the temporary file goes beside the real file.
    fs::create_symlink("real/file.bin", dir / "first");
    // The chain runs second, first, real/file.bin. Each relative target is resolved from the
    // folder that holds the link, not from the working directory. A rename over the name passed in
    // would turn "second" into a regular file and leave the real file with its earlier bytes.
    fs::create_symlink("first", dir / "second");
    ASSERT_EQ(save_text(dir / "second", kNew), kFileDone);
    EXPECT_TRUE(fs::is_symlink(dir / "second"));
    EXPECT_TRUE(fs::is_symlink(dir / "first"));
    EXPECT_EQ(read_text(real), kNew);
    EXPECT_EQ(stat_of(real).st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir), (std::set<std::string>{"first", "real", "second"}));
    EXPECT_EQ(entries(real_folder), std::set<std::string>{"file.bin"});
}

// Each name here leads to no regular file: a missing target, a loop, a folder through a link, and
// a folder directly. A dangling link is refused and its target is not created, which the list of
// entries at the end confirms.
TEST_F(FileSaveTest, LinksThatNameNoFileChangeNothing) {
    fs::create_directory(dir / "folder");
    fs::create_symlink("missing.bin", dir / "dangling");
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    fs::create_symlink("folder", dir / "to-folder");
    const struct {
        const char* name;
        int error;
    } cases[] = {
        {"dangling", ENOENT}, {"loop-a", ELOOP}, {"to-folder", EISDIR}, {"folder", EISDIR}};
    for (const auto& c : cases) {
        const fs::path path = dir / c.name;
        // Cleared first, so that the value checked below comes from this save and is not left over
        // from the case before. save_check must then report the same error as its return value.
        errno = 0;
        EXPECT_EQ(save_text(path, kNew), kFileNotOpened) << c.name;
        EXPECT_EQ(errno, c.error) << c.name;
        EXPECT_EQ(save_check(path.c_str()), c.error) << c.name;
    }
    EXPECT_EQ(fs::read_symlink(dir / "dangling"), "missing.bin");
    EXPECT_EQ(fs::read_symlink(dir / "to-folder"), "folder");
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_EQ(entries(dir),
              (std::set<std::string>{"dangling", "folder", "loop-a", "loop-b", "to-folder"}));
}

// A rename over the name would leave a regular file there, and the waiting reader would get
// nothing. The reader opens with O_NONBLOCK, as it would otherwise wait for a writer that this
// same thread has yet to start.
TEST_F(FileSaveTest, FifoIsWrittenInPlace) {
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader is there before the save, so opening for writing does not wait.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(save_check(fifo.c_str()), 0);
    EXPECT_EQ(save_text(fifo, kNew), kFileDone);
    // Zero-filled and larger than the 25 bytes expected, so the contents stay terminated when they
    // are turned into a string below. The bytes wait in the FIFO after the save has closed its
    // end, because the reader is still open.
    char buffer[64] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), static_cast<ssize_t>(kNew.size()));
    ::close(reader);
    EXPECT_EQ(std::string(buffer), kNew);
    EXPECT_TRUE(S_ISFIFO(stat_of(fifo).st_mode));
    EXPECT_EQ(entries(dir), std::set<std::string>{"fifo"});
}

TEST_F(FileSaveTest, DeviceIsWrittenInPlace) {
    // A full device takes nothing: the transfer fails.
    EXPECT_EQ(save_text("/dev/full", kNew), kFileTransferFailed);
    // Opening /dev/full works and the write fails with ENOSPC, hence a failed transfer above and
    // not a file that was not opened. The name must still be a character device afterwards.
    EXPECT_TRUE(S_ISCHR(stat_of("/dev/full").st_mode));
    // Root may write the folder of the device: a null device of its own keeps /dev out of
    // harm's way should the save ever replace it.
    fs::path device = "/dev/null";
    if (::geteuid() == 0) {
        device = dir / "null";
        // Device 1, 3 is the null device on Linux. Even root can be refused here, for instance in
        // a container without the right to make devices, and then the case is skipped.
        if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            GTEST_SKIP() << "cannot make a null device of its own: " << std::strerror(errno);
        }
    }
    const struct stat before = stat_of(device);
    EXPECT_EQ(save_text(device, kNew), kFileDone);
    const struct stat after = stat_of(device);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    // The inode shows that the node was not replaced, and st_rdev that it still stands for the
    // same device.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    if (::geteuid() == 0) {
        EXPECT_EQ(entries(dir), std::set<std::string>{"null"});
    }
}

// A rename would give the new bytes to one.bin alone and cut its tie with other.bin, whose
// contents would stay as they were. Writing into the shared inode keeps the link count at 2 and
// changes what both names show.
TEST_F(FileSaveTest, HardLinkedFileIsWrittenInPlace) {
    const fs::path file = dir / "one.bin";
    write_text(file, kEarlier);
    fs::create_hard_link(file, dir / "other.bin");
    const ino_t inode = stat_of(file).st_ino;
    ASSERT_EQ(save_text(file, kNew), kFileDone);
    EXPECT_EQ(read_text(dir / "other.bin"), kNew) << "the other name sees the new bytes";
    EXPECT_EQ(stat_of(file).st_ino, inode);
    EXPECT_EQ(stat_of(file).st_nlink, 2u);
    // No bytes to give: the file in place is not emptied for nothing.
    EXPECT_EQ(save_file(file.c_str(), nullptr, 5), kFileTransferFailed);
    EXPECT_EQ(read_text(file), kNew);
    EXPECT_EQ(entries(dir), (std::set<std::string>{"one.bin", "other.bin"}));
}

TEST_F(FileSaveTest, FileMountedOverAnotherIsWrittenInPlace) {
    // A file bound over a name, as a container gets one: the name cannot be renamed over.
    const fs::path source = dir / "source.bin";
    const fs::path mounted = dir / "mounted.bin";
    write_text(source, kEarlier);
    write_text(mounted, "under the mount");
    // The mount is made in a child, which has a mount namespace to itself after unshare. It goes
    // away when the child exits, so the test's own process keeps seeing the plain files and has
    // nothing to unmount.
    const pid_t child = ::fork();
    if (child == 0) {
        // Marking the whole tree private comes before the bind mount, since under shared
        // propagation the mount would also appear outside this namespace. Exit code 77 means the
        // setup was refused, apart from 0 and 1, which carry the result of the save.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(source.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            ::_exit(77);
        }
        ::_exit(save_text(mounted, kNew) == kFileDone ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no mount namespace of its own for this process";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_text(source), kNew) << "the bound file got the bytes";
    // Seen from the parent nothing is mounted, so this name shows the file beneath, which the save
    // must not have touched.
    EXPECT_EQ(read_text(mounted), "under the mount");
    EXPECT_EQ(entries(dir), (std::set<std::string>{"mounted.bin", "source.bin"}));
}

// A POSIX access ACL as its extended attribute holds it: user::rw-, user:UID:rw-, group::r--,
// mask::rw-, other::---.
std::vector<uint8_t> access_acl(uid_t named_user) {
    // The four-byte version header, little-endian like the rest. With five entries of eight bytes
    // each the value is 44 bytes long.
    std::vector<uint8_t> value = {2, 0, 0, 0};
    // Appends one entry, lowest byte first: two bytes of tag, two of permissions, four of ID. User
    // 12345 is 0x3039 and so becomes 39 30 00 00. The entries that name nobody carry 0xFFFFFFFF as
    // their ID.
    const auto entry = [&value](uint16_t tag, uint16_t permissions, uint32_t id) {
        for (int i = 0; i < 2; ++i)
            value.push_back(static_cast<uint8_t>(tag >> (8 * i)));
        for (int i = 0; i < 2; ++i)
            value.push_back(static_cast<uint8_t>(permissions >> (8 * i)));
        for (int i = 0; i < 4; ++i)
            value.push_back(static_cast<uint8_t>(id >> (8 * i)));
    };
    entry(0x01, 6, 0xFFFFFFFF);  // the owner
    entry(0x02, 6, named_user);
    entry(0x04, 4, 0xFFFFFFFF);  // the owning group
    entry(0x10, 6, 0xFFFFFFFF);  // the mask
    entry(0x20, 0, 0xFFFFFFFF);  // others
    return value;
}

// A missing or unreadable attribute gives an empty vector, so comparing it with an expected value
// fails as it should. The buffer of 256 bytes is ample for the values set here; a longer one would
// make getxattr fail and read as empty too.
std::vector<uint8_t> attribute(const fs::path& path, const char* name) {
    std::vector<uint8_t> value(256);
    const ssize_t got = ::getxattr(path.c_str(), name, value.data(), value.size());
    value.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return value;
}

TEST_F(FileSaveTest, ReplacedFileKeepsItsAclAndExtendedAttributes) {
    const fs::path file = dir / "shared.bin";
    write_text(file, kEarlier);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const std::vector<uint8_t> acl = access_acl(12345);
    const std::string note = "kept";
    if (::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
        ::setxattr(file.c_str(), "user.note", note.data(), note.size(), 0) != 0) {
        GTEST_SKIP() << "the temporary folder takes no ACL or user attribute: "
                     << std::strerror(errno);
    }
    // Setting the ACL turned 0640 into 0660, because the group bits now show the mask rw- while
    // the owning group itself has r--. A save that copied just these mode bits to a new file would
    // give that group write access, which is why the ACL is compared as well.
    const mode_t mode = stat_of(file).st_mode & 07777;  // the group bits show the mask
    ASSERT_EQ(save_text(file, kNew), kFileDone);
    EXPECT_EQ(read_text(file), kNew);
    EXPECT_EQ(attribute(file, "system.posix_acl_access"), acl)
        << "the named user keeps write access, the owning group gains none";
    EXPECT_EQ(attribute(file, "user.note"), std::vector<uint8_t>(note.begin(), note.end()));
    EXPECT_EQ(stat_of(file).st_mode & 07777, mode);
    EXPECT_EQ(entries(dir), std::set<std::string>{"shared.bin"});
}

// An attribute in the security namespace takes more rights than the user has, so a replacement
// made by the user could not carry it. The save must notice this and write into the existing
// inode, where the label stays.
TEST_F(FileSavePermissionTest, AnAttributeTheUserCannotGiveKeepsTheFileInPlace) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "an attribute only root may set needs root to set up";
    }
    const fs::path file = home / "labelled.bin";
    write_text(file, kEarlier);
    give(file, 0644);
    const std::string label = "only root sets this";
    if (::setxattr(file.c_str(), "security.biosrt", label.data(), label.size(), 0) != 0) {
        GTEST_SKIP() << "the temporary folder takes no security attribute: "
                     << std::strerror(errno);
    }
    const ino_t inode = stat_of(file).st_ino;
    EXPECT_EQ(run_as(user,
                     [&] {
                         std::string failures =
                             expect_status(save_text(file, kNew), kFileDone, "save");
                         return failures + expect_text(file, kNew, "the file");
                     }),
              "");
    EXPECT_EQ(stat_of(file).st_ino, inode) << "written in place, not replaced";
    EXPECT_EQ(attribute(file, "security.biosrt"), std::vector<uint8_t>(label.begin(), label.end()));
    EXPECT_EQ(entries(home), std::set<std::string>{"labelled.bin"});
}

// The expected mode is not spelled out but taken from a second file that gets a plain truncating
// write under the same rights. Which bits the kernel clears depends on the writer's rights and on
// the mode: 02745, for one, has the set-group-ID bit without execute permission for the group.
TEST_F(FileSavePermissionTest, SetIdBitsEndAsAPlainWriteLeavesThem) {
    // As the unprivileged user and as whoever runs the tests (root keeps the bits).
    for (const bool drop_rights : {true, false}) {
        for (const mode_t mode : {04755, 02755, 02745, 06750}) {
            const fs::path saved = home / "saved";
            const fs::path plain = home / "plain";
            for (const fs::path& path : {saved, plain}) {
                write_text(path, kEarlier);
                give(path, mode);
            }
            // Both writes sit in one function so that they run with the same rights, either
            // through run_as or called directly. Splitting them would compare the results of two
            // different users.
            const auto both = [&] {
                std::string failures = expect_status(save_text(saved, kNew), kFileDone, "save");
                const int fd = ::open(plain.c_str(), O_WRONLY | O_TRUNC);
                if (fd < 0 || ::write(fd, kNew.data(), kNew.size()) < 0 || ::close(fd) != 0) {
                    failures += "the plain write failed\n";
                }
                return failures;
            };
            EXPECT_EQ(drop_rights ? run_as(user, both) : both(), "") << std::oct << mode;
            EXPECT_EQ(stat_of(saved).st_mode & 07777, stat_of(plain).st_mode & 07777)
                << std::oct << mode << (drop_rights ? " unprivileged" : " as the test's user");
            fs::remove(saved);
            fs::remove(plain);
        }
    }
}

TEST_F(FileSaveTest, RootDoesNotWriteThroughAnotherUsersLinkInASharedFolder) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the kernel's check bites on root's saves; this is not root";
    }
    // The setting reads as "1" when the protection is on. If the file is absent, read_text returns
    // an empty string and the case is skipped too.
    if (read_text("/proc/sys/fs/protected_symlinks").rfind('1', 0) != 0) {
        GTEST_SKIP() << "the kernel here does not protect links in shared folders";
    }
    const Unprivileged user = unprivileged_user();
    if (!user.possible) {
        GTEST_SKIP() << user.why_not;
    }
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    // The sticky bit together with write access for everyone is what makes the kernel apply its
    // link rule: a link is followed only if it belongs to the process following it or to the owner
    // of the folder. Here the folder and the process are root's and the link is not, so opening
    // through it fails with EACCES.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const fs::path secret = dir / "secret";
    write_text(secret, kEarlier);
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    const fs::path planted = shared / "a.png";
    fs::create_symlink(secret, planted);
    // lchown changes the owner of the link itself; chown would follow it and hand over the secret
    // file.
    ASSERT_EQ(::lchown(planted.c_str(), user.uid, user.gid), 0);
    errno = 0;
    // The refusal has to survive the save's own handling of links. Working out the target's name
    // and opening that directly would sidestep the kernel's check, and root could then write the
    // file.
    EXPECT_EQ(save_text(planted, kNew), kFileNotOpened);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(read_text(secret), kEarlier);
    EXPECT_TRUE(fs::is_symlink(planted));
}

TEST_F(FileSaveTest, StreamNamesAreWrittenWhereTheyStand) {
    const fs::path log = dir / "log.txt";
    write_text(log, "earlier line\n");
    // Opened with O_APPEND, so bytes written through this descriptor land after the earlier line.
    // Opening the file again by name, or replacing it, would not keep that position.
    const int appending = ::open(log.c_str(), O_WRONLY | O_APPEND);
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const int reading = ::open(log.c_str(), O_RDONLY);
    ASSERT_GE(appending, 0);
    ASSERT_GE(reading, 0);
    // Both spellings name the same descriptors, and the second round uses them again, so a save
    // must leave the descriptor open when it is done. The log gains one line per round and the
    // pipe one copy of kNew, 50 bytes in the end.
    for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        const std::string to_log = prefix + std::to_string(appending);
        EXPECT_EQ(save_check(to_log.c_str()), 0) << to_log;
        EXPECT_EQ(save_text(to_log, "more\n"), kFileDone) << to_log;
        const std::string to_pipe = prefix + std::to_string(pipe_ends[1]);
        EXPECT_EQ(save_check(to_pipe.c_str()), 0) << to_pipe;
        EXPECT_EQ(save_text(to_pipe, kNew), kFileDone) << to_pipe;
        // This descriptor is open for reading, although the log file itself could be opened for
        // writing. EBADF shows that the descriptor's own access mode decides.
        const std::string read_only = prefix + std::to_string(reading);
        EXPECT_EQ(save_check(read_only.c_str()), EBADF) << read_only;
        EXPECT_EQ(save_text(read_only, kNew), kFileNotOpened) << read_only;
    }
    EXPECT_EQ(read_text(log), "earlier line\nmore\nmore\n") << "appended, not replaced";
    char buffer[128] = {};
    EXPECT_EQ(::read(pipe_ends[0], buffer, sizeof buffer - 1),
              static_cast<ssize_t>(2 * kNew.size()));
    EXPECT_EQ(std::string(buffer), kNew + kNew);
    for (const int fd : {appending, reading, pipe_ends[0], pipe_ends[1]}) {
        ::close(fd);
    }
    EXPECT_EQ(save_stream_number("/dev/stdout"), 1);
    EXPECT_EQ(save_stream_number("/dev/stderr"), 2);
    // What follows the prefix has to be a number: "x1" and an empty rest both give -1, meaning
    // that the name is not a stream.
    EXPECT_EQ(save_stream_number("/dev/fd/x1"), -1);
    EXPECT_EQ(save_stream_number("/dev/fd/"), -1);
    EXPECT_EQ(entries(dir), std::set<std::string>{"log.txt"});
}

TEST_F(FileSaveTest, ASaveClearsTheStaleTemporaryFilesOfItsName) {
    // Once this child has exited and been waited for, its process ID belongs to no running
    // process, which is what marks a temporary file as abandoned. Without the wait it would remain
    // as a zombie that still holds the ID.
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    // Builds the name pattern the save looks for, such as ".out.png.tmp4321-0" for process 4321.
    const auto temporary = [](const std::string& name, long pid) {
        return "." + name + ".tmp" + std::to_string(pid) + "-0";
    };
    const auto age = [this](const std::string& name, time_t seconds) {
        const timeval times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimes((dir / name).c_str(), times), 0) << name;
    };
    const std::string stale = temporary("out.png", gone);
    // The same name with its last character changed from 0 to 1, so both files point to the same
    // dead process and differ in age alone.
    const std::string fresh = temporary("out.png", gone).replace(stale.size() - 1, 1, "1");
    const std::string alive = temporary("out.png", ::getppid());
    const std::string other_name = temporary("other.png", gone);
    // Each of the other three differs from the stale one in one respect: fresh was modified just
    // now, alive carries the ID of the running parent process, and other_name belongs to a
    // different file. Everything but fresh is dated 120 seconds back.
    for (const std::string& name : {stale, fresh, alive, other_name}) {
        write_text(dir / name, kEarlier);
        age(name, name == fresh ? 0 : 120);
    }
    ASSERT_EQ(save_text(dir / "out.png", kNew), kFileDone);
    EXPECT_EQ(entries(dir), (std::set<std::string>{"out.png", fresh, alive, other_name}))
        << "only the old one of a process that is gone, of this name, goes";
}

TEST_F(FileSaveTest, PathsNearTheLimitAreSaved) {
    // A 4,090-byte absolute path: the temporary file's name beside it would pass PATH_MAX.
    fs::path deep = dir;
    // Each level adds 201 bytes with its slash, so the loop ends between 3830 and 4030 bytes.
    // Starting from a folder of 20 bytes, 19 levels make 3839.
    while (deep.string().size() < 4090 - 260) {
        deep /= std::string(200, 'd');
        ASSERT_TRUE(fs::create_directory(deep)) << deep.string().size();
    }
    // What is left for the file name after one slash. At 3839 bytes that is 250, for a path of
    // exactly 4090. The next line caps it at 255, the longest name allowed, so a path that starts
    // from 3830 bytes ends at 4086.
    const std::size_t room = 4090 - deep.string().size() - 1;
    const fs::path file = deep / std::string(std::min<std::size_t>(room, 255), 'f');
    ASSERT_LE(file.string().size(), 4090u);
    EXPECT_EQ(save_check(file.c_str()), 0);
    ASSERT_EQ(save_text(file, kEarlier), kFileDone) << std::strerror(errno);
    // The first save creates the file and this one replaces it, so both ways have to cope with the
    // long path.
    ASSERT_EQ(save_text(file, kNew), kFileDone) << std::strerror(errno);
    EXPECT_EQ(read_text(file), kNew);
    EXPECT_EQ(entries(deep), std::set<std::string>{file.filename().string()});
}

// The names the save creates in `folder`, seen through inotify.
class CreatedNames {
  public:
    // The descriptor is non-blocking so that take() can drain it and stop. Watching for IN_CREATE
    // alone leaves out the final rename, which is reported as a move, so a save through a
    // temporary file shows up as one name.
    explicit CreatedNames(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK)) {
        watching_ = fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE) >= 0;
    }
    ~CreatedNames() { ::close(fd_); }
    bool watching() const { return watching_; }

    // Empties the queue, so each call returns just the names created since the last one. The loop
    // ends when read finds nothing more and returns -1.
    std::vector<std::string> take() {
        std::vector<std::string> names;
        // Aligned for inotify_event because the records are read in place through a cast pointer.
        alignas(inotify_event) char buffer[8192];
        ssize_t got = 0;
        while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                names.emplace_back(event->len > 0 ? event->name : "");
                // Records vary in length: len counts the name with its zero padding, so it has to
                // be added to the fixed part to reach the next one. The name is built from a C
                // string above, which drops the padding.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

  private:
    int fd_;
    bool watching_ = false;
};

TEST_F(FileSaveTest, TemporaryNameStartsWithADotAndTheNameAndFitsTheLimit) {
    CreatedNames created(dir);
    if (!created.watching()) {
        GTEST_SKIP() << "no inotify to see the temporary file: " << std::strerror(errno);
    }
    // The lengths surround the points where the name has to be shortened: up to 200 bytes it
    // appears whole, beyond that just its first 200. For 255, the dot and those 200 bytes leave 54
    // for ".tmp" and what follows it.
    for (const std::size_t length : {1u, 8u, 200u, 245u, 250u, 254u, 255u}) {
        const std::string name(length, 'n');
        const fs::path file = dir / name;
        // Once new, once replacing the file.
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(save_text(file, kNew), kFileDone) << length;
            EXPECT_EQ(read_text(file), kNew);
            const std::vector<std::string> names = created.take();
            // Exactly one name must have been created. A second one would mean that the save also
            // made the final name directly instead of renaming onto it.
            ASSERT_EQ(names.size(), 1u) << length << " round " << round;
            const std::string& temporary = names[0];
            EXPECT_LE(temporary.size(), 255u);
            const std::size_t shown = std::min<std::size_t>(length, 200);
            EXPECT_EQ(temporary.substr(0, 1 + shown), "." + name.substr(0, shown)) << temporary;
            EXPECT_NE(temporary.find(".tmp"), std::string::npos) << temporary;
        }
        EXPECT_EQ(entries(dir), std::set<std::string>{name});
        fs::remove(file);
    }
    // One byte past the limit for a name: the shortened temporary name would still fit, but the
    // target itself cannot exist, so the save is refused and must leave nothing in the folder.
    const fs::path too_long = dir / std::string(256, 'n');
    EXPECT_EQ(save_text(too_long, kNew), kFileNotOpened);
    EXPECT_EQ(save_check(too_long.c_str()), ENAMETOOLONG);
    EXPECT_TRUE(entries(dir).empty());
}

// The whole-file writers, each with the bytes it writes.
struct Writer {
    const char* name;
    std::function<bool(const char* path)> write;
};

std::vector<Writer> writers() {
    // Static, so that the objects outlive this call: the lambdas returned below use them without
    // capturing them and run after the function has ended.
    static const auto screen = std::make_unique<HostScreen>();
    static const auto colours = std::make_unique<HostColourTable>();
    static const auto state = std::make_unique<DisplayState>();
    static const auto frame = std::make_unique<FrameBuffer>();
    static const std::vector<uint8_t> block(3000, 0x5A);
    return {
        {"memory block",
         [](const char* path) { return save_memory(path, block.data(), 3000) == kFileDone; }},
        {"screenshot",
         [](const char* path) { return write_screenshot(path, *state, *frame) == kFileDone; }},
        {"raw screen dump",
         [](const char* path) { return write_screen_raw(path, *screen, *colours); }},
        {"PNG screen dump",
         [](const char* path) { return write_screen_png(path, *screen, *colours); }},
    };
}

// Whether the write went through on a disk that fills up part-way; nullopt if it never ran.
std::optional<bool> write_on_a_full_disk(const Writer& writer, const fs::path& path) {
    return testing::on_a_full_disk([&] { return writer.write(path.c_str()); });
}

TEST_F(FileSaveTest, FullDiskLeavesTheEarlierFileOrNone) {
    for (const Writer& writer : writers()) {
        const fs::path earlier = dir / "earlier";
        write_text(earlier, kEarlier);
        // Comparing with false also fails for nullopt, so a writer that did not run on the full
        // disk cannot pass as one that failed properly.
        EXPECT_EQ(write_on_a_full_disk(writer, earlier), false) << writer.name;
        EXPECT_EQ(read_text(earlier), kEarlier) << writer.name;
        EXPECT_EQ(write_on_a_full_disk(writer, dir / "new"), false) << writer.name;
        // Shows two things at once: the failed write to "new" left no partial file under that
        // name, and neither attempt left its temporary file.
        EXPECT_EQ(entries(dir), std::set<std::string>{"earlier"}) << writer.name;
        // With room the same write goes through.
        EXPECT_TRUE(writer.write(earlier.c_str())) << writer.name;
        EXPECT_NE(read_text(earlier), kEarlier) << writer.name;
        fs::remove(earlier);
    }
}

}  // namespace
}  // namespace biosrt
