// A written file that reads back other than it should (a filter driver, a
// bad disk) fails the conversion, the restore and the first-time backup with
// nothing changed, and the message says so.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/memory/memory_platform.h"
#include "switching/game_session.h"
#include "tests/support/game_folder.h"
#include "tests/support/wording.h"

namespace korvelle::switching::testing {
namespace {

using platform::memory::FaultEffect;
using platform::memory::FileOp;
using platform::memory::MemoryPlatform;
namespace error = platform::error;

const std::wstring kBackupDir = kGameDir + L"备份\\";

struct Operation {
    const char* name;
    // Brings the folder to where the operation starts, the backup taken.
    std::function<void(GameSession&)> prepare;
    FileOp alteredOp;
    std::wstring alteredPath;  // a piece of the path of the write that reads back differently
    std::function<ReplaceOutcome(GameSession&)> run;
    // The message shown after it; nullopt: none (the start-up backup is silent).
    std::function<std::optional<std::wstring>(const ReplaceOutcome&)> message;
};

std::optional<std::wstring> afterConversion(const ReplaceOutcome& outcome) {
    return conversionMessage(outcome);
}
std::optional<std::wstring> afterRestore(const ReplaceOutcome& outcome) {
    return restoreMessage(BackupOutcome{BackupResult::RestoreFailed, outcome});
}
std::optional<std::wstring> silent(const ReplaceOutcome&) { return std::nullopt; }

const Operation kOperations[] = {
    {"conversion", [](GameSession& s) { s.start(); }, FileOp::WriteNewFile,
     L"STORM.DLL.korvelle-new", [](GameSession& s) { return s.convert(9); }, afterConversion},
    {"restore",
     [](GameSession& s) {
         s.start();
         ASSERT_TRUE(s.convert(9).ok());
     },
     FileOp::CopyFile, L"Patch_rt.mpq.korvelle-new",
     [](GameSession& s) {
         const BackupOutcome outcome = s.restore();
         EXPECT_EQ(outcome.result, BackupResult::RestoreFailed);
         return outcome.replace;
     },
     afterRestore},
    // Taken at start-up, silently: the marker must not appear, so the next
    // start tries again.
    {"first_backup", [](GameSession&) {}, FileOp::CopyFile, L"备份\\STORM.DLL",
     [](GameSession& s) {
         const StartOutcome outcome = s.start();
         EXPECT_EQ(outcome.backup.result, BackupResult::BackupIncomplete);
         return outcome.backup.replace;
     },
     silent},
    {"first_backup_marker", [](GameSession&) {}, FileOp::CopyFile, L"备份\\StarCraft.exe",
     [](GameSession& s) {
         const StartOutcome outcome = s.start();
         EXPECT_EQ(outcome.backup.result, BackupResult::BackupIncomplete);
         return outcome.backup.replace;
     },
     silent},
};

TEST(VerifiedWrites, AWriteThatReadsBackDifferentlyFailsWithNothingChanged) {
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        MemoryPlatform os;
        os.setOwnExeDirectory(kGameDir);
        installOriginals(os);
        addPayloads(os);
        GameSession session(os, os, os, os, payloadCatalogue());
        op.prepare(session);
        // Game files as they are; the backup folder may hold what a failed attempt left.
        const auto gameFiles = [&] {
            FolderContents contents = contentsOf(foldedFiles(os));
            std::erase_if(contents, [](const auto& entry) {
                return entry.first.find(L"\\备份\\") != std::wstring::npos;
            });
            return contents;
        };
        const FolderContents before = gameFiles();
        os.failOn(op.alteredOp, op.alteredPath, error::kSuccess, 1, FaultEffect::WrittenDiffers);

        const ReplaceOutcome outcome = op.run(session);

        EXPECT_EQ(outcome.failure, ReplaceFailure::WrittenFileDiffered);
        EXPECT_EQ(gameFiles(), before);
        EXPECT_FALSE(holdsTemporaries(os));
        EXPECT_TRUE(op.alteredPath.starts_with(L"备份\\" + outcome.fileName) ||
                    op.alteredPath.starts_with(outcome.fileName + L"."))
            << narrow(outcome.fileName);
        if (const auto message = op.message(outcome)) {
            EXPECT_NE(message->find(L"游戏文件没有任何改动。写入的游戏文件“" + outcome.fileName +
                                    L"”读回后与应有的内容不一致"),
                      std::wstring::npos);
        } else {
            EXPECT_FALSE(os.fileExists(kBackupDir + L"StarCraft.exe"));
            // Once the fault is gone the next start takes the backup.
            EXPECT_EQ(session.start().backup.result, BackupResult::BackupTaken);
            EXPECT_EQ(os.fileBytes(kBackupDir + L"STORM.DLL"), bytesOf("original STORM.DLL"));
        }
    }
}

}  // namespace
}  // namespace korvelle::switching::testing
