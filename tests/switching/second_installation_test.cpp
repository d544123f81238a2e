// A second installation made from the game folder: every name hard-linked or
// copied, the folders the game writes into always copied, the five files
// written at the level in the new folder only, the game folder never written,
// and all or nothing whatever call fails.
#include "switching/second_installation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/memory/dying_file_system.h"
#include "switching/unfinished_copy.h"
#include "tests/support/game_folder.h"

namespace korvelle::switching::testing {
namespace {

namespace attributes = platform::attributes;
namespace error = platform::error;
using platform::memory::FaultEffect;
using platform::memory::FileOp;
using platform::memory::FileSnapshot;

const std::wstring kTarget = L"C:\\Ladder\\SC116\\";
constexpr int kLevel = 12;  // 1.16.1

// Beside the five files: an archive, maps with replays, the player's
// characters and saved games, a read-only file, and what is never copied.
const std::vector<std::pair<std::wstring, std::string>> kExtraFiles{
    {L"StarDat.mpq", std::string(3000, 'd')},     {L"maps\\(2)Lost Temple.scm", "map"},
    {L"maps\\replays\\LastReplay.rep", "replay"}, {L"characters\\Player.spc", "character"},
    {L"save\\Game1.snx", "saved game"},           {L"readme.txt", "read me"},
};

void populate(MemoryFileSystem& files) {
    installOriginals(files);
    for (const auto& [name, bytes] : kExtraFiles) files.addFile(kGameDir + name, bytes);
    files.setAttributes(kGameDir + L"readme.txt", attributes::kReadOnly);
    files.addFile(kGameDir + L"备份\\StarCraft.exe", "the backup");
    // Left by a killed copy: nobody holds it.
    files.addFile(kGameDir + L"korvelle.lock", "");
    files.clearCalls();
}

// The game folder's files, nothing else.
FileSnapshot gameFolderOf(const MemoryFileSystem& files) {
    FileSnapshot game;
    for (auto& [path, state] : files.snapshot()) {
        if (path.rfind(kGameDir, 0) == 0) game[path] = state;
    }
    return game;
}

// Any file or folder at or below path.
bool holdsAnythingAt(const MemoryFileSystem& files, const std::wstring& path) {
    const std::wstring folded = platform::memory::foldCase(path);
    const auto under = [&](const std::wstring& name) {
        return platform::memory::foldCase(name).rfind(folded, 0) == 0;
    };
    const auto names = files.fileNames();
    const auto folders = files.directoryNames();
    return std::any_of(names.begin(), names.end(), under) ||
           std::any_of(folders.begin(), folders.end(), under);
}

class SecondInstallation : public ::testing::Test {
protected:
    SecondInstallation() {
        addPayloads(payloads);
        populate(files);
    }

    CopyOutcome copy(const std::wstring& target = kTarget) { return copyIn(files, target); }
    CopyOutcome copyIn(MemoryFileSystem& fs, const std::wstring& target = kTarget) {
        return copyInstallation(fs, payloads, payloadCatalogue(), kGameDir, target, kLevel);
    }
    FileSnapshot gameFolder() const { return gameFolderOf(files); }

    std::string bytesAt(const std::wstring& path) const {
        const auto bytes = files.fileBytes(path);
        return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
    }

    MemoryFileSystem files;
    MemoryPayloadStore payloads;
};

TEST_F(SecondInstallation, LinksWhereTheVolumeAllowsCopiesWhatTheGameWritesAndReplacesTheFive) {
    files.requireFolderLock(true);
    const FileSnapshot before = gameFolder();

    const CopyOutcome outcome = copy();

    ASSERT_TRUE(outcome.ok()) << static_cast<int>(outcome.failure) << " " << outcome.code;
    EXPECT_EQ(gameFolder(), before);
    for (int number = 1; number <= 5; ++number) {
        const std::wstring name = kConversionFileNames[number - 1];
        EXPECT_EQ(bytesAt(kTarget + name), payloadContent(kLevel, number)) << narrow(name);
        EXPECT_EQ(files.linkCount(kTarget + name), 1u) << narrow(name);
    }
    for (const auto& [name, bytes] : kExtraFiles) EXPECT_EQ(bytesAt(kTarget + name), bytes);
    EXPECT_EQ(files.linkCount(kTarget + L"StarDat.mpq"), 2u);
    EXPECT_EQ(files.linkCount(kTarget + L"maps\\(2)Lost Temple.scm"), 2u);
    for (const wchar_t* copied : {L"maps\\replays\\LastReplay.rep", L"characters\\Player.spc",
                                  L"save\\Game1.snx", L"readme.txt"}) {
        EXPECT_EQ(files.linkCount(kTarget + copied), 1u) << narrow(copied);
    }
    EXPECT_EQ(files.fileAttributes(kTarget + L"readme.txt"), attributes::kReadOnly);
    EXPECT_EQ(outcome.linkedFiles, 2u);
    EXPECT_EQ(outcome.copiedFiles, 4u);
    EXPECT_FALSE(files.hasDirectory(kTarget + L"备份"));
    EXPECT_FALSE(files.hasFile(kTarget + L"korvelle.lock"));
    EXPECT_FALSE(holdsTemporaries(files));
    EXPECT_FALSE(files.folderLocked(kGameDir));

    // The game folder is only ever read.
    for (const auto& call : files.calls()) {
        const bool reads = call.op == FileOp::ListDirectory || call.op == FileOp::FileExists ||
                           call.op == FileOp::DirectoryExists || call.op == FileOp::MapReadOnly ||
                           call.op == FileOp::FolderLockHeld || call.op == FileOp::FileIdentity ||
                           call.op == FileOp::ListNames || call.op == FileOp::CopyAsItself ||
                           call.op == FileOp::LinkAsItself;
        if (call.path.rfind(kGameDir, 0) == 0) {
            EXPECT_TRUE(reads) << narrow(call.path);
        }
        if (!call.target.empty()) {
            EXPECT_EQ(call.target.rfind(kGameDir, 0), std::wstring::npos);
        }
    }
}

TEST_F(SecondInstallation, WritingIntoTheCopiedFoldersLeavesTheGameFoldersFilesAsTheyWere) {
    ASSERT_TRUE(copy().ok());

    for (const wchar_t* name :
         {L"maps\\replays\\LastReplay.rep", L"characters\\Player.spc", L"save\\Game1.snx"}) {
        const std::string original = bytesAt(kGameDir + name);
        ASSERT_EQ(files.saveFile(kTarget + name, bytesOf("played in the copy")), error::kSuccess);
        EXPECT_EQ(bytesAt(kGameDir + name), original) << narrow(name);
    }
    // What a link would have done instead: the other installation changes too.
    ASSERT_EQ(files.saveFile(kTarget + L"StarDat.mpq", bytesOf("patched")), error::kSuccess);
    EXPECT_EQ(bytesAt(kGameDir + L"StarDat.mpq"), "patched");
}

TEST_F(SecondInstallation, WithoutHardLinksEveryFileIsCopied) {
    files.setHardLinksAllowed(L"C:", false);
    const FileSnapshot before = gameFolder();

    const CopyOutcome outcome = copy();

    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(gameFolder(), before);
    EXPECT_EQ(outcome.linkedFiles, 0u);
    EXPECT_EQ(outcome.copiedFiles, 6u);
    for (const auto& [name, bytes] : kExtraFiles) {
        EXPECT_EQ(bytesAt(kTarget + name), bytes);
        EXPECT_EQ(files.linkCount(kTarget + name), 1u) << narrow(name);
    }
    // Told once: the volume is not asked again for every file.
    const auto& calls = files.calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const auto& c) { return c.op == FileOp::LinkAsItself; }),
              1);
}

TEST_F(SecondInstallation, LinksInTheGameFolderAreLeftOutAndNamed) {
    files.addFile(kGameDir + L"maps\\elsewhere\\outside.scm", "outside");
    files.markReparsePoint(kGameDir + L"maps\\elsewhere");
    files.addFile(kGameDir + L"linked.ini", "outside",
                  attributes::kArchive | attributes::kReparsePoint);
    // Listed as the file it leads to, as Wine lists a link to a file: the one
    // open that would copy it tells, linked or copied.
    files.addFile(L"C:\\Outside\\victim.scm", "victim");
    files.addFile(L"C:\\Outside\\victim.rep", "victim");
    files.addLink(kGameDir + L"maps\\victim.scm", L"C:\\Outside\\victim.scm");
    files.addLink(kGameDir + L"maps\\replays\\victim.rep", L"C:\\Outside\\victim.rep");
    files.listLinksAsTheirTargets(true);

    const CopyOutcome outcome = copy();

    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome.leftOut,
              (std::vector<std::wstring>{L"linked.ini", L"maps\\elsewhere\\",
                                         L"maps\\replays\\victim.rep", L"maps\\victim.scm"}));
    EXPECT_EQ(outcome.linkedFiles, 2u);
    EXPECT_EQ(outcome.copiedFiles, 4u);
    EXPECT_FALSE(files.hasDirectory(kTarget + L"maps\\elsewhere"));
    EXPECT_FALSE(files.hasFile(kTarget + L"linked.ini"));
    EXPECT_FALSE(files.hasFile(kTarget + L"maps\\victim.scm"));
    EXPECT_FALSE(files.hasFile(kTarget + L"maps\\replays\\victim.rep"));
    EXPECT_TRUE(files.hasFile(kTarget + L"maps\\(2)Lost Temple.scm"));
    EXPECT_EQ(files.linkCount(L"C:\\Outside\\victim.scm"), 1u);
}

// Each file is looked at once, by the call that links or copies it: the plan
// opens none of them.
TEST_F(SecondInstallation, EachFileIsOpenedOnce) {
    ASSERT_TRUE(copy().ok());

    for (const auto& [name, bytes] : kExtraFiles) {
        const auto& calls = files.calls();
        const auto onFile = std::count_if(calls.begin(), calls.end(), [&](const auto& call) {
            return call.path == kGameDir + name;
        });
        EXPECT_EQ(onFile, 1) << narrow(name);
    }
}

struct Refusal {
    const char* name;
    std::function<void(MemoryFileSystem&)> setUp;
    std::wstring target;
    CopyFailure failure;
    std::wstring fileName = {};
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class CopyRefusal : public SecondInstallation, public ::testing::WithParamInterface<Refusal> {};

TEST_P(CopyRefusal, ChangesNothingAnywhere) {
    const Refusal& r = GetParam();
    r.setUp(files);
    // Another copy's lock, held for the length of the test where asked for.
    std::unique_ptr<platform::FolderLock> held;
    if (std::string(r.name) == "lock_held") {
        auto lock = files.lockFolder(kGameDir);
        ASSERT_TRUE(lock.ok());
        held = std::move(lock.value());
    }
    const FileSnapshot before = files.snapshot();
    const auto folders = files.directoryNames();
    files.clearCalls();

    const CopyOutcome outcome = copy(r.target);

    EXPECT_EQ(outcome.failure, r.failure);
    EXPECT_EQ(outcome.fileName, r.fileName);
    EXPECT_EQ(files.snapshot(), before);
    EXPECT_EQ(files.directoryNames(), folders);
    for (const auto& call : files.calls()) {
        EXPECT_TRUE(call.op == FileOp::ListDirectory || call.op == FileOp::ListNames ||
                    call.op == FileOp::FileExists || call.op == FileOp::DirectoryExists ||
                    call.op == FileOp::FolderLockHeld || call.op == FileOp::FileIdentity)
            << narrow(call.path);
    }
}

const Refusal kRefusals[] = {
    {.name = "leftover",
     .setUp = [](MemoryFileSystem& f) { f.addFile(kGameDir + L"STORM.DLL.korvelle-new", "half"); },
     .target = kTarget,
     .failure = CopyFailure::SourceBusy,
     .fileName = L"STORM.DLL.korvelle-new"},
    {.name = "lock_held",
     .setUp = [](MemoryFileSystem&) {},
     .target = kTarget,
     .failure = CopyFailure::SourceBusy},
    {.name = "remastered",
     .setUp = [](MemoryFileSystem& f) { f.addFile(kGameDir + L".build.info", "x"); },
     .target = kTarget,
     .failure = CopyFailure::Remastered},
    {.name = "remastered_data_store",
     .setUp = [](MemoryFileSystem& f) { f.addDirectory(kGameDir + L"Data\\data"); },
     .target = kTarget,
     .failure = CopyFailure::Remastered},
    {.name = "target_holds_a_file",
     .setUp = [](MemoryFileSystem& f) { f.addFile(kTarget + L"notes.txt", "mine"); },
     .target = kTarget,
     .failure = CopyFailure::TargetNotEmpty},
    {.name = "target_holds_an_empty_folder",
     .setUp = [](MemoryFileSystem& f) { f.addDirectory(kTarget + L"empty"); },
     .target = kTarget,
     .failure = CopyFailure::TargetNotEmpty},
    {.name = "target_is_a_file",
     .setUp = [](MemoryFileSystem& f) { f.addFile(L"C:\\Ladder\\SC116", "a file"); },
     .target = kTarget,
     .failure = CopyFailure::TargetNotEmpty},
    {.name = "target_is_the_game_folder",
     .setUp = [](MemoryFileSystem&) {},
     .target = L"c:\\games\\starcraft\\",
     .failure = CopyFailure::TargetInsideGame},
    {.name = "target_inside_the_game_folder",
     .setUp = [](MemoryFileSystem&) {},
     .target = kGameDir + L"Ladder\\",
     .failure = CopyFailure::TargetInsideGame},
    {.name = "game_folder_inside_the_target",
     .setUp = [](MemoryFileSystem&) {},
     .target = L"C:\\Games\\",
     .failure = CopyFailure::GameInsideTarget},
};

INSTANTIATE_TEST_SUITE_P(EachRefusal, CopyRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SecondInstallation, ABuildLackingAPayloadChangesNothing) {
    MemoryPayloadStore partial;
    addPayloads(partial, payloadName(kLevel, 2));
    const FileSnapshot before = files.snapshot();

    const CopyOutcome outcome =
        copyInstallation(files, partial, payloadCatalogue(), kGameDir, kTarget, kLevel);

    EXPECT_EQ(outcome.failure, CopyFailure::PayloadMissing);
    EXPECT_EQ(outcome.fileName, payloadName(kLevel, 2));
    EXPECT_EQ(files.snapshot(), before);
    EXPECT_FALSE(holdsAnythingAt(files, L"C:\\Ladder"));
}

// Every call of a whole copy fails once in turn: the copy is then either
// whole, or gone with the folders it made; the game folder never changes.
struct FaultCase {
    const char* name;
    bool hardLinks;
    bool targetExists;  // an empty folder is there already, and stays
    platform::ErrorCode code;
    FaultEffect effect;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FailureAtEachCall : public SecondInstallation,
                          public ::testing::WithParamInterface<FaultCase> {
protected:
    void prepare(MemoryFileSystem& fs) {
        // Every change in the new folder under its lock, as the Win32 file system requires.
        fs.requireFolderLock(true);
        fs.setHardLinksAllowed(L"C:", GetParam().hardLinks);
        if (GetParam().targetExists) fs.addDirectory(kTarget);
        fs.clearCalls();
    }
};

TEST_P(FailureAtEachCall, LeavesAWholeCopyOrNoneAndTheGameFolderAsItWas) {
    const FaultCase& c = GetParam();
    prepare(files);
    ASSERT_TRUE(copy().ok());
    const std::size_t callCount = files.calls().size();
    const FileSnapshot whole = files.snapshot();
    ASSERT_GT(callCount, 30u);

    std::size_t failures = 0;
    for (std::size_t at = 0; at < callCount; ++at) {
        SCOPED_TRACE("call " + std::to_string(at));
        MemoryFileSystem fs;
        populate(fs);
        prepare(fs);
        const FileSnapshot before = gameFolderOf(fs);
        fs.failCall(at, c.code, c.effect);

        const CopyOutcome outcome = copyIn(fs);

        EXPECT_TRUE(gameFolderOf(fs) == before) << "the game folder is as it was";
        EXPECT_FALSE(fs.folderLocked(kGameDir));
        if (outcome.ok()) {
            EXPECT_TRUE(fs.snapshot() == whole) << "a copy that succeeded is whole";
            continue;
        }
        ++failures;
        EXPECT_FALSE(outcome.removeIncomplete);
        // Nothing inside the new folder; the folder itself only if it was there before.
        EXPECT_FALSE(holdsAnythingAt(fs, kTarget + L"\\"));
        EXPECT_EQ(fs.hasDirectory(kTarget), c.targetExists);
        EXPECT_EQ(fs.hasDirectory(L"C:\\Ladder"), c.targetExists);
    }
    // The faults reached the copy (a check that fails may only cost a retry).
    EXPECT_GT(failures, 0u);
}

// Killed at any call (no clean-up runs, the lock file stays), the copy is done
// again by the next one from the same game folder: the names the unfinished one
// made go, never through a link, and the copy ends whole. From another game
// folder it is refused, saying whose copy it is.
TEST_F(SecondInstallation, AKilledCopyIsDoneAgainByTheNextFromTheSameGameFolder) {
    files.requireFolderLock(true);
    std::size_t calls = 0;
    {
        platform::memory::DyingFileSystem counting(files,
                                                   platform::memory::DyingFileSystem::kNever);
        ASSERT_TRUE(
            copyInstallation(counting, payloads, payloadCatalogue(), kGameDir, kTarget, kLevel)
                .ok());
        calls = counting.callCount();
    }
    const FileSnapshot whole = files.snapshot();
    bool sawUnfinished = false;
    for (std::size_t killAt = 0; killAt < calls; ++killAt) {
        SCOPED_TRACE("killed at call " + std::to_string(killAt));
        MemoryFileSystem fs;
        populate(fs);
        fs.requireFolderLock(true);
        {
            platform::memory::DyingFileSystem dying(fs, killAt);
            copyInstallation(dying, payloads, payloadCatalogue(), kGameDir, kTarget, kLevel);
        }
        if (readUnfinishedCopy(fs, kTarget)) {
            sawUnfinished = true;
            const CopyOutcome elsewhere =
                copyInstallation(fs, payloads, payloadCatalogue(), L"C:\\Other\\", kTarget, kLevel);
            EXPECT_EQ(elsewhere.failure, CopyFailure::TargetNotEmpty);
            EXPECT_EQ(elsewhere.unfinishedFrom, kGameDir);
        }

        const CopyOutcome again = copyIn(fs);

        EXPECT_TRUE(again.ok()) << static_cast<int>(again.failure) << " " << narrow(again.fileName);
        EXPECT_TRUE(fs.snapshot() == whole) << "the copy done again is whole";
    }
    EXPECT_TRUE(sawUnfinished);
}

// A name the unfinished copy did not make, or one it made that is now a link
// elsewhere: never removed nor followed, and the refusal says which.
TEST_F(SecondInstallation, AnUnfinishedCopyWithANameOfAnotherIsNotCleared) {
    files.requireFolderLock(true);
    files.addFile(kTarget + kUnfinishedCopyMarker,
                  unfinishedCopyBytes({kGameDir, {L"maps", L"maps\\(2)Lost Temple.scm"}}));
    files.addFile(L"C:\\Outside\\precious.scm", "precious");
    files.addLink(kTarget + L"maps", L"C:\\Outside");
    files.addFile(kTarget + L"notes.txt", "the user's");
    const FileSnapshot before = files.snapshot();

    const CopyOutcome outcome = copy();

    EXPECT_EQ(outcome.failure, CopyFailure::TargetNotEmpty);
    EXPECT_EQ(outcome.unfinishedFrom, kGameDir);
    EXPECT_EQ(files.fileBytes(L"C:\\Outside\\precious.scm"), bytesOf("precious"));
    EXPECT_EQ(files.fileBytes(kTarget + L"notes.txt"), bytesOf("the user's"));
    EXPECT_TRUE(files.hasFile(kTarget + kUnfinishedCopyMarker));
}

const FaultCase kFaultCases[] = {
    {.name = "linked_new_folder",
     .hardLinks = true,
     .targetExists = false,
     .code = error::kAccessDenied,
     .effect = FaultEffect::Immediate},
    {.name = "copied_new_folder",
     .hardLinks = false,
     .targetExists = false,
     .code = error::kAccessDenied,
     .effect = FaultEffect::Immediate},
    {.name = "copied_disk_full_part_way",
     .hardLinks = false,
     .targetExists = false,
     .code = error::kDiskFull,
     .effect = FaultEffect::HalfWritten},
    {.name = "linked_into_an_empty_folder",
     .hardLinks = true,
     .targetExists = true,
     .code = error::kWriteFault,
     .effect = FaultEffect::Immediate},
};

INSTANTIATE_TEST_SUITE_P(EveryCall, FailureAtEachCall, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvelle::switching::testing
