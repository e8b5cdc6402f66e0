// Memory block files: saves and loads of every length relation, the failures of each, and a
// save that fails part-way while an earlier file of the name must survive.
#include "extras/memory_files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "full_disk.hpp"
#include "temp_dir.hpp"

namespace biosrt {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// Byte i is first + 7 * i modulo 256, so pattern(300, 1) runs 1, 8, 15 and so on, and comes round
// to the same values only after 256 bytes. Neighbouring bytes always differ, which makes a shifted
// or cut-off copy show up in a comparison. A length of 0 gives an empty vector.
Bytes pattern(std::size_t length, uint8_t first) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<uint8_t>(first + i * 7);
    }
    return bytes;
}

void write_file(const fs::path& path, const Bytes& bytes) {
    // An ofstream opened for output alone truncates, so whatever the file held before is gone.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The bytes pass from char to uint8_t one by one, so a byte above 127 compares equal to the same
// value in a Bytes pattern.
Bytes read_file(const fs::path& path) {
    const std::string bytes = testing::read_file(path.string());
    return {bytes.begin(), bytes.end()};
}

class MemoryFilesTest : public ::testing::Test {
  protected:
    // The check stands here because ASSERT_ macros cannot be used in a constructor, and a fatal
    // failure in SetUp keeps the test body from running. With an empty dir, path would be plain
    // "block.bin" in the working folder.
    void SetUp() override { ASSERT_FALSE(dir.empty()); }

    // What the folder holds: a save must leave no temporary file behind.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    // Members are initialised in the order they are declared: dir needs temp, and path needs dir.
    // Reordering them would read a member before it exists.
    testing::TempDir temp;
    fs::path dir = temp.path();
    fs::path path = dir / "block.bin";
};

TEST_F(MemoryFilesTest, SavedBlockLoadsBack) {
    const Bytes block = pattern(300, 1);
    ASSERT_EQ(save_memory(path.c_str(), block.data(), 300), kFileDone);
    EXPECT_EQ(read_file(path), block);
    EXPECT_EQ(entries(), std::set<std::string>{"block.bin"});
    Bytes loaded(300, 0);
    EXPECT_EQ(load_memory(path.c_str(), loaded.data(), 300), kFileDone);
    EXPECT_EQ(loaded, block);
}

TEST_F(MemoryFilesTest, SaveReplacesAnEarlierFileOfAnyLength) {
    // The 10-byte block meets a longer, a shorter and an empty file. After 1000 bytes, a save that
    // only overwrote the start would leave 990 old ones. The first byte of the block is the old
    // length modulo 256 (232, 3, 0), so no round can pass on the block of the round before.
    for (std::size_t earlier : {1000u, 3u, 0u}) {
        write_file(path, Bytes(earlier, 'x'));
        const Bytes block = pattern(10, static_cast<uint8_t>(earlier));
        EXPECT_EQ(save_memory(path.c_str(), block.data(), 10), kFileDone);
        EXPECT_EQ(read_file(path), block) << earlier;
    }
    EXPECT_EQ(entries(), std::set<std::string>{"block.bin"});
}

TEST_F(MemoryFilesTest, ZeroByteSaveCreatesOrEmptiesTheFile) {
    // With a length of 0 a null block is accepted, unlike the null block with a length of 5 in
    // NullBlockIsAFailedTransfer.
    EXPECT_EQ(save_memory(path.c_str(), nullptr, 0), kFileDone);
    EXPECT_EQ(fs::file_size(path), 0u);
    write_file(path, Bytes(50, 'x'));
    const uint8_t byte = 1;
    EXPECT_EQ(save_memory(path.c_str(), &byte, 0), kFileDone);
    EXPECT_EQ(fs::file_size(path), 0u);
}

// One load: filled is the smaller of file_bytes and length, and status is a failed transfer
// exactly when the file is the shorter. A 60-byte file loaded as 100 bytes fills 60 and still
// reports the failure.
struct LoadCase {
    std::size_t file_bytes;
    uint16_t length;
    uint16_t status;
    std::size_t filled;
};

TEST_F(MemoryFilesTest, LoadFillsAsFarAsTheFileGoes) {
    const LoadCase cases[] = {
        {60, 100, kFileTransferFailed, 60}, {300, 100, kFileDone, 100}, {100, 100, kFileDone, 100},
        {0, 100, kFileTransferFailed, 0},   {50, 0, kFileDone, 0},
    };
    for (const LoadCase& c : cases) {
        const Bytes contents = pattern(c.file_bytes, 3);
        write_file(path, contents);
        // The block is longer than every length asked for, so a load that writes beyond its length
        // disturbs the 0xAA bytes behind it.
        Bytes block(400, 0xAA);
        EXPECT_EQ(load_memory(path.c_str(), block.data(), c.length), c.status) << c.file_bytes;
        Bytes expected(400, 0xAA);
        std::copy_n(contents.begin(), c.filled, expected.begin());
        EXPECT_EQ(block, expected) << c.file_bytes << " bytes, loading " << c.length;
    }
}

TEST_F(MemoryFilesTest, NamesThatCannotBeOpenedMoveNothing) {
    const Bytes block = pattern(20, 9);
    const fs::path in_missing_folder = dir / "missing" / "block.bin";
    EXPECT_EQ(save_memory(in_missing_folder.c_str(), block.data(), 20), kFileNotOpened);
    EXPECT_TRUE(entries().empty());

    Bytes loaded(20, 0xAA);
    EXPECT_EQ(load_memory(path.c_str(), loaded.data(), 20), kFileNotOpened);
    // On Linux a read-only open of a folder succeeds and only reading it fails, yet the status
    // wanted here is that of a name that cannot be opened.
    EXPECT_EQ(load_memory(dir.c_str(), loaded.data(), 20), kFileNotOpened);
    EXPECT_EQ(loaded, Bytes(20, 0xAA));

    EXPECT_EQ(save_memory(nullptr, block.data(), 20), kFileNotOpened);
    EXPECT_EQ(load_memory(nullptr, loaded.data(), 20), kFileNotOpened);
}

TEST_F(MemoryFilesTest, SaveOntoAFolderNameLeavesTheFolder) {
    fs::create_directory(path);
    const Bytes block = pattern(20, 9);
    EXPECT_EQ(save_memory(path.c_str(), block.data(), 20), kFileNotOpened);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(entries(), std::set<std::string>{"block.bin"});
}

TEST_F(MemoryFilesTest, NullBlockIsAFailedTransfer) {
    const Bytes earlier = pattern(30, 5);
    write_file(path, earlier);
    EXPECT_EQ(save_memory(path.c_str(), nullptr, 5), kFileTransferFailed);
    EXPECT_EQ(read_file(path), earlier);
    EXPECT_EQ(entries(), std::set<std::string>{"block.bin"});
    // The file holds 30 bytes, enough for the 5 asked for, so only the null block can be the cause
    // of the failure.
    EXPECT_EQ(load_memory(path.c_str(), nullptr, 5), kFileTransferFailed);
}

// The status of a save on a disk that fills up part-way, past the 10th byte of a file.
std::optional<uint16_t> save_on_a_full_disk(const fs::path& path, const Bytes& block) {
    // The optional compares equal to a status only when it holds that status, so an empty one
    // fails the caller's EXPECT_EQ.
    return testing::on_a_full_disk([&] {
        return save_memory(path.c_str(), block.data(), static_cast<uint16_t>(block.size()));
    });
}

TEST_F(MemoryFilesTest, SaveThatFailsPartWayKeepsTheEarlierFile) {
    const Bytes earlier = pattern(40, 11);
    // Written outside on_a_full_disk, since these 40 bytes would not fit under its limit either.
    write_file(path, earlier);
    EXPECT_EQ(save_on_a_full_disk(path, pattern(100, 1)), kFileTransferFailed);
    EXPECT_EQ(read_file(path), earlier);
    EXPECT_EQ(entries(), std::set<std::string>{"block.bin"});
    // Within the limit the same save goes through.
    EXPECT_EQ(save_on_a_full_disk(path, pattern(10, 1)), kFileDone);
    EXPECT_EQ(read_file(path), pattern(10, 1));
}

// Sets the umask for a scope. The mask belongs to the whole process, so the destructor puts the
// old one back even when an ASSERT_ leaves the test early.
class UmaskGuard {
  public:
    explicit UmaskGuard(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(previous_); }

  private:
    mode_t previous_;
};

mode_t permissions(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    // Drops the file type bits of st_mode and keeps the permission, set-id and sticky bits.
    return info.st_mode & 07777;
}

TEST_F(MemoryFilesTest, NewFileGetsThePermissionsOfAPlainCreate) {
    const Bytes block = pattern(8, 0);
    {
        const UmaskGuard mask(022);
        ASSERT_EQ(save_memory(path.c_str(), block.data(), 8), kFileDone);
        // A plain create asks for 0666 and the umask takes bits away: 022 leaves 0644, and 027
        // below leaves 0640. A temporary file from mkstemp starts at 0600, which would show here
        // if it were kept.
        EXPECT_EQ(permissions(path), 0644u);
    }
    // Without the removal the second save would replace a file and keep its 0644 instead of
    // creating a new one.
    fs::remove(path);
    {
        const UmaskGuard mask(027);
        ASSERT_EQ(save_memory(path.c_str(), block.data(), 8), kFileDone);
        EXPECT_EQ(permissions(path), 0640u);
    }
    // A replaced file keeps its own permissions, as when it is emptied and rewritten.
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
    ASSERT_EQ(save_memory(path.c_str(), block.data(), 8), kFileDone);
    EXPECT_EQ(permissions(path), 0604u);
}

TEST_F(MemoryFilesTest, SaveThroughASymbolicLinkReplacesTheFileItNames) {
    const fs::path real = dir / "real.bin";
    write_file(real, Bytes(40, 'x'));
    // The target is relative, so it is resolved from the folder of the link, not from the working
    // folder. Renaming a new file onto path itself would replace the link and leave real.bin with
    // its old 40 bytes.
    fs::create_symlink("real.bin", path);
    const Bytes block = pattern(12, 2);
    ASSERT_EQ(save_memory(path.c_str(), block.data(), 12), kFileDone);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(read_file(real), block);
    EXPECT_EQ(entries(), (std::set<std::string>{"block.bin", "real.bin"}));
}

}  // namespace
}  // namespace biosrt
