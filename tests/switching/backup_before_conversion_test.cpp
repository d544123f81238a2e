// Before a conversion the first-time backup is tried again; when it still
// cannot be taken, the user is asked unless the tool can put the installed
// files back from its own payloads.
#include "switching/backup_before_conversion.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/memory/memory_file_system.h"
#include "platform/memory/memory_payload_store.h"
#include "tests/support/game_folder.h"
#include "tests/support/wording.h"
#include "texts/say.h"

namespace korvelle::switching::testing {
namespace {

namespace error = platform::error;
using platform::memory::FileOp;

// Both tests judge whether a backup exists by this one path, the copy of the executable inside 备份.
const std::wstring kBackupExe = kGameDir + L"备份\\StarCraft.exe";

// Each case prepares its own folder, runs one check, then compares the status, the wording where
// the user is asked, and whether the executable's copy is there afterwards.
TEST(BackupBeforeConversion, TakesAMissingBackupOrAsksNamingWhyItCannot) {
    struct Case {
        const char* name;
        std::function<void(MemoryFileSystem&)> setUp;
        BackupBeforeConversion status;
        std::wstring question;  // for Ask
    };
    const Case cases[] = {
        {"backup present",
         [](MemoryFileSystem& files) {
             installOriginals(files);
             files.addFile(kBackupExe, "earlier backup");
         },
         BackupBeforeConversion::Present, L""},
        {"backup missing, can be taken", installOriginals, BackupBeforeConversion::Taken, L""},
        {"disk full",
         [](MemoryFileSystem& files) {
             installOriginals(files);
             // Ten bytes hold none of the five files: the shortest, "original STORM.DLL", is 18
             // bytes. The contents match no payload either, so the tool could not put them back
             // itself.
             files.setFreeSpace(10);
         },
         BackupBeforeConversion::Ask,
         L"无法备份当前的游戏文件（磁盘空间不足）。转换后将无法还原到当前版本。仍要转换吗？"},
        {"a file named 备份",
         [](MemoryFileSystem& files) {
             installOriginals(files);
             // A file already has the name the backup folder needs, so the folder cannot be made.
             files.addFile(kGameDir + L"备份", "not a folder");
         },
         BackupBeforeConversion::Ask,
         L"无法备份当前的游戏文件（游戏目录中已有一个名为“备份”的文件）。"
         L"转换后将无法还原到当前版本。仍要转换吗？"},
        {"read-only folder",
         [](MemoryFileSystem& files) {
             installOriginals(files);
             files.failOn(FileOp::CreateDirectoryPath, L"备份", error::kAccessDenied);
         },
         BackupBeforeConversion::Ask,
         L"无法备份当前的游戏文件（没有权限写入游戏目录）。转换后将无法还原到当前版本。"
         L"仍要转换吗？"},
        // Taken once and never again, whatever went missing from it since.
        {"the executable's copy gone from a backup taken",
         [](MemoryFileSystem& files) {
             installOriginals(files);
             // A failed ASSERT here returns only from this lambda; the loop body would still go on
             // to its own checks.
             ASSERT_EQ(takeBackup(files, {kGameDir, true}).result, BackupResult::BackupTaken);
             // The list and the other four copies stay, so 备份 still counts as a backup taken.
             files.deleteFile(kBackupExe);
         },
         BackupBeforeConversion::Ask,
         L"无法备份当前的游戏文件（已有的备份缺少“备份\\StarCraft."
         L"exe”，本工具不会改写已有的备份）。"
         L"转换后将无法还原到当前版本。仍要转换吗？"},
        {"a level's own files",
         [](MemoryFileSystem& files) {
             // These are the same bytes addPayloads stores for level 4, so the tool can put them
             // back. The short disk space shows that the answer comes from that match and not from
             // a backup taken.
             installAtLevel(files, 4);
             files.setFreeSpace(10);
         },
         BackupBeforeConversion::NotNeeded, L""},
        {"a level's files but one",
         [](MemoryFileSystem& files) {
             installAtLevel(files, 4);
             // Replaces the fifth file of the level: four matching files out of five are not
             // enough to do without a backup.
             files.addFile(kGameDir + L"STORM.DLL", "patched by hand");
             files.setFreeSpace(10);
         },
         BackupBeforeConversion::Ask,
         L"无法备份当前的游戏文件（磁盘空间不足）。转换后将无法还原到当前版本。仍要转换吗？"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so that free space, faults and files set by one case cannot reach the
        // next.
        MemoryFileSystem files;
        MemoryPayloadStore payloads;
        addPayloads(payloads);
        c.setUp(files);

        const BackupCheck check = backupBeforeConversion(files, payloads, {kGameDir, true});

        EXPECT_EQ(check.status, c.status);
        if (c.status == BackupBeforeConversion::Ask) {
            EXPECT_EQ(
                test_wording::wording().render(texts::say::conversionWithoutBackupQuestion(check)),
                c.question);
        }
        // For Ask and NotNeeded the copy must be absent, which also proves that the deleted copy
        // was not written again.
        const bool backedUp = c.status == BackupBeforeConversion::Present ||
                              c.status == BackupBeforeConversion::Taken;
        EXPECT_EQ(files.hasFile(kBackupExe), backedUp);
    }
}

TEST(BackupBeforeConversion, FolderHeldByAnotherCopyIsNoCaseForAsking) {
    MemoryFileSystem files;
    MemoryPayloadStore payloads;
    addPayloads(payloads);
    installOriginals(files);
    // The lock lasts as long as this variable holds it, so it must outlive the check below.
    auto other = files.lockFolder(kGameDir);
    ASSERT_TRUE(other.ok());

    const BackupCheck check = backupBeforeConversion(files, payloads, {kGameDir, true});

    // The same folder without the lock gives Taken, as in the table above, so the lock alone
    // accounts for this status.
    EXPECT_EQ(check.status, BackupBeforeConversion::FolderBusy);
    EXPECT_FALSE(files.hasFile(kBackupExe));
}

}  // namespace
}  // namespace korvelle::switching::testing
