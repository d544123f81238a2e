// The game session's use cases against the in-memory platform: outcomes as
// data, recovery once per folder, the dialog only where the caller passes one.
#include "switching/game_session.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/memory/memory_platform.h"
#include "switching/level_table.h"
#include "tests/support/game_folder.h"

namespace korvelle::switching {
namespace {

using platform::memory::FileOp;
using platform::memory::MemoryPlatform;
using platform::memory::StartedProgram;
namespace error = platform::error;

constexpr wchar_t kGameKey[] = L"SOFTWARE\\Blizzard Entertainment\\Starcraft";
const std::wstring kOwnDir = testing::kGameDir;

class GameSessionTest : public ::testing::Test {
protected:
    GameSessionTest() {
        os.setOwnExeDirectory(kOwnDir);
        testing::addPayloads(os);
    }

    std::size_t recoveryLooks() const {
        std::size_t looks = 0;
        for (const auto& call : os.calls()) {
            // The backup's own temporary marker in 备份 is no recovery's.
            if (call.op == FileOp::FileExists && call.path.ends_with(L".korvelle-new") &&
                call.path.find(L"\\备份\\") == std::wstring::npos) {
                ++looks;
            }
        }
        return looks;
    }

    MemoryPlatform os;
    GameSession session{os, os, os, os, testing::payloadCatalogue()};
};

TEST_F(GameSessionTest, StartFindsTheGameRecoversItsFolderOnceAndTakesTheFirstBackup) {
    testing::installOriginals(os);
    // A conversion cut short before its swap: only new files were written.
    os.addFile(kOwnDir + L"STORM.DLL.korvelle-new", "half written");
    os.clearCalls();

    const StartOutcome outcome = session.start();

    EXPECT_TRUE(outcome.identification.gameFound);
    EXPECT_EQ(outcome.identification.gameDir, kOwnDir);
    EXPECT_EQ(outcome.identification.levelIndex, std::nullopt);
    EXPECT_EQ(outcome.backup.result, BackupResult::BackupTaken);
    // One look per game file: the own folder is the game folder, recovered once.
    EXPECT_EQ(recoveryLooks(), static_cast<std::size_t>(kGameFileCount));
    EXPECT_FALSE(os.fileExists(kOwnDir + L"STORM.DLL.korvelle-new"));

    // Later identifications of the same folder do not recover it again.
    os.addFile(kOwnDir + L"STORM.DLL.korvelle-new", "left by someone else");
    os.clearCalls();
    session.identify();
    EXPECT_EQ(recoveryLooks(), 0u);
    EXPECT_EQ(session.start().backup.result, BackupResult::NothingDone);
}

TEST_F(GameSessionTest, LocatedFolderIsRecoveredBeforeItIsIdentified) {
    os.setRegistryString(kGameKey, L"InstallPath", L"E:\\Missing\\");
    EXPECT_FALSE(session.start().identification.gameFound);

    const std::wstring chosen = L"D:\\SC\\";
    os.addFile(chosen + L"StarCraft.exe.korvelle-old", "original executable");
    os.addFile(chosen + L"StarCraft.exe.korvelle-new", "new executable");
    os.queueDialogAnswer(chosen + L"StarCraft.exe");

    const auto identification = session.locate(os);

    ASSERT_TRUE(identification.has_value());
    EXPECT_TRUE(identification->gameFound);
    EXPECT_EQ(session.state().GameDir, chosen);
    EXPECT_FALSE(os.fileExists(chosen + L"StarCraft.exe.korvelle-old"));
    // Found now: the dialog is not shown again.
    EXPECT_EQ(session.locate(os), std::nullopt);
    EXPECT_EQ(os.dialogCalls().size(), 1u);
}

TEST_F(GameSessionTest, AGivenFolderIsRecoveredAndIdentifiedWithoutSearchingOrBackingUp) {
    // The registry names another installation: a given folder must not go there.
    os.setRegistryString(kGameKey, L"InstallPath", L"E:\\Other\\");
    const std::wstring given = L"D:\\SC";
    os.addFile(given + L"\\StarCraft.exe.korvelle-old", "original executable");
    os.addFile(given + L"\\StarCraft.exe.korvelle-new", "new executable");

    const StartOutcome outcome =
        session.start({.folder = given, .firstBackup = false, .wait = LockWait::AFewSeconds});

    EXPECT_FALSE(outcome.folderBusy);
    EXPECT_TRUE(outcome.identification.gameFound);
    EXPECT_EQ(outcome.identification.gameDir, given + L"\\");
    EXPECT_EQ(os.fileBytes(given + L"\\StarCraft.exe"), testing::bytesOf("original executable"));
    ASSERT_FALSE(outcome.identification.files.empty());
    EXPECT_EQ(outcome.backup.result, BackupResult::NothingDone);
    EXPECT_FALSE(os.hasDirectory(given + L"\\备份"));

    // Without a folder: found as at start-up.
    testing::installOriginals(os);
    EXPECT_EQ(
        session.start({.folder = std::nullopt, .firstBackup = false, .wait = LockWait::AFewSeconds})
            .identification.gameDir,
        kOwnDir);
}

// The start-up comparison build digests the executable alone: every way the
// session identifies must honour that, or the comparison compares equal programs.
TEST_F(GameSessionTest, FileCheckingReachesEveryIdentification) {
    testing::installOriginals(os);
    session.setFileChecking(FileChecking::ExecutableOnly);
    const auto checksOneFile = [](const Identification& facts) {
        return facts.files.size() == 1 && facts.files[0].name == L"StarCraft.exe";
    };
    EXPECT_TRUE(checksOneFile(session.start().identification));
    EXPECT_TRUE(checksOneFile(
        session.start({.folder = std::nullopt, .firstBackup = false, .wait = LockWait::AFewSeconds})
            .identification));
    EXPECT_TRUE(checksOneFile(
        session.start({.folder = kOwnDir, .firstBackup = false, .wait = LockWait::AFewSeconds})
            .identification));
    EXPECT_TRUE(checksOneFile(session.look(std::nullopt)));
    EXPECT_TRUE(checksOneFile(session.identify()));
    EXPECT_TRUE(checksOneFile(session.find()));

    session.setFileChecking(FileChecking::AllFiles);
    EXPECT_EQ(session.start().identification.files.size(),
              static_cast<std::size_t>(kGameFileCount));
}

TEST_F(GameSessionTest, UseCasesReturnTheirOutcomes) {
    testing::installOriginals(os);
    session.start();

    const ReplaceOutcome converted = session.convert(12);
    EXPECT_TRUE(converted.ok());
    const Identification converted12 = session.identify();
    EXPECT_EQ(converted12.levelIndex, 12);
    EXPECT_EQ(converted12.filesNotMatching(), 0);

    EXPECT_EQ(session.restore().result, BackupResult::Restored);

    os.failRegistryWrite(L"StarCD", error::kAccessDenied);
    const RegistryImportOutcome imported = session.importRegistry();
    EXPECT_FALSE(imported.ok);
    EXPECT_EQ(imported.failedValueName, L"StarCD");
    EXPECT_EQ(imported.code, error::kAccessDenied);

    os.setStartProgramResult(error::kAccessDenied);
    EXPECT_EQ(session.startGame(), error::kAccessDenied);
    ASSERT_EQ(os.startedPrograms().size(), 1u);
    EXPECT_EQ(os.startedPrograms()[0], (StartedProgram{kOwnDir + L"StarCraft.exe", kOwnDir}));
    EXPECT_EQ(session.gameExecutablePath(), os.startedPrograms()[0].exePath);

    os.setExploreResult(error::kFileNotFound);
    EXPECT_EQ(session.openFolder(), error::kFileNotFound);
    session.clear();
    EXPECT_EQ(session.openFolder(), error::kPathNotFound);
    EXPECT_EQ(os.exploredFolders().size(), 1u);
}

// Another copy holds the game folder at start-up: nothing is recovered or
// backed up, and the next button's finishStart does both once it is free.
TEST_F(GameSessionTest, StartInAFolderHeldByAnotherCopyIsFinishedLater) {
    testing::installOriginals(os);
    os.addFile(kOwnDir + L"STORM.DLL.korvelle-new", "half written");
    auto other = os.lockFolder(kOwnDir);
    ASSERT_TRUE(other.ok());

    const StartOutcome first = session.start();
    EXPECT_TRUE(first.folderBusy);
    // Tried once, never waited for: the window is shown at once.
    EXPECT_EQ(os.waitsForLocks(), 0u);
    EXPECT_TRUE(first.identification.gameFound);
    EXPECT_EQ(first.backup.result, BackupResult::NothingDone);
    EXPECT_TRUE(os.fileExists(kOwnDir + L"STORM.DLL.korvelle-new"));
    EXPECT_FALSE(os.fileExists(kOwnDir + L"备份\\StarCraft.exe"));

    // A window activated again asks without waiting too; still held, still pending.
    const auto activated = session.finishStart(LockWait::Never);
    ASSERT_TRUE(activated.has_value());
    EXPECT_TRUE(activated->folderBusy);
    EXPECT_EQ(os.waitsForLocks(), 0u);

    other->reset();
    const auto finished = session.finishStart();
    ASSERT_TRUE(finished.has_value());
    EXPECT_FALSE(finished->folderBusy);
    EXPECT_EQ(finished->backup.result, BackupResult::BackupTaken);
    EXPECT_FALSE(os.fileExists(kOwnDir + L"STORM.DLL.korvelle-new"));
    EXPECT_FALSE(session.finishStart().has_value());
}

// After a conversion made without a backup the restore says there is none;
// with no backup and no such conversion it stays silent.
// Right after a conversion a file is not read again when it is the very file
// written and checked (same identity and size); the executable, which names
// the level, always is, and the digests serve that one identification only.
TEST_F(GameSessionTest, TheIdentificationAfterAConversionReadsOnlyWhatItCannotTell) {
    testing::installOriginals(os);
    session.start();
    ASSERT_TRUE(session.convert(9).ok());
    const auto sameSizeOther = [&](const std::wstring& name) {
        std::vector<std::uint8_t> bytes = *os.fileBytes(kOwnDir + name);
        bytes.front() ^= 0x20;
        return bytes;
    };
    // In place, same size: the same file as far as identity and size tell.
    ASSERT_EQ(os.saveFile(kOwnDir + L"BATTLE.SNP", sameSizeOther(L"BATTLE.SNP")), error::kSuccess);
    ASSERT_EQ(os.saveFile(kOwnDir + L"StarCraft.exe", sameSizeOther(L"StarCraft.exe")),
              error::kSuccess);
    // Another file of the same size under the name.
    os.addFile(kOwnDir + L"STORM.DLL", sameSizeOther(L"STORM.DLL"));

    const Identification after = session.identify();

    EXPECT_EQ(after.levelIndex, std::nullopt);
    ASSERT_EQ(after.files.size(), 5u);
    EXPECT_EQ(after.files[0].name, L"BATTLE.SNP");
    EXPECT_EQ(after.files[0].levels, std::vector<int>{9});
    EXPECT_EQ(after.files[4].check, FileCheck::Differs);
    EXPECT_TRUE(after.files[4].levels.empty());
    EXPECT_EQ(after.files[1].levels, std::vector<int>{9});

    EXPECT_TRUE(session.identify().files[0].levels.empty());
}

TEST_F(GameSessionTest, RestoreAfterAConversionWithoutABackupSaysThereIsNone) {
    testing::installOriginals(os);
    os.addFile(kOwnDir + L"备份", "a file in the way");
    session.start();
    EXPECT_EQ(session.restore().result, BackupResult::NothingDone);

    ASSERT_TRUE(session.convert(3).ok());
    EXPECT_EQ(session.restore().result, BackupResult::NoBackupToRestore);
}

// Calls that change the folder.
bool wroteAnything(const MemoryPlatform& os) {
    for (const auto& call : os.calls()) {
        switch (call.op) {
            case FileOp::CreateDirectoryPath:
            case FileOp::SetAttributes:
            case FileOp::DeleteFile:
            case FileOp::WriteNewFile:
            case FileOp::CopyFile:
            case FileOp::MoveFile:
                return true;
            default:
                break;
        }
    }
    return false;
}

struct EditionCase {
    const char* name;
    std::vector<std::wstring> files = {};        // under the game folder
    std::vector<std::wstring> directories = {};  // under the game folder
    bool rootExecutable;
    Edition edition;
};

void PrintTo(const EditionCase& c, std::ostream* os) { *os << c.name; }

class EditionTest : public GameSessionTest, public ::testing::WithParamInterface<EditionCase> {};

// Each marker alone makes the folder Remastered, with or without a StarCraft.exe
// at its root; a Remastered folder is never backed up, converted or restored,
// and nothing in it is written (not even the lock file).
TEST_P(EditionTest, MarkersNameTheEditionAndARemasteredFolderIsNeverWritten) {
    const EditionCase& c = GetParam();
    os.addDirectory(kOwnDir);
    if (c.rootExecutable) testing::installOriginals(os);
    for (const std::wstring& file : c.files) os.addFile(kOwnDir + file, "marker");
    for (const std::wstring& directory : c.directories) os.addDirectory(kOwnDir + directory);
    // A recovery would act on this, a backup copy the executable.
    os.addFile(kOwnDir + L"STORM.DLL.korvelle-new", "left over");
    // A Remastered folder without StarCraft.exe is still the one looked at.
    os.setRegistryString(kGameKey, L"InstallPath", L"E:\\Elsewhere\\");
    const auto before = os.snapshot();
    os.clearCalls();

    const StartOutcome started = session.start();
    EXPECT_EQ(started.identification.edition, c.edition);
    EXPECT_EQ(session.remastered(), c.edition == Edition::Remastered);
    if (c.edition == Edition::Classic) return;

    EXPECT_EQ(started.identification.gameDir, kOwnDir);
    EXPECT_EQ(started.identification.gameFound, c.rootExecutable);
    EXPECT_EQ(started.backup.result, BackupResult::NothingDone);
    EXPECT_EQ(session.backupBeforeConversion().status, BackupBeforeConversion::Remastered);
    EXPECT_EQ(session.convert(12).failure, ReplaceFailure::Remastered);
    const BackupOutcome restored = session.restore(true);
    EXPECT_EQ(restored.result, BackupResult::RestoreFailed);
    EXPECT_EQ(restored.replace.failure, ReplaceFailure::Remastered);
    EXPECT_EQ(
        session.start({.folder = kOwnDir, .firstBackup = false, .wait = LockWait::AFewSeconds})
            .identification.edition,
        Edition::Remastered);

    EXPECT_FALSE(wroteAnything(os));
    EXPECT_EQ(os.locksTaken(), 0u);
    EXPECT_EQ(os.snapshot(), before);
}

const EditionCase kEditionCases[] = {
    {.name = "build_info",
     .files = {L".build.info"},
     .rootExecutable = false,
     .edition = Edition::Remastered},
    {.name = "build_info_with_root_exe",
     .files = {L".build.info"},
     .rootExecutable = true,
     .edition = Edition::Remastered},
    {.name = "x86_exe",
     .files = {L"x86\\StarCraft.exe"},
     .rootExecutable = false,
     .edition = Edition::Remastered},
    {.name = "x86_exe_with_root_exe",
     .files = {L"x86\\StarCraft.exe"},
     .rootExecutable = true,
     .edition = Edition::Remastered},
    {.name = "x86_64_exe",
     .files = {L"x86_64\\StarCraft.exe"},
     .rootExecutable = false,
     .edition = Edition::Remastered},
    {.name = "x86_64_exe_with_root_exe",
     .files = {L"x86_64\\StarCraft.exe"},
     .rootExecutable = true,
     .edition = Edition::Remastered},
    {.name = "data_store",
     .directories = {L"Data\\data"},
     .rootExecutable = false,
     .edition = Edition::Remastered},
    {.name = "data_store_with_root_exe",
     .directories = {L"Data\\data"},
     .rootExecutable = true,
     .edition = Edition::Remastered},
    {.name = "classic_with_maps_in_data",
     .files = {L"Data\\Maps\\(2)Lost Temple.scm"},
     .directories = {L"Data"},
     .rootExecutable = true,
     .edition = Edition::Classic},
    {.name = "classic_with_x86_folder_only",
     .directories = {L"x86", L"x86_64"},
     .rootExecutable = true,
     .edition = Edition::Classic},
};

INSTANTIATE_TEST_SUITE_P(Markers, EditionTest, ::testing::ValuesIn(kEditionCases),
                         [](const ::testing::TestParamInfo<EditionCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace korvelle::switching
