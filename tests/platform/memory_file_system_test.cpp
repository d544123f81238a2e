#include "platform/memory/memory_file_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvelle::platform::memory {
namespace {

const std::wstring kDir = L"C:\\Games\\SC";
const std::wstring kExe = L"C:\\Games\\SC\\StarCraft.exe";
const std::wstring kOther = L"C:\\Games\\SC\\other.bin";

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(MemoryFileSystem, NamesMatchWithoutCaseAndKeepTheCaseTheyWereCreatedWith) {
    MemoryFileSystem fs;
    fs.addDirectory(L"C:\\Games\\SC\\备份");
    ASSERT_EQ(fs.writeNewFile(L"c:\\games\\sc\\\\starcraft.exe", bytesOf("x")), 0u);

    EXPECT_TRUE(fs.fileExists(kExe));
    EXPECT_TRUE(fs.fileExists(L"C:\\GAMES\\SC\\STARCRAFT.EXE"));
    EXPECT_EQ(fs.listedPath(kExe), L"C:\\Games\\SC\\starcraft.exe");
    EXPECT_TRUE(fs.directoryExists(L"c:\\games\\sc\\备份\\"));
    EXPECT_FALSE(fs.fileExists(L"C:\\Games\\SC\\"));
    EXPECT_FALSE(fs.directoryExists(kExe));
    EXPECT_FALSE(fs.fileExists(L"C:\\Games\\SC\\starcraft.exe\\"));

    // Overwriting keeps the old name; a case-only rename changes it.
    ASSERT_EQ(fs.copyFile(kExe, L"C:\\Games\\SC\\备份\\StarCraft.exe", false, true), 0u);
    ASSERT_EQ(fs.copyFile(L"C:\\Games\\SC\\备份\\STARCRAFT.EXE", kExe, true, true), 0u);
    EXPECT_EQ(fs.listedPath(kExe), L"C:\\Games\\SC\\starcraft.exe");
    ASSERT_EQ(fs.moveFile(kExe, L"C:\\Games\\SC\\StarCraft.exe"), 0u);
    EXPECT_EQ(fs.listedPath(kExe), kExe);
}

TEST(MemoryFileSystem, WritingIntoAMissingFolderOrOverAFileFails) {
    MemoryFileSystem fs;
    fs.addFile(kExe, "old");
    EXPECT_EQ(fs.writeNewFile(L"C:\\Nowhere\\a.bin", bytesOf("a")), error::kPathNotFound);
    EXPECT_EQ(fs.writeNewFile(kExe, bytesOf("new")), error::kFileExists);
    EXPECT_EQ(fs.copyFile(kExe, kDir + L"\\none\\a", true, true), error::kPathNotFound);
    EXPECT_EQ(fs.copyFile(kDir + L"\\missing", kOther, true, true), error::kFileNotFound);
    EXPECT_EQ(fs.deleteFile(L"C:\\Nowhere\\a.bin"), error::kPathNotFound);
    EXPECT_EQ(fs.fileBytes(kExe), bytesOf("old"));
    EXPECT_EQ(fs.createDirectoryPath(kExe), error::kAlreadyExists);
    EXPECT_EQ(fs.createDirectoryPath(kExe + L"\\sub"), error::kAlreadyExists);
}

TEST(MemoryFileSystem, MoveNeverReplacesAndTheLockTravelsWithTheFile) {
    MemoryFileSystem fs;
    fs.addFile(kExe, "running");
    fs.addFile(kOther, "other");
    fs.setLock(kExe, FileLock::RunningImage);

    EXPECT_EQ(fs.moveFile(kExe, L"C:\\Games\\SC\\OTHER.BIN"), error::kAlreadyExists);
    EXPECT_EQ(fs.moveFile(kExe, kDir), error::kAlreadyExists);
    EXPECT_EQ(fs.fileBytes(kOther), bytesOf("other"));

    const std::wstring renamed = kDir + L"\\StarCraft.exe.old";
    ASSERT_EQ(fs.moveFile(kExe, renamed), 0u);
    EXPECT_FALSE(fs.fileExists(kExe));
    EXPECT_EQ(fs.deleteFile(renamed), error::kAccessDenied);
    EXPECT_EQ(fs.checkNotInUse(renamed), error::kSharingViolation);
    EXPECT_EQ(fs.checkNotInUse(kExe), 0u);  // nothing there any more
}

TEST(MemoryFileSystem, RenamingAFolderMovesItsFilesUnlessOneIsHeld) {
    MemoryFileSystem fs;
    fs.addFile(L"C:\\Games\\SC\\备份\\StarCraft.exe", "a");
    fs.addFile(L"C:\\Games\\SC\\备份\\maps\\x.scm", "b");
    fs.setLock(L"C:\\Games\\SC\\备份\\StarCraft.exe", FileLock::RunningImage);
    EXPECT_EQ(fs.moveFile(L"C:\\Games\\SC\\备份", L"C:\\Games\\Old"), error::kAccessDenied);

    fs.setLock(L"C:\\Games\\SC\\备份\\StarCraft.exe", FileLock::None);
    ASSERT_EQ(fs.moveFile(L"c:\\games\\sc\\备份", L"C:\\Games\\Old"), 0u);
    const std::vector<std::wstring> files{L"C:\\Games\\Old\\maps\\x.scm",
                                          L"C:\\Games\\Old\\StarCraft.exe"};
    EXPECT_EQ(fs.fileNames(), files);
    EXPECT_FALSE(fs.directoryExists(L"C:\\Games\\SC\\备份"));
    EXPECT_TRUE(fs.directoryExists(L"C:\\Games\\Old\\maps"));
}

TEST(MemoryFileSystem, AFailedWriteLeavesThePartWrittenSoFar) {
    MemoryFileSystem fs;
    fs.addFile(kExe, "0123456789");

    fs.failOn(FileOp::WriteNewFile, L"new.bin", error::kWriteFault, 1, FaultEffect::HalfWritten);
    EXPECT_EQ(fs.writeNewFile(kDir + L"\\new.bin", bytesOf("abcdefgh")), error::kWriteFault);
    EXPECT_EQ(fs.fileBytes(kDir + L"\\new.bin"), bytesOf("abcd"));

    fs.failOn(FileOp::CopyFile, L"copy", error::kWriteFault, 1, FaultEffect::HalfWritten);
    EXPECT_EQ(fs.copyFile(kExe, kDir + L"\\copy.exe", false, true), error::kWriteFault);
    EXPECT_EQ(fs.fileBytes(kDir + L"\\copy.exe"), bytesOf("01234"));

    // A half-write fault on a call that fails anyway reports that call's error.
    fs.failOn(FileOp::WriteNewFile, L"", error::kWriteFault, 1, FaultEffect::HalfWritten);
    EXPECT_EQ(fs.writeNewFile(kExe, bytesOf("zz")), error::kFileExists);
    EXPECT_EQ(fs.fileBytes(kExe), bytesOf("0123456789"));
}

TEST(MemoryFileSystem, AFullDiskTakesWhatFitsAndDeletingGivesSpaceBack) {
    MemoryFileSystem fs;
    fs.addFile(kExe, "0123456789");
    fs.setFreeSpace(4);

    EXPECT_EQ(fs.copyFile(kExe, kOther, false, true), error::kDiskFull);
    EXPECT_EQ(fs.fileBytes(kOther), bytesOf("0123"));
    EXPECT_EQ(fs.freeSpace(), 0u);

    ASSERT_EQ(fs.deleteFile(kOther), 0u);
    ASSERT_EQ(fs.deleteFile(kExe), 0u);
    EXPECT_EQ(fs.freeSpace(), 14u);
    EXPECT_EQ(fs.writeNewFile(kExe, bytesOf("0123456789")), 0u);
}

TEST(MemoryFileSystem, InjectedFaultsHitTheChosenCallOnly) {
    MemoryFileSystem fs;
    fs.addFile(kExe, "x");
    fs.fileExists(kExe);  // calls before failCall do not count

    fs.failCall(1, error::kAccessDenied);
    EXPECT_EQ(fs.setAttributes(kExe, attributes::kNormal), 0u);
    EXPECT_EQ(fs.deleteFile(kExe), error::kAccessDenied);
    EXPECT_TRUE(fs.fileExists(kExe));
    EXPECT_EQ(fs.deleteFile(kExe), 0u);

    fs.failOn(FileOp::FileExists, L"starcraft", 5, 2);
    fs.addFile(kExe, "x");
    fs.addFile(kOther, "y");
    EXPECT_TRUE(fs.fileExists(kOther));  // path does not match
    EXPECT_FALSE(fs.fileExists(kExe));
    EXPECT_FALSE(fs.fileExists(kExe));
    EXPECT_TRUE(fs.fileExists(kExe));  // worn off after two

    const std::vector<FileCall> expected{{FileOp::FileExists, kExe, L""},
                                         {FileOp::SetAttributes, kExe, L""},
                                         {FileOp::DeleteFile, kExe, L""}};
    EXPECT_EQ(std::vector<FileCall>(fs.calls().begin(), fs.calls().begin() + 3), expected);
}

TEST(MemoryFileSystem, MappingIsASnapshotThatHoldsTheFile) {
    MemoryFileSystem fs;
    fs.addFile(kExe, "abc");
    fs.addFile(kOther, "");

    EXPECT_EQ(fs.mapReadOnly(kOther).error(), windows_error::kFileInvalid);
    EXPECT_EQ(fs.mapReadOnly(kDir + L"\\none").error(), error::kFileNotFound);
    {
        auto view = fs.mapReadOnly(kExe);
        ASSERT_TRUE(view.ok());
        EXPECT_EQ(fs.liveMappingCount(), 1u);
        EXPECT_EQ(fs.deleteFile(kExe), error::kSharingViolation);
        EXPECT_EQ(fs.checkNotInUse(kExe), error::kSharingViolation);
        const auto bytes = (*view)->bytes();
        EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), bytesOf("abc"));
    }
    EXPECT_EQ(fs.liveMappingCount(), 0u);
    EXPECT_EQ(fs.deleteFile(kExe), 0u);

    fs.addFile(kExe, "big");
    fs.markHuge(kExe);
    EXPECT_EQ(fs.mapReadOnly(kExe).error(), error::kFileTooLarge);
}

TEST(MemoryFileSystem, SetAttributesReplacesAllAndNormalMeansNone) {
    MemoryFileSystem fs;
    fs.addFile(kExe, "x", attributes::kReadOnly | attributes::kHidden);
    ASSERT_EQ(fs.setAttributes(kExe, attributes::kSystem), 0u);
    EXPECT_EQ(fs.getAttributes(kExe).value(), attributes::kSystem);
    ASSERT_EQ(fs.setAttributes(kExe, attributes::kNormal), 0u);
    EXPECT_EQ(fs.getAttributes(kExe).value(), attributes::kNormal);
    EXPECT_EQ(fs.fileAttributes(kExe), 0u);
    EXPECT_EQ(fs.getAttributes(kDir).value(), attributes::kDirectory);
}

TEST(MemoryFileSystem, RelativePathsStartAtTheCurrentDirectory) {
    MemoryFileSystem fs;
    fs.setCurrentDirectory(kDir);
    fs.addFile(kExe, "x");
    EXPECT_TRUE(fs.fileExists(L"StarCraft.exe"));
    EXPECT_TRUE(fs.fileExists(L"..\\SC\\.\\StarCraft.exe"));
    EXPECT_EQ(fs.currentDirectory(), kDir);
}

}  // namespace
}  // namespace korvelle::platform::memory
