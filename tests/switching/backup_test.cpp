#include "switching/backup.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/memory/dying_file_system.h"
#include "platform/memory/memory_platform.h"
#include "switching/conversion.h"
#include "tests/support/first_start_files.h"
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
using testing::addConvertedFiles;
using testing::addFirstStartFiles;
using testing::bytesOf;
using testing::firstStartContent;
using testing::kBackupNames;
using testing::md5Of;

class BackupTest : public ::testing::Test {
protected:
    BackupTest() { addFirstStartFiles(os, kGameDir); }

    static std::wstring game(const std::wstring& name) { return kGameDir + name; }
    static std::wstring backup(const std::wstring& name) { return kBackupDir + name; }
    void changeGameFiles() { addConvertedFiles(os, kGameDir); }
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

    const BackupOutcome outcome = takeBackup(os, state);

    EXPECT_EQ(outcome.result, BackupResult::BackupTaken);
    EXPECT_EQ(restoreMessage(outcome), std::nullopt);
    for (const std::wstring& name : kBackupNames) {
        SCOPED_TRACE(name);
        if (name == L"STANDARD.SNP") {
            EXPECT_FALSE(os.fileExists(backup(name)));
        } else {
            EXPECT_EQ(os.fileBytes(backup(name)), bytesOf(firstStartContent(name)));
        }
    }
}

// A game file of 4 GiB or more is outside the tool's range: refused at once,
// by name and size, before anything is copied or made.
TEST_F(BackupTest, AGameFileOf4GiBOrMoreIsRefusedBeforeAnythingIsCopied) {
    os.markHuge(game(L"StarCraft.exe"));
    os.clearCalls();

    const BackupOutcome outcome = takeBackup(os, state);

    EXPECT_EQ(outcome.result, BackupResult::BackupIncomplete);
    EXPECT_EQ(outcome.replace.failure, ReplaceFailure::FileTooLarge);
    EXPECT_EQ(outcome.replace.fileName, L"StarCraft.exe");
    EXPECT_EQ(outcome.replace.fileSize, MemoryPlatform::kHugeSize);
    EXPECT_EQ(copyCalls(), 0u);
    EXPECT_FALSE(os.directoryExists(kBackupDir));
}

// What the list records of an original is what was copied: nobody writes the
// original between its copy and its digest.
TEST_F(BackupTest, AWriteToAnOriginalWhileItIsCopiedIsRefused) {
    platform::ErrorCode whileCopied = platform::error::kSuccess;
    os.runBefore(FileOp::CopyFile, L"STORM.DLL", [&] {
        whileCopied = os.saveFile(game(L"STORM.DLL"), bytesOf("another program's bytes"));
    });

    const BackupOutcome outcome = takeBackup(os, state);

    EXPECT_EQ(whileCopied, platform::error::kSharingViolation);
    EXPECT_EQ(outcome.result, BackupResult::BackupTaken);
    EXPECT_EQ(os.fileBytes(backup(L"STORM.DLL")), bytesOf(firstStartContent(L"STORM.DLL")));
}

TEST_F(BackupTest, LaterStartsKeepTheFirstBackup) {
    takeBackup(os, state);
    changeGameFiles();
    os.clearCalls();

    EXPECT_EQ(takeBackup(os, state).result, BackupResult::NothingDone);

    EXPECT_EQ(copyCalls(), 0u);
    for (const std::wstring& name : kBackupNames) {
        EXPECT_EQ(os.fileBytes(backup(name)), bytesOf(firstStartContent(name))) << name;
    }
}

TEST_F(BackupTest, FailedCopyLeavesNoMarkerAndTheNextStartCompletesTheBackup) {
    for (const std::wstring& failing : kBackupNames) {
        SCOPED_TRACE(failing);
        MemoryPlatform os;
        addFirstStartFiles(os, kGameDir);
        // The copy dies half-way, as on a full or failing disk.
        os.failOn(FileOp::CopyFile, failing, error::kWriteFault, 1, FaultEffect::HalfWritten);

        const BackupOutcome failed = takeBackup(os, state);

        EXPECT_EQ(failed.result, BackupResult::BackupIncomplete);
        EXPECT_EQ(failed.replace.fileName, failing);
        EXPECT_FALSE(os.fileExists(backup(L"StarCraft.exe")));
        // Without a marker there is nothing to restore from.
        EXPECT_EQ(restoreBackup(os, state).result, BackupResult::NothingDone);

        EXPECT_EQ(takeBackup(os, state).result, BackupResult::BackupTaken);
        for (const std::wstring& name : kBackupNames) {
            EXPECT_EQ(os.fileBytes(backup(name)), bytesOf(firstStartContent(name))) << name;
        }
    }
}

TEST_F(BackupTest, RetryAfterAFailedBackupOfReadOnlyFilesCompletesIt) {
    // Files installed from a CD are read-only, and a copy keeps that
    // attribute; the first attempt's copies must not block the next one.
    for (const std::wstring& failing : kBackupNames) {
        SCOPED_TRACE(failing);
        MemoryPlatform os;
        addFirstStartFiles(os, kGameDir, platform::attributes::kReadOnly);
        os.failOn(FileOp::CopyFile, failing, error::kWriteFault, 1, FaultEffect::HalfWritten);

        EXPECT_EQ(takeBackup(os, state).result, BackupResult::BackupIncomplete);
        // A partial copy of the executable must not pass for the marker.
        EXPECT_FALSE(os.fileExists(backup(L"StarCraft.exe")));

        EXPECT_EQ(takeBackup(os, state).result, BackupResult::BackupTaken);
        for (const std::wstring& name : kBackupNames) {
            EXPECT_EQ(os.fileBytes(backup(name)), bytesOf(firstStartContent(name))) << name;
        }
    }
}

// A 备份 holding the list or any of the five copies under its own name is a
// backup taken (one of an older version has no list): whatever is missing
// from it, nothing there is written, renamed or deleted again; one without
// the executable's copy is said to be damaged.
TEST_F(BackupTest, ABackupFolderHoldingAnyOfItsNamesIsTakenAndNeverWrittenAgain) {
    std::vector<std::wstring> names(kBackupNames.begin(), kBackupNames.end());
    names.push_back(L"Korvelle.md5");
    for (const std::wstring& name : names) {
        SCOPED_TRACE(name);
        MemoryPlatform os;
        addFirstStartFiles(os, kGameDir);
        os.addFile(backup(name), "kept", platform::attributes::kReadOnly);
        // Beside a backup without a list, a temporary is not this run's to remove.
        if (name != L"Korvelle.md5") os.addFile(backup(L"BATTLE.SNP.korvelle-new"), "a leftover");
        const auto before = os.snapshot();

        const BackupOutcome outcome = takeBackup(os, state);

        EXPECT_EQ(os.snapshot(), before);
        if (name == L"StarCraft.exe") {
            EXPECT_EQ(outcome.result, BackupResult::NothingDone);
        } else {
            EXPECT_EQ(outcome.result, BackupResult::BackupIncomplete);
            EXPECT_EQ(outcome.replace.failure, ReplaceFailure::BackupCopyMissing);
            EXPECT_EQ(outcome.replace.fileName, L"StarCraft.exe");
        }
    }
}

// Without the marker the copies are no backup: a failed attempt removes what
// it wrote, so a full disk gets its room back; a copy it did not write stays.
TEST_F(BackupTest, AFailedBackupRemovesTheCopiesItWrote) {
    struct Case {
        const char* name;
        std::function<void(MemoryPlatform&)> obstruct;
    };
    const Case cases[] = {
        {"disk full at the third copy",
         [](MemoryPlatform& os) {
             std::uint64_t room = 0;
             for (const wchar_t* name : {L"StarCraft.exe", L"BATTLE.SNP"})
                 room += firstStartContent(name).size();
             os.setFreeSpace(room + 3);
         }},
        {"the list cannot be written",
         [](MemoryPlatform& os) {
             os.failOn(FileOp::WriteNewFile, L"Korvelle.md5", error::kDiskFull);
         }},
        {"the list cannot be renamed",
         [](MemoryPlatform& os) {
             os.failOn(FileOp::MoveFile, L"Korvelle.md5.korvelle-new", error::kAccessDenied);
         }},
        {"a copy read back differs",
         [](MemoryPlatform& os) {
             os.failOn(FileOp::CopyFile, L"STORM.DLL", error::kSuccess, 1,
                       FaultEffect::WrittenDiffers);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPlatform os;
        addFirstStartFiles(os, kGameDir);
        os.addFile(backup(L"readme.txt"), "the user's");
        const auto before = os.snapshot();
        c.obstruct(os);
        const auto freeBefore = os.freeSpace();

        EXPECT_EQ(takeBackup(os, state).result, BackupResult::BackupIncomplete);

        EXPECT_EQ(os.snapshot(), before);
        EXPECT_EQ(os.freeSpace(), freeBefore);
    }
}

// A kill before the list's rename leaves temporaries and no list: the
// recovery removes them. After it, the recovery renames the copies still
// under their temporary names into place.
TEST_F(BackupTest, TheRecoveryRemovesTemporariesWithoutAListAndFinishesThoseWithOne) {
    os.addFile(backup(L"StarCraft.exe.korvelle-new"), firstStartContent(L"StarCraft.exe"),
               platform::attributes::kReadOnly);
    os.addFile(backup(L"Korvelle.md5.korvelle-new"), "list");

    EXPECT_EQ(recoverGameFolder(os, state), error::kSuccess);

    EXPECT_TRUE(os.directoryExists(kBackupDir));
    EXPECT_TRUE(os.fileNames().size() == kBackupNames.size()) << "only the game files are left";

    os.addFile(backup(L"Korvelle.md5"), "list");
    os.addFile(backup(L"StarCraft.exe.korvelle-new"), firstStartContent(L"StarCraft.exe"),
               platform::attributes::kReadOnly);
    os.addFile(backup(L"BATTLE.SNP.korvelle-new"), firstStartContent(L"BATTLE.SNP"));

    EXPECT_EQ(recoverGameFolder(os, state), error::kSuccess);

    EXPECT_EQ(os.fileBytes(backup(L"StarCraft.exe")), bytesOf(firstStartContent(L"StarCraft.exe")));
    EXPECT_EQ(os.fileBytes(backup(L"BATTLE.SNP")), bytesOf(firstStartContent(L"BATTLE.SNP")));
    EXPECT_FALSE(os.fileExists(backup(L"StarCraft.exe.korvelle-new")));
    EXPECT_FALSE(os.fileExists(backup(L"BATTLE.SNP.korvelle-new")));
}

TEST_F(BackupTest, BackupFolderThatCannotBeCreatedLeavesNoMarker) {
    os.failOn(FileOp::CreateDirectoryPath, L"备份", error::kAccessDenied);

    EXPECT_EQ(takeBackup(os, state).result, BackupResult::BackupIncomplete);
    EXPECT_FALSE(os.fileExists(backup(L"StarCraft.exe")));
}

TEST_F(BackupTest, RestorePutsBackWhatTheBackupHolds) {
    // STORM.DLL is missing at the first start, so the backup lacks it.
    os.deleteFile(game(L"STORM.DLL"));
    takeBackup(os, state);
    changeGameFiles();
    os.deleteFile(game(L"BATTLE.SNP"));

    const BackupOutcome outcome = restoreBackup(os, state);

    EXPECT_EQ(outcome.result, BackupResult::Restored);
    // A whole list: its line for the absent file says so.
    EXPECT_EQ(
        restoreMessage(outcome),
        std::optional<std::wstring>(L"还原成功。备份中没有“STORM.DLL”，这些游戏文件保持原样。"));
    const auto list = os.fileBytes(backup(L"Korvelle.md5")).value_or(std::vector<std::uint8_t>{});
    const std::string listText(list.begin(), list.end());
    EXPECT_NE(listText.find("absent STORM.DLL\r\n"), std::string::npos) << listText;
    for (const std::wstring& name : kBackupNames) {
        SCOPED_TRACE(name);
        const std::string expected = name == L"STORM.DLL" ? "converted" : firstStartContent(name);
        EXPECT_EQ(os.fileBytes(game(name)), bytesOf(expected));
    }
    // The backup stays for another restore.
    EXPECT_EQ(os.fileBytes(backup(L"StarCraft.exe")), bytesOf(firstStartContent(L"StarCraft.exe")));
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
        addFirstStartFiles(os, kGameDir);
        takeBackup(os, state);
        addConvertedFiles(os, kGameDir);
        c.obstruct(os);
        const auto before = os.snapshot();

        const BackupOutcome outcome = restoreBackup(os, state);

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
        addFirstStartFiles(os, kGameDir, platform::attributes::kReadOnly);
        ASSERT_EQ(takeBackup(os, state).result, BackupResult::BackupTaken);
        addConvertedFiles(os, kGameDir);
        const auto before = os.snapshot();
        os.failOn(c.op, c.pathPart, error::kWriteFault, 1, c.effect);

        const BackupOutcome failed = restoreBackup(os, state);

        EXPECT_EQ(failed.result, BackupResult::RestoreFailed);
        EXPECT_FALSE(failed.replace.rollbackIncomplete);
        EXPECT_EQ(os.snapshot(), before);

        EXPECT_EQ(restoreBackup(os, state).result, BackupResult::Restored);
        for (const std::wstring& name : kBackupNames) {
            EXPECT_EQ(os.fileBytes(game(name)), bytesOf(firstStartContent(name))) << name;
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

        const BackupOutcome outcome =
            c.makeBackup ? takeBackup(os, c.state) : restoreBackup(os, c.state);

        EXPECT_EQ(outcome.result, BackupResult::NothingDone);
        EXPECT_EQ(restoreMessage(outcome), std::nullopt);
        EXPECT_EQ(os.snapshot(), before);
        EXPECT_EQ(os.directoryNames(), folders);
    }
}

// Killed at any call of the first-start backup (before the list's rename,
// between the copies' renames), the next start finds the backup whole or
// absent, never half and closed; then the backup is taken again if absent,
// and restores exactly the first start's files.
TEST_F(BackupTest, KilledFirstStartBackupNeverLeavesAMarkerThatRestoresWrongFiles) {
    std::size_t backupCalls = 0;
    {
        MemoryPlatform counting;
        addFirstStartFiles(counting, kGameDir);
        DyingFileSystem dying(counting, DyingFileSystem::kNever);
        ASSERT_EQ(takeBackup(dying, state).result, BackupResult::BackupTaken);
        backupCalls = dying.callCount();
    }
    for (std::size_t killAt = 0; killAt < backupCalls; ++killAt) {
        SCOPED_TRACE("killed at call " + std::to_string(killAt));
        MemoryPlatform os;
        addFirstStartFiles(os, kGameDir);
        DyingFileSystem dying(os, killAt);
        takeBackup(dying, state);

        // The next start: the recovery leaves the backup whole or absent.
        ASSERT_EQ(recoverGameFolder(os, state), error::kSuccess);
        std::vector<std::wstring> inBackup;
        for (const std::wstring& path : os.fileNames()) {
            if (path.rfind(kBackupDir, 0) == 0) inBackup.push_back(path.substr(wcslen(kBackupDir)));
        }
        if (!inBackup.empty()) {
            EXPECT_EQ(inBackup.size(), kBackupNames.size() + 1) << "a half backup";
            for (const std::wstring& name : kBackupNames)
                EXPECT_EQ(os.fileBytes(backup(name)), bytesOf(firstStartContent(name))) << name;
        }
        // Then taken again unless it is whole; a conversion; the restore.
        takeBackup(os, state);
        changeGameFiles();
        const BackupOutcome restored = restoreBackup(os, state);

        EXPECT_EQ(restored.result, BackupResult::Restored);
        for (const std::wstring& name : kBackupNames) {
            EXPECT_EQ(os.fileBytes(game(name)), bytesOf(firstStartContent(name))) << name;
        }
    }
}

// A copy of any of the five files gone from a backup the tool took (an
// antivirus quarantine, a tidy user): the backup before a conversion is not
// taken again over the rest, nothing in 备份 changes, and the restore refuses
// naming the copy and saying the others are kept.
TEST_F(BackupTest, AMissingCopyIsNeverCauseToTakeTheBackupAgain) {
    for (const std::wstring& gone : kBackupNames) {
        SCOPED_TRACE(gone);
        MemoryPlatform os;
        addFirstStartFiles(os, kGameDir);
        ASSERT_EQ(takeBackup(os, state).result, BackupResult::BackupTaken);
        os.deleteFile(backup(gone));
        addConvertedFiles(os, kGameDir);
        const auto before = os.snapshot();

        const BackupOutcome again = takeBackup(os, state);

        EXPECT_EQ(again.result, BackupResult::BackupIncomplete);
        EXPECT_EQ(again.replace.failure, ReplaceFailure::BackupCopyMissing);
        EXPECT_EQ(again.replace.fileName, gone);
        EXPECT_EQ(os.snapshot(), before);

        const BackupOutcome restored = restoreBackup(os, state);

        EXPECT_EQ(restored.result, BackupResult::RestoreFailed);
        EXPECT_EQ(restored.replace.failure, ReplaceFailure::BackupCopyMissing);
        EXPECT_EQ(os.snapshot(), before);
        const std::wstring message = restoreMessage(restored).value_or(L"");
        EXPECT_NE(message.find(L"“备份\\" + gone + L"”"), std::wstring::npos) << message;
        EXPECT_NE(message.find(L"其他文件保持原样"), std::wstring::npos) << message;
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
         L"Patch_rt.mpq", L"其他文件保持原样"},
        {"the executable's copy gone",
         [](MemoryPlatform& os) { os.deleteFile(backup(L"StarCraft.exe")); }, L"StarCraft.exe",
         L"其他文件保持原样"},
        {"a copy held by another program",
         [](MemoryPlatform& os) { os.setLock(backup(L"BATTLE.SNP"), FileLock::ExclusiveOpen); },
         L"BATTLE.SNP", L"正在被其他程序使用"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPlatform os;
        addFirstStartFiles(os, kGameDir);
        ASSERT_EQ(takeBackup(os, state).result, BackupResult::BackupTaken);
        addConvertedFiles(os, kGameDir);
        c.spoil(os);
        const auto before = os.snapshot();

        const BackupOutcome outcome = restoreBackup(os, state);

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

std::vector<std::uint8_t> manifestLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return bytesOf(text);
}

std::string listLine(const std::string& content, const std::wstring& name) {
    return md5Of(content) + " " + std::to_string(content.size()) + " " +
           std::string(name.begin(), name.end());
}

// File numbers as the payloads count them: BATTLE.SNP 1 ... STORM.DLL 5.
int fileNumber(const std::wstring& name) {
    if (name == L"BATTLE.SNP") return 1;
    if (name == L"Patch_rt.mpq") return 2;
    if (name == L"STANDARD.SNP") return 3;
    if (name == L"StarCraft.exe") return 4;
    return 5;
}

// A level whose five payloads are the given contents (by backup name).
struct TestLevel {
    std::array<std::string, 5> digests;  // by file number
    VersionEntry entry() const {
        return {
            L"1.15.1", digests[3], {digests[0], digests[1], digests[2], digests[3], digests[4]}};
    }
};

TestLevel levelOf(const std::function<std::string(const std::wstring&)>& content) {
    TestLevel level;
    for (const std::wstring& name : kBackupNames)
        level.digests[static_cast<std::size_t>(fileNumber(name) - 1)] = md5Of(content(name));
    return level;
}

// The list names all five files or the backup is not trusted as listed: a
// damaged list changes nothing and says so in words of its own; a list of
// fewer lines is an unchecked backup, restored without asking only when its
// copies are one level's five files. Either all five go back or none.
TEST_F(BackupTest, AListIsAllOrNothing) {
    enum class Expect { AllFive, ListDamaged, CopyDamaged, Unchecked };
    const TestLevel firstStartLevel = levelOf(firstStartContent);
    const TestLevel otherLevel =
        levelOf([](const std::wstring& n) { return "other " + firstStartContent(n); });
    struct Case {
        const char* name;
        std::function<void(MemoryPlatform&)> spoil;
        const TestLevel* level;  // the catalogue's one level
        Expect expect;
    };
    auto withoutLine = [](const std::wstring& dropped) {
        return [dropped](MemoryPlatform& os) {
            std::vector<std::string> lines;
            for (const std::wstring& name : kBackupNames)
                if (name != dropped) lines.push_back(listLine(firstStartContent(name), name));
            os.addFile(backup(L"Korvelle.md5"), manifestLines(lines));
        };
    };
    auto withLines = [](std::vector<std::string> extra) {
        return [extra](MemoryPlatform& os) {
            std::vector<std::string> lines;
            for (const std::wstring& name : kBackupNames)
                lines.push_back(listLine(firstStartContent(name), name));
            lines.insert(lines.end(), extra.begin(), extra.end());
            os.addFile(backup(L"Korvelle.md5"), manifestLines(lines));
        };
    };
    const Case cases[] = {
        {"as written", [](MemoryPlatform&) {}, &otherLevel, Expect::AllFive},
        {"STORM.DLL's line left out, copies of no level", withoutLine(L"STORM.DLL"), &otherLevel,
         Expect::Unchecked},
        {"StarCraft.exe's line left out, copies one level's", withoutLine(L"StarCraft.exe"),
         &firstStartLevel, Expect::AllFive},
        {"one line kept",
         [](MemoryPlatform& os) {
             os.addFile(backup(L"Korvelle.md5"),
                        manifestLines({listLine(firstStartContent(L"BATTLE.SNP"), L"BATTLE.SNP")}));
         },
         &otherLevel, Expect::Unchecked},
        {"a line for an unknown file", withLines({listLine("x", L"Other.dll")}), &firstStartLevel,
         Expect::ListDamaged},
        {"a name twice", withLines({listLine(firstStartContent(L"BATTLE.SNP"), L"BATTLE.SNP")}),
         &firstStartLevel, Expect::ListDamaged},
        {"a line that does not read", withLines({"garbage"}), &firstStartLevel,
         Expect::ListDamaged},
        {"empty", [](MemoryPlatform& os) { os.addFile(backup(L"Korvelle.md5"), ""); },
         &firstStartLevel, Expect::ListDamaged},
        {"unreadable",
         [](MemoryPlatform& os) {
             os.failOn(FileOp::MapReadOnly, L"Korvelle.md5", error::kAccessDenied, 100);
         },
         &firstStartLevel, Expect::ListDamaged},
        {"a folder",
         [](MemoryPlatform& os) {
             os.deleteFile(backup(L"Korvelle.md5"));
             os.addDirectory(backup(L"Korvelle.md5"));
         },
         &firstStartLevel, Expect::ListDamaged},
        {"a size wrong",
         [](MemoryPlatform& os) {
             std::vector<std::string> lines;
             for (const std::wstring& name : kBackupNames) {
                 std::string line = listLine(firstStartContent(name), name);
                 if (name == L"Patch_rt.mpq")
                     line = md5Of(firstStartContent(name)) + " 3 Patch_rt.mpq";
                 lines.push_back(line);
             }
             os.addFile(backup(L"Korvelle.md5"), manifestLines(lines));
         },
         &firstStartLevel, Expect::CopyDamaged},
        {"a digest wrong",
         [](MemoryPlatform& os) {
             std::vector<std::string> lines;
             for (const std::wstring& name : kBackupNames) {
                 lines.push_back(name == L"Patch_rt.mpq" ? listLine("other", name)
                                                         : listLine(firstStartContent(name), name));
             }
             os.addFile(backup(L"Korvelle.md5"), manifestLines(lines));
         },
         &firstStartLevel, Expect::CopyDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPlatform os;
        addFirstStartFiles(os, kGameDir);
        ASSERT_EQ(takeBackup(os, state).result, BackupResult::BackupTaken);
        addConvertedFiles(os, kGameDir);
        c.spoil(os);
        const auto before = os.snapshot();
        const VersionEntry levels[] = {c.level->entry()};

        const BackupOutcome outcome = restoreBackup(os, state, {levels, false});

        const std::wstring message = restoreMessage(outcome).value_or(L"");
        switch (c.expect) {
            case Expect::AllFive:
                EXPECT_EQ(outcome.result, BackupResult::Restored);
                EXPECT_EQ(message, L"还原成功");
                for (const std::wstring& name : kBackupNames)
                    EXPECT_EQ(os.fileBytes(game(name)), bytesOf(firstStartContent(name))) << name;
                continue;
            case Expect::ListDamaged:
                EXPECT_EQ(outcome.result, BackupResult::RestoreFailed);
                EXPECT_EQ(message,
                          L"还原没有进行，游戏文件没有任何改动。备份的文件清单“备份\\Korvelle."
                          L"md5”已损坏，无法确认备份是否完整，不能用它还原。");
                break;
            case Expect::CopyDamaged:
                EXPECT_EQ(outcome.result, BackupResult::RestoreFailed);
                EXPECT_NE(message.find(L"“备份\\Patch_rt.mpq”已损坏"), std::wstring::npos);
                break;
            case Expect::Unchecked:
                EXPECT_EQ(outcome.result, BackupResult::RestoreUnchecked);
                break;
        }
        // Never a write error, never a mix.
        EXPECT_EQ(message.find(L"写入"), std::wstring::npos);
        EXPECT_EQ(os.snapshot(), before);
        if (c.expect != Expect::Unchecked) continue;
        // Once the user agrees, every copy goes back.
        EXPECT_EQ(restoreBackup(os, state, {levels, true}).result, BackupResult::Restored);
        for (const std::wstring& name : kBackupNames)
            EXPECT_EQ(os.fileBytes(game(name)), bytesOf(firstStartContent(name))) << name;
    }
}

// A backup without a list (taken before backups carried one, or its list
// deleted): restored without asking only when its five copies are one
// level's, else only after the user agreed, and then every copy present.
TEST_F(BackupTest, AnUnlistedBackupIsRestoredWithoutAskingOnlyAsOneLevelsFiveFiles) {
    const TestLevel level = levelOf(firstStartContent);
    const VersionEntry levels[] = {level.entry()};
    struct Case {
        const char* name;
        std::function<void(MemoryPlatform&)> spoil;
        bool asks;
        std::wstring missing;  // a copy the restore leaves its game file alone for
    };
    const Case cases[] = {
        {.name = "all one level's", .spoil = [](MemoryPlatform&) {}, .asks = false, .missing = L""},
        {.name = "one copy swapped for another level's",
         .spoil = [](MemoryPlatform& os) { os.addFile(backup(L"STORM.DLL"), "1.08 STORM.DLL"); },
         .asks = true,
         .missing = L""},
        {.name = "one copy missing",
         .spoil = [](MemoryPlatform& os) { os.deleteFile(backup(L"BATTLE.SNP")); },
         .asks = true,
         .missing = L"BATTLE.SNP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPlatform os;
        addFirstStartFiles(os, kBackupDir);
        addConvertedFiles(os, kGameDir);
        c.spoil(os);
        const auto before = os.snapshot();

        // Never overwritten by a new backup.
        EXPECT_EQ(takeBackup(os, state).result, BackupResult::NothingDone);
        EXPECT_EQ(os.snapshot(), before);

        BackupOutcome outcome = restoreBackup(os, state, {levels, false});
        if (c.asks) {
            EXPECT_EQ(outcome.result, BackupResult::RestoreUnchecked);
            EXPECT_EQ(restoreMessage(outcome), std::nullopt);
            EXPECT_EQ(os.snapshot(), before);
            outcome = restoreBackup(os, state, {levels, true});
        }
        EXPECT_EQ(outcome.result, BackupResult::Restored);
        for (const std::wstring& name : kBackupNames) {
            SCOPED_TRACE(name);
            if (name == c.missing) {
                EXPECT_EQ(os.fileBytes(game(name)), bytesOf("converted"));
            } else {
                EXPECT_EQ(os.fileBytes(game(name)), os.fileBytes(backup(name)));
            }
        }
        const std::wstring message = restoreMessage(outcome).value_or(L"");
        if (c.missing.empty()) {
            EXPECT_EQ(message, L"还原成功");
        } else {
            EXPECT_EQ(message, L"还原成功。备份中没有“" + c.missing + L"”，这些游戏文件保持原样。");
        }
    }
}

// Another copy of the tool working on the folder: neither the backup nor the
// restore touches anything, and the restore says why.
TEST_F(BackupTest, FolderLockedByAnotherCopyIsLeftAlone) {
    auto other = os.lockFolder(kGameDir);
    ASSERT_TRUE(other.ok());
    const auto before = os.snapshot();
    const auto folders = os.directoryNames();

    EXPECT_EQ(takeBackup(os, state).result, BackupResult::BackupIncomplete);
    EXPECT_EQ(os.snapshot(), before);
    EXPECT_EQ(os.directoryNames(), folders);

    os.addFile(backup(L"StarCraft.exe"), "old backup");
    const auto withBackup = os.snapshot();
    const BackupOutcome restore = restoreBackup(os, state, {{}, true});
    EXPECT_EQ(restore.result, BackupResult::RestoreFailed);
    EXPECT_EQ(os.snapshot(), withBackup);
    EXPECT_EQ(restoreMessage(restore),
              std::optional<std::wstring>(L"还原没有进行，游戏文件没有任何改动。另一个 Korvelle "
                                          L"正在处理这个游戏目录。请等它完成后再试一次。"));

    other->reset();
    EXPECT_EQ(restoreBackup(os, state, {{}, true}).result, BackupResult::Restored);
}

}  // namespace
}  // namespace korvelle::switching
