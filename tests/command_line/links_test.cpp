// Names in the game folder that lead elsewhere: for each operation and each
// kind of link, the command refuses or goes on, and the file outside is left
// exactly as it was. The in-memory file system follows links as Windows does,
// so without the checks these writes would land outside.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "command_line/command_runner.h"
#include "elevation/elevation_offer.h"
#include "operations/child_outcome.h"
#include "platform/memory/memory_platform.h"
#include "tests/support/game_folder.h"
#include "tests/support/numbered_wording.h"
#include "tests/support/reason_code.h"
#include "texts/language.h"

namespace korvelle::command_line {
namespace {

using platform::memory::FileLock;
using platform::memory::FileSnapshot;
using platform::memory::MemoryPlatform;
using switching::testing::addPayloads;
using switching::testing::installAtLevel;
using switching::testing::installOriginals;
using switching::testing::kGameDir;
using switching::testing::payloadContent;
namespace error = platform::error;
namespace attributes = platform::attributes;

const std::wstring kOutside = L"C:\\Outside\\";

// Files outside the game folder, named as the game's, a backup's list and a lock.
void addOutsideFiles(MemoryPlatform& os) {
    for (const auto& file : switching::testing::kInstalledFiles)
        os.addFile(kOutside + file.name, "outside " + switching::testing::narrow(file.name));
    os.addFile(kOutside + L"victim.ini", "precious");
}

FileSnapshot outsideFiles(const MemoryPlatform& os) {
    FileSnapshot outside;
    for (const auto& [path, state] : os.snapshot()) {
        if (path.rfind(kOutside, 0) == 0) outside[path] = state;
    }
    return outside;
}

using test_wording::said;
using test_wording::words;

CommandReport run(MemoryPlatform& os, CommandKind kind, int level = -1, bool noBackupOk = false) {
    const CommandEnvironment environment{os.platform(), switching::testing::payloadCatalogue()};
    CommandRequest request;
    request.kind = kind;
    request.levelIndex = level;
    request.noBackupOk = noBackupOk;
    request.gameDir = kGameDir;
    return runCommand(request, environment);
}

// A complete backup of level 9, taken by the tool itself.
void takeBackupOfLevel(MemoryPlatform& os, int level) {
    installAtLevel(os, level);
    ASSERT_EQ(run(os, CommandKind::To, 3).exitCode, ExitCode::Done);
}

struct LinkCase {
    const char* name;
    std::function<void(MemoryPlatform&)> setUp;
    CommandKind command;
    int level;
    bool noBackupOk;
    ExitCode exit;
    const char* reason;  // nullptr: none
    // Text the message must hold (the name it refuses for).
    const wchar_t* named;
    const wchar_t* levelAfter;  // the level the executable names afterwards
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkTable : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkTable, RefusesOrGoesOnAndLeavesTheOutsideUntouched) {
    const LinkCase& c = GetParam();
    MemoryPlatform os;
    addPayloads(os);
    addOutsideFiles(os);
    c.setUp(os);
    os.requireFolderLock(true);
    const FileSnapshot before = outsideFiles(os);

    const CommandReport report = run(os, c.command, c.level, c.noBackupOk);

    EXPECT_EQ(report.exitCode, c.exit) << said(report.message);
    EXPECT_EQ(test_reasons::codeOf(report.reason), c.reason ? c.reason : "")
        << said(report.message);
    if (c.named) {
        EXPECT_NE(said(report.message).find(c.named), std::wstring::npos) << said(report.message);
    }
    EXPECT_EQ(outsideFiles(os), before) << "a file outside the game folder changed";
    EXPECT_EQ(run(os, CommandKind::Identify).level.value_or(L""), c.levelAfter);
    EXPECT_FALSE(os.folderLocked(kGameDir));
    if (std::string(c.name).rfind("lock_", 0) != 0) {
        EXPECT_FALSE(os.hasFile(kGameDir + L"korvelle.lock")) << "the lock file stays behind";
    }
}

const auto kBackupLinkedOut = [](MemoryPlatform& os) {
    installOriginals(os);
    os.addLink(kGameDir + L"备份", kOutside);
};
const auto kBackupLinkedToAMarker = [](MemoryPlatform& os) {
    installAtLevel(os, 3);
    installAtLevel(os, 9, kOutside);  // looks like a complete backup of 1.15.1
    os.addLink(kGameDir + L"备份", kOutside);
};

INSTANTIATE_TEST_SUITE_P(
    Links, LinkTable,
    ::testing::Values(
        // The backup folder is a link: no backup there, the conversion asks
        // (here: refuses without --no-backup-ok) or goes on, the restore refuses.
        LinkCase{"backup_link_to", kBackupLinkedOut, CommandKind::To, 9, false, ExitCode::Refused,
                 "no-backup", L"“备份”文件夹是一个链接", L""},
        LinkCase{"backup_link_to_no_backup_ok", kBackupLinkedOut, CommandKind::To, 9, true,
                 ExitCode::Done, nullptr, nullptr, L"1.15.1"},
        LinkCase{"backup_link_to_known_level",
                 [](MemoryPlatform& os) {
                     installAtLevel(os, 5);
                     os.addLink(kGameDir + L"备份", kOutside);
                 },
                 CommandKind::To, 9, false, ExitCode::Done, nullptr, nullptr, L"1.15.1"},
        LinkCase{"backup_link_restore", kBackupLinkedToAMarker, CommandKind::Restore, -1, false,
                 ExitCode::Refused, "backup-link", L"“备份”文件夹是一个链接", L"1.11"},
        LinkCase{"backup_link_to_a_marker", kBackupLinkedToAMarker, CommandKind::To, 7, false,
                 ExitCode::Done, nullptr, nullptr, L"1.14"},
        // A game file is a link: refused before anything changes, naming it.
        LinkCase{"game_file_link_to",
                 [](MemoryPlatform& os) {
                     installAtLevel(os, 5);
                     os.deleteFile(kGameDir + L"STORM.DLL");
                     os.addLink(kGameDir + L"STORM.DLL", kOutside + L"STORM.DLL");
                     os.addFile(kGameDir + L"备份\\StarCraft.exe", payloadContent(5, 4));
                 },
                 CommandKind::To, 9, false, ExitCode::Refused, "file-link", L"“STORM.DLL”",
                 L"1.13"},
        LinkCase{"game_file_link_restore",
                 [](MemoryPlatform& os) {
                     takeBackupOfLevel(os, 9);
                     os.deleteFile(kGameDir + L"STORM.DLL");
                     os.addLink(kGameDir + L"STORM.DLL", kOutside + L"STORM.DLL");
                 },
                 CommandKind::Restore, -1, false, ExitCode::Refused, "file-link", L"“STORM.DLL”",
                 L"1.11"},
        // A leftover temporary that is a link: never deleted, the conversion refuses.
        LinkCase{"temporary_link_identify",
                 [](MemoryPlatform& os) {
                     installAtLevel(os, 9);
                     os.addLink(kGameDir + L"STORM.DLL.korvelle-new", kOutside + L"victim.ini");
                 },
                 CommandKind::Identify, -1, false, ExitCode::Refused, "file-link",
                 L"“STORM.DLL.korvelle-new”", L"1.15.1"},
        LinkCase{"temporary_link_to",
                 [](MemoryPlatform& os) {
                     takeBackupOfLevel(os, 9);
                     os.addLink(kGameDir + L"STORM.DLL.korvelle-new", kOutside + L"victim.ini");
                 },
                 CommandKind::To, 12, false, ExitCode::Refused, "file-link",
                 L"“STORM.DLL.korvelle-new”", L"1.11"},
        LinkCase{"backup_temporary_link_to",
                 [](MemoryPlatform& os) {
                     installOriginals(os);
                     os.addLink(kGameDir + L"备份\\StarCraft.exe.korvelle-new",
                                kOutside + L"victim.ini");
                 },
                 CommandKind::To, 9, true, ExitCode::Done, nullptr, nullptr, L"1.15.1"},
        // Hard links: a copy in the backup folder is a backup taken, never
        // written again; a game file with a second name outside is replaced by
        // a new file, never written in place.
        LinkCase{"backup_copy_hard_link",
                 [](MemoryPlatform& os) {
                     installOriginals(os);
                     os.addHardLink(kGameDir + L"备份\\STORM.DLL", kOutside + L"STORM.DLL");
                 },
                 CommandKind::To, 9, true, ExitCode::Done, nullptr, nullptr, L"1.15.1"},
        LinkCase{"game_file_hard_link",
                 [](MemoryPlatform& os) {
                     installAtLevel(os, 5);
                     os.deleteFile(kGameDir + L"STORM.DLL");
                     os.addHardLink(kGameDir + L"STORM.DLL", kOutside + L"STORM.DLL");
                 },
                 CommandKind::To, 9, false, ExitCode::Done, nullptr, nullptr, L"1.15.1"},
        // The lock's name taken by a link or a folder: refused at once, no file touched.
        LinkCase{"lock_link_identify",
                 [](MemoryPlatform& os) {
                     installAtLevel(os, 9);
                     os.addLink(kGameDir + L"korvelle.lock", kOutside + L"victim.ini");
                 },
                 CommandKind::Identify, -1, false, ExitCode::Done, nullptr, nullptr, L"1.15.1"},
        LinkCase{"lock_link_to",
                 [](MemoryPlatform& os) {
                     installAtLevel(os, 9);
                     os.addLink(kGameDir + L"korvelle.lock", kOutside + L"victim.ini");
                 },
                 CommandKind::To, 12, false, ExitCode::Refused, "lock-blocked", L"“korvelle.lock”",
                 L"1.15.1"},
        LinkCase{"lock_folder_restore",
                 [](MemoryPlatform& os) {
                     installAtLevel(os, 9);
                     os.addDirectory(kGameDir + L"korvelle.lock");
                 },
                 CommandKind::Restore, -1, false, ExitCode::Refused, "lock-blocked",
                 L"“korvelle.lock”", L"1.15.1"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// Nothing in the game folder is trusted: a temporary of each kind that is a
// link or a second name of another file, beside a leftover that would make
// the start undo a swap, is left alone with every game file, and the start
// says so; so is every command after it.
struct LinkedTemporaryCase {
    const char* name;
    const wchar_t* temporary;  // of the executable, as a conversion spells it
    const wchar_t* beside;     // a plain leftover of BATTLE.SNP
    bool hardLink;
};

void PrintTo(const LinkedTemporaryCase& c, std::ostream* os) { *os << c.name; }

class LinkedTemporary : public ::testing::TestWithParam<LinkedTemporaryCase> {};

TEST_P(LinkedTemporary, IsLeftAloneWithTheGameFilesAndTheStartSaysSo) {
    const LinkedTemporaryCase& c = GetParam();
    MemoryPlatform os;
    addPayloads(os);
    addOutsideFiles(os);
    installOriginals(os);
    os.addFile(kGameDir + c.beside, "leftover");
    const std::wstring temporary = kGameDir + c.temporary;
    if (c.hardLink) {
        os.addHardLink(temporary, kOutside + L"victim.ini");
    } else {
        os.addLink(temporary, kOutside + L"victim.ini");
    }
    os.requireFolderLock(true);
    const FileSnapshot before = os.snapshot();

    for (CommandKind kind : {CommandKind::Identify, CommandKind::To, CommandKind::Restore}) {
        const CommandReport report = run(os, kind, kind == CommandKind::To ? 9 : -1, true);

        EXPECT_EQ(report.exitCode, ExitCode::Refused) << said(report.message);
        EXPECT_EQ(report.reason, operations::Reason::FileLink) << said(report.message);
        EXPECT_NE(said(report.message).find(std::wstring(L"“") + c.temporary + L"”"),
                  std::wstring::npos)
            << said(report.message);
        EXPECT_NE(said(report.message).find(L"游戏文件保持原样"), std::wstring::npos)
            << said(report.message);
        // As the window that ran it elevated is told.
        const operations::Result told = operations::readChildOutcome(report.childOutcome, 1);
        EXPECT_EQ(told.reason, operations::Reason::FileLink);
        ASSERT_TRUE(told.opened.has_value());
        EXPECT_EQ(told.opened->recovery.linkedTemporary, c.temporary);
        EXPECT_EQ(os.snapshot(), before) << "something changed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, LinkedTemporary,
    ::testing::Values(LinkedTemporaryCase{"new_link", L"starcraft.exe.korvelle-new",
                                          L"BATTLE.SNP.korvelle-old", false},
                      LinkedTemporaryCase{"new_hard_link", L"starcraft.exe.korvelle-new",
                                          L"BATTLE.SNP.korvelle-old", true},
                      LinkedTemporaryCase{"old_link", L"starcraft.exe.korvelle-old",
                                          L"BATTLE.SNP.korvelle-new", false},
                      LinkedTemporaryCase{"old_hard_link", L"starcraft.exe.korvelle-old",
                                          L"BATTLE.SNP.korvelle-new", true},
                      LinkedTemporaryCase{"none_link", L"starcraft.exe.korvelle-none",
                                          L"BATTLE.SNP.korvelle-new", false},
                      LinkedTemporaryCase{"none_hard_link", L"starcraft.exe.korvelle-none",
                                          L"BATTLE.SNP.korvelle-new", true}),
    [](const ::testing::TestParamInfo<LinkedTemporaryCase>& info) {
        return std::string(info.param.name);
    });

// A plain leftover says the same as a link would: the undo it asks for takes
// the game file away only by renaming it, and names where it is kept.
TEST(PlainTemporary, MakesTheUndoKeepTheGameFileAndSayWhere) {
    for (const wchar_t* marker : {L"starcraft.exe.korvelle-none", L"starcraft.exe.korvelle-old"}) {
        SCOPED_TRACE(
            std::string(std::wstring_view(marker).begin(), std::wstring_view(marker).end()));
        MemoryPlatform os;
        addPayloads(os);
        installOriginals(os);
        const auto original = os.fileBytes(kGameDir + L"StarCraft.exe");
        os.addFile(kGameDir + marker, "");
        os.addFile(kGameDir + L"BATTLE.SNP.korvelle-new", "leftover");
        os.requireFolderLock(true);

        const CommandReport report = run(os, CommandKind::Identify);

        EXPECT_EQ(os.fileBytes(kGameDir + L"StarCraft.exe.korvelle-undone"), original);
        EXPECT_NE(said(report.message).find(L"“starcraft.exe.korvelle-undone”"), std::wstring::npos)
            << said(report.message);
        EXPECT_FALSE(os.hasFile(kGameDir + L"BATTLE.SNP.korvelle-new"));
        EXPECT_FALSE(os.hasFile(kGameDir + marker));
    }
}

// A lock file nobody holds is what a kill or a power loss leaves (or a copy
// from read-only media): taken over whatever its attributes. One another
// process holds keeps the folder busy.
struct StaleLockCase {
    const char* name;
    std::uint32_t attrs;
    bool heldElsewhere;
    ExitCode exit;
    const char* reason;
};

class StaleLock : public ::testing::TestWithParam<StaleLockCase> {};

TEST_P(StaleLock, IsTakenOverUnlessSomeoneHoldsIt) {
    const StaleLockCase& c = GetParam();
    MemoryPlatform os;
    addPayloads(os);
    installAtLevel(os, 9);
    os.addFile(kGameDir + L"korvelle.lock", "", c.attrs);
    if (c.heldElsewhere) os.setLock(kGameDir + L"korvelle.lock", FileLock::ExclusiveOpen);
    os.requireFolderLock(true);

    const CommandReport report = run(os, CommandKind::To, 12);

    EXPECT_EQ(report.exitCode, c.exit) << said(report.message);
    EXPECT_EQ(test_reasons::codeOf(report.reason), c.reason ? c.reason : "");
    EXPECT_EQ(run(os, CommandKind::Identify).level.value_or(L""),
              c.exit == ExitCode::Done ? L"1.16.1" : L"1.15.1");
    // Taken over and released: gone. Held elsewhere: left to its holder.
    EXPECT_EQ(os.hasFile(kGameDir + L"korvelle.lock"), c.heldElsewhere);
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, StaleLock,
    ::testing::Values(
        StaleLockCase{"plain", attributes::kArchive, false, ExitCode::Done, nullptr},
        StaleLockCase{"read_only", attributes::kReadOnly, false, ExitCode::Done, nullptr},
        StaleLockCase{"hidden", attributes::kHidden, false, ExitCode::Done, nullptr},
        StaleLockCase{"system", attributes::kSystem, false, ExitCode::Done, nullptr},
        StaleLockCase{"all_three",
                      attributes::kReadOnly | attributes::kHidden | attributes::kSystem, false,
                      ExitCode::Done, nullptr},
        StaleLockCase{"held_by_another_process", attributes::kHidden, true, ExitCode::Refused,
                      "folder-locked"}),
    [](const ::testing::TestParamInfo<StaleLockCase>& info) {
        return std::string(info.param.name);
    });

// The lock file stays while it is held and goes only at release. On Windows a
// file marked for deletion is delete-pending at once, and a second copy's open
// then fails with access denied instead of as held, which would read as
// missing rights and offer the retry as administrator: so a second lock while
// the first is held must meet a file that is there and held (a sharing
// violation), and only the release removes it. Under Wine both read as 32, so
// this is shown here, in the fake's terms.
TEST(FolderLockFile, IsMarkedForDeletionOnlyAtRelease) {
    MemoryPlatform os;
    os.addDirectory(kGameDir);
    auto held = os.lockFolder(kGameDir);
    ASSERT_TRUE(held.ok());
    EXPECT_TRUE(os.hasFile(kGameDir + L"korvelle.lock"));
    EXPECT_EQ(os.lockFolder(kGameDir).error(), error::kSharingViolation);
    EXPECT_TRUE(os.hasFile(kGameDir + L"korvelle.lock"));
    held->reset();
    EXPECT_FALSE(os.hasFile(kGameDir + L"korvelle.lock"));
    EXPECT_TRUE(os.lockFolder(kGameDir).ok());
}

// Only where rights are the obstacle is the retry as administrator offered.
TEST(ElevationOfferForLinks, NoRefusalOfALinkOrABlockedLockOffersIt) {
    using switching::BackupOutcome;
    using switching::BackupResult;
    using switching::ReplaceFailure;
    using switching::ReplaceOutcome;
    for (ReplaceFailure failure :
         {ReplaceFailure::LinkRefused, ReplaceFailure::BackupLink, ReplaceFailure::LockBlocked}) {
        const ReplaceOutcome refused{failure, L"x", error::kLinkRefused};
        EXPECT_FALSE(elevation::offersElevation(refused));
        EXPECT_FALSE(
            elevation::offersElevation(BackupOutcome{BackupResult::RestoreFailed, refused}));
        EXPECT_FALSE(
            elevation::offersElevation(BackupOutcome{BackupResult::BackupIncomplete, refused}));
    }
    // A stale read-only lock the program clears itself is no refusal at all.
    MemoryPlatform os;
    os.addFile(kGameDir + L"korvelle.lock", "", attributes::kReadOnly);
    EXPECT_TRUE(os.lockFolder(kGameDir).ok());
}

}  // namespace
}  // namespace korvelle::command_line
