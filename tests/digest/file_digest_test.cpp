/*
 * Checks FileDigest() on an in-memory file system: known contents must give their known MD5, and a
 * file that cannot be read must give the digest of empty input. The tests go through
 * fileDigestHex(), which returns the digest as hex text. The last test replaces the mapping with a
 * view of a made-up size, to reach sizes no test file could have.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "digest/md5.h"
#include "platform/memory/memory_platform.h"

namespace korvelle::digest {
namespace {

using platform::memory::FileLock;
using platform::memory::FileOp;
using platform::memory::MemoryPlatform;

// The MD5 of zero bytes. An empty file and an unreadable one therefore look the same to a caller.
constexpr char kEmptyInput[] = "d41d8cd98f00b204e9800998ecf8427e";
const std::wstring kGameExe = L"C:\\StarCraft\\StarCraft.exe";

std::string fileDigestHex(platform::FileSystem& files, const std::wstring& path) {
    TDigest digest;
    // Filled with a marker first, so a digest that FileDigest() left untouched would show up as
    // "eeee..." and match no expected value.
    digest.fill(0xee);
    FileDigest(files, path, digest);
    return DigestHex(digest);
}

TEST(FileDigest, HashesTheWholeFileFromOneMappingAndReleasesIt) {
    MemoryPlatform os;
    os.addFile(kGameExe, "abc");
    EXPECT_EQ(fileDigestHex(os, kGameExe), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(os.liveMappingCount(), 0u);
    // One recorded call means the file was mapped once and not opened or queried in any other way.
    ASSERT_EQ(os.calls().size(), 1u);
    EXPECT_EQ(os.calls()[0].op, FileOp::MapReadOnly);

    // 1000 bytes are 15 full MD5 blocks of 64 bytes and 40 more, so this covers input longer than
    // one block.
    os.addFile(kGameExe, std::vector<std::uint8_t>(1000, 'a'));
    EXPECT_EQ(fileDigestHex(os, kGameExe), "cabe45dcc9ae5b66ba86600cca6b8ba8");
}

TEST(FileDigest, FileThatCannotBeReadGivesTheEmptyInputDigest) {
    MemoryPlatform os;
    os.addFile(L"C:\\StarCraft\\empty.exe", "");
    os.addFile(L"C:\\StarCraft\\locked.exe", "abc");
    os.setLock(L"C:\\StarCraft\\locked.exe", FileLock::ExclusiveOpen);
    os.addFile(L"C:\\StarCraft\\huge.exe", "abc");
    os.markHuge(L"C:\\StarCraft\\huge.exe");
    os.addDirectory(L"C:\\StarCraft\\folder.exe");

    for (const std::wstring path :
         {L"C:\\StarCraft\\missing.exe", L"C:\\Nowhere\\StarCraft.exe", L"C:\\StarCraft\\empty.exe",
          L"C:\\StarCraft\\locked.exe", L"C:\\StarCraft\\huge.exe", L"C:\\StarCraft\\folder.exe"}) {
        // Copying wchar_t to char this way works only because these paths are ASCII.
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        EXPECT_EQ(fileDigestHex(os, path), kEmptyInput);
    }
}

// The game running from its executable does not stop it being read.
TEST(FileDigest, RunningExecutableIsStillHashed) {
    MemoryPlatform os;
    os.addFile(kGameExe, "abc");
    os.setLock(kGameExe, FileLock::RunningImage);
    EXPECT_EQ(fileDigestHex(os, kGameExe), "900150983cd24fb0d6963f7d28e17f72");
}

// Does not own its bytes: whatever the span points to must outlive the view.
class ReportedView : public platform::MappedFile {
public:
    explicit ReportedView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::span<const std::uint8_t> bytes() const override { return bytes_; }

private:
    std::span<const std::uint8_t> bytes_;
};

// Maps every file as the given view, whatever the file holds.
class FilesWithView : public platform::memory::MemoryFileSystem {
public:
    explicit FilesWithView(std::span<const std::uint8_t> view) : view_(view) {}
    platform::Result<std::unique_ptr<platform::MappedFile>> mapReadOnly(
        const std::wstring&) override {
        return std::unique_ptr<platform::MappedFile>(std::make_unique<ReportedView>(view_));
    }

private:
    std::span<const std::uint8_t> view_;
};

// A view of 4 GiB or more must not be hashed by the low 32 bits of its size
// (here those would be the three bytes "abc", all the view really holds).
TEST(FileDigest, ViewOf4GiBOrMoreGivesTheEmptyInputDigest) {
    // Outside a template both branches are still compiled, so the cast below has to be valid on a
    // 32-bit build too.
    if constexpr (sizeof(std::size_t) > 4) {
        // The size 2^32 + 3 cut to 32 bits is 3, which would give the digest of "abc". The array
        // really has three bytes, so the size must be refused before anything is read.
        static const std::uint8_t abc[] = {'a', 'b', 'c'};
        FilesWithView files(std::span<const std::uint8_t>(
            abc, static_cast<std::size_t>((std::uint64_t{1} << 32) + 3)));
        EXPECT_EQ(fileDigestHex(files, kGameExe), kEmptyInput);
    } else {
        GTEST_SKIP() << "a view this large cannot be described on a 32-bit build";
    }
}

}  // namespace
}  // namespace korvelle::digest
