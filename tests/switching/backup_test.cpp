#include "switching/backup.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "digest/md5.h"
#include "platform/memory/dying_file_system.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/wording.h"

namespace korvelle::switching {
namespace {

using platform::memory::DyingFileSystem;
using platform::memory::FaultEffect;
using platform::memory::FileLock;
using platform::memory::FileOp;
using platform::memory::MemoryPlatform;
namespace error = platform::error;

constexpr wchar_t kGameDir[] = L"D:\\SC\\";
constexpr wchar_t kBackupDir[] = L"D:\\SC\\备份\\";
const std::array<std::wstring, 5> kFiles{L"StarCraft.exe", L"BATTLE.SNP", L"Patch_rt.mpq",
                                         L"STANDARD.SNP", L"STORM.DLL"};

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

class BackupTest : public ::testing::Test {
protected:
    BackupTest() {
        for (const std::wstring& name : kFiles) os.addFile(game(name), original(name));
    }

    static std::wstring game(const std::wstring& name) { return kGameDir + name; }
    static std::wstring backup(const std::wstring& name) { return kBackupDir + name; }
    static std::string original(const std::wstring& name) {
        return "first start " + std::string(name.begin(), name.end());
    }
    void changeGameFiles() {
        for (const std::wstring& name : kFiles) os.addFile(game(name), "converted");
    }
    std::size_t copyCalls() const {
        std::size_t n = 0;
        for (const auto& call : os.calls()) n += call.op == FileOp::CopyFile;
        return n;
    }

    MemoryPlatform os;
    GameState state{kGameDir, true};
};

TEST_F(BackupTest, FirstStartCopiesTheFilesPresentAndShowsNothing) {
    os.deleteFile(game(L"STANDARD.SNP"));

    const BackupOutcome outcome = BackGame(os, state, true);

    EXPECT_EQ(outcome.result, BackupResult::BackupTaken);
    EXPECT_EQ(restoreMessage(outcome), std::nullopt);
    for (const std::wstring& name : kFiles) {
        SCOPED_TRACE(name);
        if (name == L"STANDARD.SNP") {
            EXPECT_FALSE(os.fileExists(backup(name)));
        } else {
            EXPECT_EQ(os.fileBytes(backup(name)), bytesOf(original(name)));
        }
    }
}

TEST_F(BackupTest, LaterStartsKeepTheFirstBackup) {
    BackGame(os, state, true);
    changeGameFiles();
    os.clearCalls();

    EXPECT_EQ(BackGame(os, state, true).result, BackupResult::NothingDone);

    EXPECT_EQ(copyCalls(), 0u);
    for (const std::wstring& name : kFiles) {
        EXPECT_EQ(os.fileBytes(backup(name)), bytesOf(original(name))) << name;
    }
}

TEST_F(BackupTest, FailedCopyLeavesNoMarkerAndTheNextStartCompletesTheBackup) {
    for (const std::wstring& failing : kFiles) {
        SCOPED_TRACE(failing);
        MemoryPlatform os;
        for (const std::wstring& name : kFiles) os.addFile(game(name), original(name));
        // The copy dies half-way, as on a full or failing disk.
        os.failOn(FileOp::CopyFile, failing, error::kWriteFault, 1, FaultEffect::HalfWritten);

        const BackupOutcome failed = BackGame(os, state, true);

        EXPECT_EQ(failed.result, BackupResult::BackupIncomplete);
        EXPECT_EQ(failed.replace.fileName, failing);
        EXPECT_FALSE(os.fileExists(backup(L"StarCraft.exe")));
        // Without a marker there is nothing to restore from.
        EXPECT_EQ(BackGame(os, state, false).result, BackupResult::NothingDone);

        EXPECT_EQ(BackGame(os, state, true).result, BackupResult::BackupTaken);
        for (const std::wstring& name : kFiles) {
            EXPECT_EQ(os.fileBytes(backup(name)), bytesOf(original(name))) << name;
        }
    }
}

TEST_F(BackupTest, RetryAfterAFailedBackupOfReadOnlyFilesCompletesIt) {
    // Files installed from a CD are read-only, and a copy keeps that
    // attribute; the first attempt's copies must not block the next one.
    for (const std::wstring& failing : kFiles) {
        SCOPED_TRACE(failing);
        MemoryPlatform os;
        for (const std::wstring& name : kFiles) {
            os.addFile(game(name), original(name), platform::attributes::kReadOnly);
        }
        os.failOn(FileOp::CopyFile, failing, error::kWriteFault, 1, FaultEffect::HalfWritten);

        EXPECT_EQ(BackGame(os, state, true).result, BackupResult::BackupIncomplete);
        // A partial copy of the executable must not pass for the marker.
        EXPECT_FALSE(os.fileExists(backup(L"StarCraft.exe")));

        EXPECT_EQ(BackGame(os, state, true).result, BackupResult::BackupTaken);
        for (const std::wstring& name : kFiles) {
            EXPECT_EQ(os.fileBytes(backup(name)), bytesOf(original(name))) << name;
        }
    }
}

TEST_F(BackupTest, RetriedBackupDropsReadOnlyCopiesOfFilesSinceRemoved) {
    os.addFile(game(L"BATTLE.SNP"), original(L"BATTLE.SNP"), platform::attributes::kReadOnly);
    os.failOn(FileOp::CopyFile, L"STANDARD.SNP", error::kWriteFault);
    BackGame(os, state, true);
    ASSERT_TRUE(os.fileExists(backup(L"BATTLE.SNP")));
    os.setAttributes(game(L"BATTLE.SNP"), platform::attributes::kArchive);
    os.deleteFile(game(L"BATTLE.SNP"));

    EXPECT_EQ(BackGame(os, state, true).result, BackupResult::BackupTaken);

    EXPECT_FALSE(os.fileExists(backup(L"BATTLE.SNP")));
}

TEST_F(BackupTest, RetriedBackupDropsCopiesOfFilesSinceRemoved) {
    os.failOn(FileOp::CopyFile, L"STANDARD.SNP", error::kWriteFault);
    BackGame(os, state, true);
    ASSERT_TRUE(os.fileExists(backup(L"BATTLE.SNP")));
    os.deleteFile(game(L"BATTLE.SNP"));

    EXPECT_EQ(BackGame(os, state, true).result, BackupResult::BackupTaken);

    // A restore must not bring back a file the installation did not have.
    EXPECT_FALSE(os.fileExists(backup(L"BATTLE.SNP")));
    EXPECT_TRUE(os.fileExists(backup(L"STANDARD.SNP")));
}

TEST_F(BackupTest, BackupFolderThatCannotBeCreatedLeavesNoMarker) {
    os.failOn(FileOp::CreateDirectoryPath, L"备份", error::kAccessDenied);

    EXPECT_EQ(BackGame(os, state, true).result, BackupResult::BackupIncomplete);
    EXPECT_FALSE(os.fileExists(backup(L"StarCraft.exe")));
}

TEST_F(BackupTest, RestorePutsBackWhatTheBackupHolds) {
    // STORM.DLL is missing at the first start, so the backup lacks it.
    os.deleteFile(game(L"STORM.DLL"));
    BackGame(os, state, true);
    changeGameFiles();
    os.deleteFile(game(L"BATTLE.SNP"));

    const BackupOutcome outcome = BackGame(os, state, false);

    EXPECT_EQ(outcome.result, BackupResult::Restored);
    EXPECT_EQ(restoreMessage(outcome), std::optional<std::wstring>(L"还原成功"));
    for (const std::wstring& name : kFiles) {
        SCOPED_TRACE(name);
        const std::string expected = name == L"STORM.DLL" ? "converted" : original(name);
        EXPECT_EQ(os.fileBytes(game(name)), bytesOf(expected));
    }
    // The backup stays for another restore.
    EXPECT_EQ(os.fileBytes(backup(L"StarCraft.exe")), bytesOf(original(L"StarCraft.exe")));
    EXPECT_EQ(os.listedPath(game(L"StarCraft.exe")), game(L"StarCraft.exe"));
}

TEST_F(BackupTest, RestoreThatCannotCompleteChangesNothingAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(MemoryPlatform&)> obstruct;
        std::wstring reasonPart;
    };
    const Case cases[] = {
        {"game running",
         [](MemoryPlatform& os) { os.setLock(game(L"StarCraft.exe"), FileLock::RunningImage); },
         L"请先关闭游戏"},
        {"module held open",
         [](MemoryPlatform& os) {
             os.setLock(game(L"STORM.DLL"), FileLock::OpenWithoutShareDelete);
         },
         L"请先关闭游戏"},
        {"disk full", [](MemoryPlatform& os) { os.setFreeSpace(20); }, L"磁盘空间不足"},
        {"access denied",
         [](MemoryPlatform& os) {
             os.failOn(FileOp::MoveFile, L"Patch_rt.mpq", error::kAccessDenied);
         },
         L"没有权限"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPlatform os;
        for (const std::wstring& name : kFiles) os.addFile(game(name), original(name));
        BackGame(os, state, true);
        for (const std::wstring& name : kFiles) os.addFile(game(name), "converted");
        c.obstruct(os);
        const auto before = os.snapshot();

        const BackupOutcome outcome = BackGame(os, state, false);

        EXPECT_EQ(outcome.result, BackupResult::RestoreFailed);
        EXPECT_EQ(os.snapshot(), before);
        const auto message = restoreMessage(outcome);
        ASSERT_TRUE(message.has_value());
        EXPECT_NE(message->find(L"还原没有进行，游戏文件没有任何改动。"), std::wstring::npos)
            << std::string(message->begin(), message->end());
        EXPECT_NE(message->find(c.reasonPart), std::wstring::npos);
    }
}

TEST_F(BackupTest, FailedRestoreOfReadOnlyCopiesChangesNothingAndCanBeRetried) {
    // Copies keep the read-only attribute of files installed from a CD, and
    // the restore's new files are copies of them.
    struct Case {
        const char* name;
        FileOp op;
        std::wstring pathPart;
        FaultEffect effect;
    };
    const Case cases[] = {
        {"copy dies part-way", FileOp::CopyFile, L"STORM.DLL", FaultEffect::HalfWritten},
        {"last rename refused", FileOp::MoveFile, L"STORM.DLL.korvelle-new",
         FaultEffect::Immediate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPlatform os;
        for (const std::wstring& name : kFiles) {
            os.addFile(game(name), original(name), platform::attributes::kReadOnly);
        }
        ASSERT_EQ(BackGame(os, state, true).result, BackupResult::BackupTaken);
        for (const std::wstring& name : kFiles) os.addFile(game(name), "converted");
        const auto before = os.snapshot();
        os.failOn(c.op, c.pathPart, error::kWriteFault, 1, c.effect);

        const BackupOutcome failed = BackGame(os, state, false);

        EXPECT_EQ(failed.result, BackupResult::RestoreFailed);
        EXPECT_FALSE(failed.replace.rollbackIncomplete);
        EXPECT_EQ(os.snapshot(), before);

        EXPECT_EQ(BackGame(os, state, false).result, BackupResult::Restored);
        for (const std::wstring& name : kFiles) {
            EXPECT_EQ(os.fileBytes(game(name)), bytesOf(original(name))) << name;
        }
    }
}

TEST_F(BackupTest, NothingHappensWithoutABackupOrAGameFolder) {
    struct Case {
        const char* name;
        GameState state;
        bool makeBackup;
    };
    const Case cases[] = {
        {"restore without a backup", {kGameDir, true}, false},
        {"backup into a missing folder", {L"E:\\Gone\\", false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = os.snapshot();
        const auto folders = os.directoryNames();

        const BackupOutcome outcome = BackGame(os, c.state, c.makeBackup);

        EXPECT_EQ(outcome.result, BackupResult::NothingDone);
        EXPECT_EQ(restoreMessage(outcome), std::nullopt);
        EXPECT_EQ(os.snapshot(), before);
        EXPECT_EQ(os.directoryNames(), folders);
    }
}

std::string md5Of(const std::string& text) {
    digest::TDigestContext context;
    digest::DigestInit(context);
    digest::DigestUpdate(context, reinterpret_cast<const std::uint8_t*>(text.data()),
                         static_cast<std::uint32_t>(text.size()));
    digest::TDigest result{};
    digest::DigestFinal(context, result);
    return digest::DigestHex(result);
}

// Killed at any call of the first-start backup (a copy cut short leaves part
// of its target behind), the next start ends with a backup that restores
// exactly the first start's files, never with a marker that would pass for one.
TEST_F(BackupTest, KilledFirstStartBackupNeverLeavesAMarkerThatRestoresWrongFiles) {
    std::size_t backupCalls = 0;
    {
        MemoryPlatform counting;
        for (const std::wstring& name : kFiles) counting.addFile(game(name), original(name));
        DyingFileSystem dying(counting, DyingFileSystem::kNever);
        ASSERT_EQ(BackGame(dying, state, true).result, BackupResult::BackupTaken);
        backupCalls = dying.callCount();
    }
    for (std::size_t killAt = 0; killAt < backupCalls; ++killAt) {
        SCOPED_TRACE("killed at call " + std::to_string(killAt));
        MemoryPlatform os;
        for (const std::wstring& name : kFiles) os.addFile(game(name), original(name));
        DyingFileSystem dying(os, killAt);
        BackGame(dying, state, true);

        // The next start: the backup is retaken unless the kill came after
        // the marker appeared. Then a conversion, then the restore.
        BackGame(os, state, true);
        changeGameFiles();
        const BackupOutcome restored = BackGame(os, state, false);

        EXPECT_EQ(restored.result, BackupResult::Restored);
        for (const std::wstring& name : kFiles) {
            EXPECT_EQ(os.fileBytes(game(name)), bytesOf(original(name))) << name;
        }
    }
}

// A copy that no longer matches the list taken with the backup stops the
// restore before anything changes, and the message names it.
TEST_F(BackupTest, RestoreChecksEveryCopyAgainstTheBackupsList) {
    struct Case {
        const char* name;
        std::function<void(MemoryPlatform&)> spoil;
        std::wstring file;
        std::wstring reasonPart;
    };
    const Case cases[] = {
        {"a copy cut short",
         [](MemoryPlatform& os) { os.addFile(backup(L"STORM.DLL"), "first st"); }, L"STORM.DLL",
         L"已损坏"},
        {"a copy changed",
         [](MemoryPlatform& os) {
             os.addFile(backup(L"StarCraft.exe"), "first start StarCraft.exX");
         },
         L"StarCraft.exe", L"已损坏"},
        {"a copy gone", [](MemoryPlatform& os) { os.deleteFile(backup(L"Patch_rt.mpq")); },
         L"Patch_rt.mpq", L"已损坏"},
        {"a copy held by another program",
         [](MemoryPlatform& os) { os.setLock(backup(L"BATTLE.SNP"), FileLock::ExclusiveOpen); },
         L"BATTLE.SNP", L"正在被其他程序使用"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPlatform os;
        for (const std::wstring& name : kFiles) os.addFile(game(name), original(name));
        ASSERT_EQ(BackGame(os, state, true).result, BackupResult::BackupTaken);
        for (const std::wstring& name : kFiles) os.addFile(game(name), "converted");
        c.spoil(os);
        const auto before = os.snapshot();

        const BackupOutcome outcome = BackGame(os, state, false);

        EXPECT_EQ(outcome.result, BackupResult::RestoreFailed);
        EXPECT_EQ(os.snapshot(), before);
        const std::wstring message = restoreMessage(outcome).value_or(L"");
        EXPECT_EQ(message.find(L"还原没有进行，游戏文件没有任何改动。"), 0u);
        EXPECT_NE(message.find(L"“备份\\" + c.file + L"”"), std::wstring::npos);
        EXPECT_NE(message.find(c.reasonPart), std::wstring::npos);
        // Only the backup is to blame, not a running game.
        EXPECT_EQ(message.find(L"游戏可能正在运行"), std::wstring::npos);
    }
}

// A backup made before backups carried their list (perhaps cut by a kill):
// restored as it is when its executable is a known level's, otherwise only
// once the user agrees; never overwritten by a new backup.
TEST_F(BackupTest, BackupWithoutAListIsCheckedByItsExecutableOrAskedAbout) {
    const std::string knownExe = original(L"StarCraft.exe");
    const std::string knownDigest = md5Of(knownExe);
    const VersionEntry levels[] = {{L"1.16.1", knownDigest}};
    struct Case {
        const char* name;
        std::string backedUpExe;
        BackupResult withoutAsking;
    };
    const Case cases[] = {
        {"a known level's executable", knownExe, BackupResult::Restored},
        {"a cut executable", knownExe.substr(0, 7), BackupResult::RestoreUnchecked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPlatform os;
        os.addFile(backup(L"StarCraft.exe"), c.backedUpExe);
        os.addFile(backup(L"STORM.DLL"), original(L"STORM.DLL"));
        for (const std::wstring& name : kFiles) os.addFile(game(name), "converted");
        const auto before = os.snapshot();

        EXPECT_EQ(BackGame(os, state, true).result, BackupResult::NothingDone);
        EXPECT_EQ(os.snapshot(), before);

        const BackupOutcome first = BackGame(os, state, false, {levels, false});
        EXPECT_EQ(first.result, c.withoutAsking);
        if (first.result == BackupResult::RestoreUnchecked) {
            EXPECT_EQ(restoreMessage(first), std::nullopt);
            EXPECT_EQ(os.snapshot(), before);
            EXPECT_EQ(BackGame(os, state, false, {levels, true}).result, BackupResult::Restored);
        }
        EXPECT_EQ(os.fileBytes(game(L"StarCraft.exe")), bytesOf(c.backedUpExe));
        EXPECT_EQ(os.fileBytes(game(L"STORM.DLL")), bytesOf(original(L"STORM.DLL")));
        EXPECT_EQ(os.fileBytes(game(L"BATTLE.SNP")), bytesOf("converted"));
    }
}

// Another copy of the tool working on the folder: neither the backup nor the
// restore touches anything, and the restore says why.
TEST_F(BackupTest, FolderLockedByAnotherCopyIsLeftAlone) {
    auto other = os.lockFolder(kGameDir);
    ASSERT_TRUE(other.ok());
    const auto before = os.snapshot();
    const auto folders = os.directoryNames();

    EXPECT_EQ(BackGame(os, state, true).result, BackupResult::BackupIncomplete);
    EXPECT_EQ(os.snapshot(), before);
    EXPECT_EQ(os.directoryNames(), folders);

    os.addFile(backup(L"StarCraft.exe"), "old backup");
    const auto withBackup = os.snapshot();
    const BackupOutcome restore = BackGame(os, state, false, {{}, true});
    EXPECT_EQ(restore.result, BackupResult::RestoreFailed);
    EXPECT_EQ(os.snapshot(), withBackup);
    EXPECT_EQ(restoreMessage(restore),
              std::optional<std::wstring>(L"还原没有进行，游戏文件没有任何改动。另一个 Korvelle "
                                          L"正在处理这个游戏目录。请等它完成后再试一次。"));

    other->reset();
    EXPECT_EQ(BackGame(os, state, false, {{}, true}).result, BackupResult::Restored);
}

}  // namespace
}  // namespace korvelle::switching
