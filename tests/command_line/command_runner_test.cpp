// Each outcome of a command, run on the in-memory platform: the exit code, the
// JSON's result and reason, and what the folder holds afterwards.
#include "command_line/command_runner.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "digest/md5.h"
#include "operations/child_outcome.h"
#include "platform/memory/memory_platform.h"
#include "switching/registry_import.h"
#include "switching/version_catalogue.h"
#include "tests/support/game_folder.h"
#include "tests/support/numbered_wording.h"
#include "texts/language.h"
#include "utf8/utf8.h"

namespace korvelle::command_line {

using utf8::toUtf8;
namespace {

using platform::memory::FileLock;
using platform::memory::FileOp;
using platform::memory::MemoryPlatform;
using platform::memory::RegistryDenial;
using switching::testing::addPayloads;
using switching::testing::installAtLevel;
using switching::testing::installOriginals;
using switching::testing::kGameDir;
using switching::testing::md5Of;
using switching::testing::payloadContent;
namespace error = platform::error;
// Windows' "not a valid Win32 application".
constexpr platform::ErrorCode kBadExeFormat = 193;

// A file system whose every folder check throws, as a broken layer might.
class ThrowingPlatform : public MemoryPlatform {
public:
    // Throwing from one check is enough to abort a command midway. The last test runs Restore on
    // this platform and looks for the text "boom" in the message, so the two have to stay the
    // same.
    bool directoryExists(const std::wstring&) override { throw std::runtime_error("boom"); }
};

// Keeps both forms of one answer side by side: the report as runCommand returned it, and the same
// report after a trip through toJson and the parser.
struct Outcome {
    CommandReport report;
    nlohmann::json json;
};

using test_wording::words;

// The common path of the tests here: run the command, write its report as JSON, and parse that
// again. nlohmann's parse throws on malformed text, so a test that gets an Outcome back has also
// shown that the JSON is well formed. The environment is built anew on each call. What one command
// leaves for the next lives in os alone, which is how a test can convert and then restore.
Outcome run(MemoryPlatform& os, const CommandRequest& request) {
    const CommandEnvironment environment{os.platform(), switching::testing::payloadCatalogue()};
    // The JSON starts out null and is filled on the next line, because toJson reads the report
    // that has just been stored here.
    Outcome outcome{runCommand(request, environment), {}};
    outcome.json = nlohmann::json::parse(toJson(outcome.report, words()));
    return outcome;
}

// The level is an index into the catalogue, not a version number. The expectations below show the
// pairs in use: 3 is 1.11, 7 is 1.14, 9 is 1.15.1 and 12 is 1.16.1. The default of -1 stands for a
// command that is given no level. Both consents, the dry run and the start are left as
// CommandRequest sets them, so a test changes just the fields it is about.
CommandRequest request(CommandKind kind, int level = -1) {
    CommandRequest request;
    request.kind = kind;
    request.levelIndex = level;
    request.gameDir = kGameDir;
    return request;
}

// Shorthand for requests that need no more than a level and the two consents. Both consents are
// false unless asked for, so a test meets the refusal first. They are positional: a Restore with
// uncheckedOk has to spell out -1 and false before it.
Outcome run(MemoryPlatform& os, CommandKind kind, int level = -1, bool noBackupOk = false,
            bool uncheckedOk = false) {
    CommandRequest asked = request(kind, level);
    asked.noBackupOk = noBackupOk;
    asked.uncheckedOk = uncheckedOk;
    return run(os, asked);
}

// One row of the outcome table. The setUp function prepares the folder and plants the lock or
// failure, and the remaining fields say what to run and what must be reported.
struct Case {
    // Also becomes the suffix of the test's name, so GoogleTest needs it to be unique in the table
    // and made of letters, digits and underscores.
    const char* name;
    std::function<void(MemoryPlatform&)> setUp;
    CommandKind command;
    int level;
    ExitCode exit;
    const char* result;
    const char* reason;      // nullptr: JSON null
    const char* levelAfter;  // nullptr: JSON null
};

// GoogleTest finds this through the argument's namespace and prints the row's name in its
// messages. Without it a row would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CommandOutcomeTest : public ::testing::TestWithParam<Case> {};

// The payloads go in before the row's own setup, so a lock, a failure or a lack of space planted
// by the row is in force when the command starts. The exit code is checked twice, in the report
// and in the JSON, since scripts may read either one.
TEST_P(CommandOutcomeTest, ExitCodeAndJsonSayWhatHappened) {
    const Case& c = GetParam();
    MemoryPlatform os;
    addPayloads(os);
    c.setUp(os);

    const Outcome outcome = run(os, c.command, c.level);

    EXPECT_EQ(outcome.report.exitCode, c.exit);
    // The JSON holds the exit code as a plain number, so the enum value has to be cast before the
    // two can be compared.
    EXPECT_EQ(outcome.json["exit_code"], static_cast<int>(c.exit));
    EXPECT_EQ(outcome.json["result"], c.result);
    if (c.reason) {
        EXPECT_EQ(outcome.json["reason"], c.reason);
    } else {
        EXPECT_TRUE(outcome.json["reason"].is_null()) << outcome.json["reason"];
    }
    if (c.levelAfter) {
        EXPECT_EQ(outcome.json["level"], c.levelAfter);
    } else {
        EXPECT_TRUE(outcome.json["level"].is_null()) << outcome.json["level"];
    }
    EXPECT_EQ(outcome.json["command"], std::string(commandCode(c.command)));
    // For the table it is enough that some words are given. The tests further down check the
    // wording where it matters.
    EXPECT_FALSE(outcome.json["message"].get<std::string>().empty());
}

// These files belong to no level in the catalogue: identifying them gives "unknown-executable" and
// a null level. They are therefore the starting point for rows where the player's files cannot be
// had from the payloads.
const auto kOriginals = [](MemoryPlatform& os) { installOriginals(os); };

// The level expected is the one in the folder afterwards, not the one asked for. The refused
// conversions start at level 9 and ask for 12, so they must still report 1.15.1, whereas to_level
// ends at 1.14 because the conversion to 7 went through.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandOutcomeTest,
    ::testing::Values(
        Case{"identify_known_level", [](MemoryPlatform& os) { installAtLevel(os, 7); },
             CommandKind::Identify, -1, ExitCode::Done, "done", nullptr, "1.14"},
        Case{"identify_unknown_executable", kOriginals, CommandKind::Identify, -1,
             ExitCode::MixedOrUnknown, "mixed-or-unknown", "unknown-executable", nullptr},
        Case{"identify_no_game", [](MemoryPlatform& os) { os.addDirectory(kGameDir); },
             CommandKind::Identify, -1, ExitCode::GameNotFound, "game-not-found", "game-not-found",
             nullptr},
        Case{"to_level", kOriginals, CommandKind::To, 7, ExitCode::Done, "done", nullptr, "1.14"},
        Case{"to_no_game", [](MemoryPlatform&) {}, CommandKind::To, 7, ExitCode::GameNotFound,
             "game-not-found", "game-not-found", nullptr},
        Case{"to_while_game_runs",
             [](MemoryPlatform& os) {
                 // The level is installed before the lock is set, so that the lock meets the
                 // command and not the preparation of the folder.
                 installAtLevel(os, 9);
                 os.setLock(kGameDir + L"StarCraft.exe", FileLock::RunningImage);
             },
             CommandKind::To, 12, ExitCode::Refused, "refused", "file-in-use", "1.15.1"},
        Case{"to_file_open_elsewhere",
             [](MemoryPlatform& os) {
                 // Here the file is held by some other program and not as a running image, and it
                 // is a library instead of the executable. The reported reason has to be the same
                 // as when the game runs: "file-in-use".
                 installAtLevel(os, 9);
                 os.setLock(kGameDir + L"STORM.DLL", FileLock::OpenWithoutShareDelete);
             },
             CommandKind::To, 12, ExitCode::Refused, "refused", "file-in-use", "1.15.1"},
        Case{"to_access_denied",
             [](MemoryPlatform& os) {
                 // The failure hits the writing of a new file, before the old one has been given
                 // up. That is why a plain refusal with the old level is expected, and not an
                 // incomplete undo.
                 installAtLevel(os, 9);
                 os.failOn(FileOp::WriteNewFile, L"STORM.DLL", error::kAccessDenied);
             },
             CommandKind::To, 12, ExitCode::Refused, "refused", "access-denied", "1.15.1"},
        Case{"to_disk_full",
             [](MemoryPlatform& os) {
                 // Ten bytes cannot hold the new files. The shortage has to be reported as
                 // "disk-full" with level 9 still complete.
                 installAtLevel(os, 9);
                 os.setFreeSpace(10);
             },
             CommandKind::To, 12, ExitCode::Refused, "refused", "disk-full", "1.15.1"},
        Case{"to_undo_incomplete",
             [](MemoryPlatform& os) {
                 // Two failures are needed to get here. Moving the new STORM.DLL into place fails,
                 // so the conversion has to be undone, and the refused deletion of Patch_rt.mpq
                 // keeps the undo from finishing. The reason reported belongs to the first
                 // failure: the sharing violation gives "file-in-use", not the "access-denied" of
                 // the deletion. No level can be named for the folder that is left.
                 installOriginals(os);
                 os.failOn(FileOp::MoveFile, kGameDir + L"STORM.DLL.korvelle-new",
                           error::kSharingViolation);
                 os.failOn(FileOp::DeleteFile, L"Patch_rt.mpq", error::kAccessDenied);
             },
             CommandKind::To, 9, ExitCode::UndoIncomplete, "undo-incomplete", "file-in-use",
             nullptr},
        Case{"restore_without_backup", [](MemoryPlatform& os) { installAtLevel(os, 3); },
             CommandKind::Restore, -1, ExitCode::NothingToRestore, "nothing-to-restore",
             "no-backup", "1.11"},
        Case{"restore_while_game_runs",
             [](MemoryPlatform& os) {
                 // The game is at level 3 and its backup at level 5, two different levels on
                 // purpose. The refusal must report 1.11, the game's own level, so a mix-up with
                 // the backup would show. The backup has to exist, or the answer would be
                 // "nothing-to-restore" before the lock mattered.
                 installAtLevel(os, 3);
                 installAtLevel(os, 5, kGameDir + L"备份\\");
                 os.setLock(kGameDir + L"StarCraft.exe", FileLock::RunningImage);
             },
             CommandKind::Restore, -1, ExitCode::Refused, "refused", "file-in-use", "1.11"},
        Case{"import_registry", kOriginals, CommandKind::ImportRegistry, -1, ExitCode::Done, "done",
             nullptr, nullptr},
        Case{"import_registry_denied",
             [](MemoryPlatform& os) {
                 // The denial covers writing below this key, so the import ends in an exit code of
                 // its own, RegistryPartial, and not in the Refused that denied game files give.
                 installOriginals(os);
                 os.denyRegistry(L"SOFTWARE\\Blizzard Entertainment", RegistryDenial::WriteRefused);
             },
             CommandKind::ImportRegistry, -1, ExitCode::RegistryPartial, "registry-partial",
             "access-denied", nullptr}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A full round trip on one platform: the second command works with the backup that the first one
// took. The bytes of STORM.DLL are kept from the start, so both the backup and the restored file
// are compared with the real original and not just with each other.
TEST(CommandRunTest, ConvertThenRestorePutsTheOriginalsBack) {
    MemoryPlatform os;
    addPayloads(os);
    installOriginals(os);
    const auto before = os.fileBytes(kGameDir + L"STORM.DLL");

    const Outcome converted = run(os, CommandKind::To, 12);
    ASSERT_EQ(converted.report.exitCode, ExitCode::Done);
    EXPECT_EQ(converted.json["level"], "1.16.1");
    // The first-time backup was taken before the conversion.
    EXPECT_EQ(os.fileBytes(kGameDir + L"备份\\STORM.DLL"), before);

    const Outcome restored = run(os, CommandKind::Restore);
    EXPECT_EQ(restored.report.exitCode, ExitCode::Done);
    EXPECT_EQ(restored.json["message"], "还原成功");
    EXPECT_EQ(os.fileBytes(kGameDir + L"STORM.DLL"), before);
}

// The payloads are not added here: identifying works from the catalogue and the installed files
// alone. Comparing whole snapshots also catches a file that was added or removed, not just changed
// bytes.
TEST(CommandRunTest, IdentifyReportsEveryFileAndWritesNothing) {
    MemoryPlatform os;
    installAtLevel(os, 12);
    const auto before = os.snapshot();

    const Outcome outcome = run(os, CommandKind::Identify);

    EXPECT_EQ(os.snapshot(), before);
    EXPECT_EQ(outcome.json["folder"], toUtf8(kGameDir));
    ASSERT_EQ(outcome.json["files"].size(), 5u);
    // "levels" lists the levels that a file's bytes belong to and "level" gives a single one. With
    // these test contents a file belongs to one level, so both name 1.16.1.
    for (const auto& file : outcome.json["files"]) {
        EXPECT_EQ(file["level"], "1.16.1") << file;
        EXPECT_EQ(file["levels"], nlohmann::json::array({"1.16.1"})) << file;
        EXPECT_EQ(file["present"], true) << file;
    }
    // The files come in a fixed order: BATTLE.SNP, Patch_rt.mpq, STANDARD.SNP, StarCraft.exe,
    // STORM.DLL. Index 3 is thus the executable. The second argument of payloadContent counts from
    // 1, so the same file is number 4 there.
    const auto& exe = outcome.json["files"][3];
    EXPECT_EQ(exe["name"], "StarCraft.exe");
    EXPECT_EQ(exe["md5"], md5Of(payloadContent(12, 4)));
}

// Three of the five files are put wrong in three different ways, while StarCraft.exe and
// STANDARD.SNP stay at level 9. The folder is still reported as 1.15.1, but with the exit code and
// reason of a mixed installation.
TEST(CommandRunTest, AMixedInstallationNamesWhatEachFileIs) {
    MemoryPlatform os;
    installAtLevel(os, 9);
    // STORM.DLL of 1.14, Patch_rt.mpq gone, BATTLE.SNP unknown bytes.
    os.addFile(kGameDir + L"STORM.DLL", payloadContent(7, 5));
    os.deleteFile(kGameDir + L"Patch_rt.mpq");
    os.addFile(kGameDir + L"BATTLE.SNP", "unknown bytes");

    const Outcome outcome = run(os, CommandKind::Identify);

    EXPECT_EQ(outcome.report.exitCode, ExitCode::MixedOrUnknown);
    EXPECT_EQ(outcome.json["reason"], "mixed-files");
    EXPECT_EQ(outcome.json["level"], "1.15.1");
    const auto& files = outcome.json["files"];
    ASSERT_EQ(files.size(), 5u);
    // Unknown bytes leave "level" null and "levels" an empty array. A reader can loop over the
    // array without testing for null first.
    EXPECT_TRUE(files[0]["level"].is_null());
    EXPECT_EQ(files[0]["levels"], nlohmann::json::array());
    // A missing file keeps its place in the list, so the count stays five and the indexes of the
    // others do not shift. It has no bytes, hence no MD5.
    EXPECT_EQ(files[1]["present"], false);
    EXPECT_TRUE(files[1]["md5"].is_null());
    EXPECT_EQ(files[4]["level"], "1.14");

    const PlainLines lines = plainLines(outcome.report, words());
    ASSERT_EQ(lines.output.size(), 7u);
    EXPECT_EQ(lines.output[1].rfind(L"游戏版本：1.15.1（3 ", 0), 0u) << lines.output[1];
    EXPECT_EQ(lines.output[3], L"Patch_rt.mpq：-（缺失）");
    EXPECT_EQ(lines.output[6].rfind(L"STORM.DLL：", 0), 0u);
}

// Even Identify is refused, although it has nothing of its own to write. Level 12 is passed to all
// four commands to keep the loop simple; To is the one that needs it.
TEST(CommandRunTest, AFolderHeldByAnotherCopyRefusesEveryCommandWithNothingChanged) {
    for (CommandKind kind : {CommandKind::Identify, CommandKind::To, CommandKind::Restore,
                             CommandKind::ImportRegistry}) {
        MemoryPlatform os;
        addPayloads(os);
        installOriginals(os);
        // A half-done swap of the other copy: recovery must not touch it.
        os.addFile(kGameDir + L"STORM.DLL.korvelle-new", "the other copy's new file");
        // The result owns the lock, so it has to stay in scope until the command has run. The
        // snapshot comes after it, so that taking the lock cannot count as a change.
        auto held = os.lockFolder(kGameDir);
        ASSERT_TRUE(held.ok());
        const auto before = os.snapshot();

        const Outcome outcome = run(os, kind, 12);

        EXPECT_EQ(outcome.report.exitCode, ExitCode::Refused) << commandCode(kind);
        EXPECT_EQ(outcome.json["reason"], "folder-locked") << commandCode(kind);
        EXPECT_EQ(os.snapshot(), before) << commandCode(kind);
        // Asked for on its own because of the import, whose work is in the registry and not in the
        // folder.
        EXPECT_FALSE(os.registryKeyExists(L"SOFTWARE\\Blizzard Entertainment\\Starcraft"));
    }
}

// The originals are of no known level, so no payload could bring them back once they are
// overwritten. That is why a failed backup stops this conversion, while the test after this one
// lets the files of a known level be replaced without one.
TEST(CommandRunTest, WithoutABackupTheOnlyCopiesAreReplacedOnlyWithNoBackupOk) {
    MemoryPlatform os;
    addPayloads(os);
    installOriginals(os);
    // "备份" taken by a file: the backup cannot be made.
    os.addFile(kGameDir + L"备份", "not a folder");
    const auto before = os.snapshot();

    const Outcome refused = run(os, CommandKind::To, 12);
    EXPECT_EQ(refused.report.exitCode, ExitCode::Refused);
    EXPECT_EQ(refused.json["reason"], "no-backup");
    // The refusal has to name the option that gets past it, so renaming the option means changing
    // the texts as well.
    EXPECT_NE(refused.json["message"].get<std::string>().find("--no-backup-ok"), std::string::npos);
    EXPECT_EQ(os.snapshot(), before);

    // The last argument is noBackupOk. Nothing else differs from the refused call, and the
    // blocking file is still there.
    const Outcome converted = run(os, CommandKind::To, 12, true);
    EXPECT_EQ(converted.report.exitCode, ExitCode::Done);
    EXPECT_EQ(converted.json["level"], "1.16.1");
}

// What became of the first-time backup is said: taken now, there already, or
// not taken and why, in the plain lines and the JSON's "backup".
TEST(CommandRunTest, ABackupThatCouldNotBeTakenIsSaid) {
    // Hides the table's Case inside this test. These names go to SCOPED_TRACE alone, so spaces and
    // Chinese characters are fine in them.
    struct Case {
        const char* name;
        std::function<void(MemoryPlatform&)> setUp;
        nlohmann::json backup;
        bool lineSaysSo;
    };
    // A backup that was there already gives null and not "taken": false, since nothing was tried.
    // A brace list of pairs that start with a string becomes a JSON object, so {{"taken", true}}
    // is one object with one key.
    const Case cases[] = {
        {"taken now", [](MemoryPlatform&) {}, {{"taken", true}}, false},
        {"there already",
         [](MemoryPlatform& os) {
             // A single file in the folder is enough to count as an existing backup; the other
             // four are not asked for.
             os.addFile(kGameDir + L"备份\\StarCraft.exe", "an earlier backup");
         },
         nullptr, false},
        {"a full disk",
         [](MemoryPlatform& os) {
             // STANDARD.SNP is in the middle of the five names, not the first. If copies were made
             // in that order, two would exist when this one fails, and these are what the check
             // for leftovers at the end looks for.
             os.failOn(FileOp::CopyFile, L"备份\\STANDARD.SNP", platform::error::kDiskFull);
         },
         {{"taken", false}, {"reason", "disk-full"}},
         true},
        {"备份 is a file",
         [](MemoryPlatform& os) { os.addFile(kGameDir + L"备份", "not a folder"); },
         {{"taken", false}, {"reason", "backup-is-a-file"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPlatform os;
        addPayloads(os);
        // A known level's files: the conversion goes on without a backup.
        installAtLevel(os, 3);
        // Runs after the files are installed, so the planted obstacle is met by the conversion's
        // backup and not by the preparation.
        c.setUp(os);

        const Outcome outcome = run(os, CommandKind::To, 12);

        EXPECT_EQ(outcome.report.exitCode, ExitCode::Done);
        EXPECT_EQ(outcome.json["backup"], c.backup);
        const PlainLines lines = plainLines(outcome.report, words());
        bool said = false;
        // The line's position is left open, and the match stops at the opening bracket because the
        // reason that follows differs from case to case.
        for (const std::wstring& line : lines.output)
            said = said || line.starts_with(L"没有备份转换前的游戏文件（");
        EXPECT_EQ(said, c.lineSaysSo);
        // A failed attempt leaves no copies behind.
        if (c.lineSaysSo) {
            for (const auto& file : switching::testing::kInstalledFiles)
                EXPECT_FALSE(os.fileExists(kGameDir + L"备份\\" + file.name)) << file.name;
        }
    }
}

TEST(CommandRunTest, ABackupThatCannotBeCheckedIsRestoredOnlyWithUncheckedOk) {
    MemoryPlatform os;
    addPayloads(os);
    installAtLevel(os, 3);
    // A backup from before the list, whose executable is no known level's.
    for (const auto& file : switching::testing::kInstalledFiles) {
        // The text contains the file's own name, so the five backups differ and a restore that
        // swapped two files would be noticed.
        os.addFile(kGameDir + L"备份\\" + file.name,
                   "old backup of " + switching::testing::narrow(file.name));
    }
    const auto before = os.snapshot();

    const Outcome outcome = run(os, CommandKind::Restore);

    EXPECT_EQ(outcome.report.exitCode, ExitCode::Refused);
    EXPECT_EQ(outcome.json["reason"], "backup-unchecked");
    EXPECT_NE(outcome.json["message"].get<std::string>().find("--unchecked-ok"), std::string::npos);
    EXPECT_EQ(os.snapshot(), before);

    // The arguments are level, noBackupOk and uncheckedOk, in that order. Only the last consent
    // applies here; the refused call above left it false.
    const Outcome restored = run(os, CommandKind::Restore, -1, false, true);
    EXPECT_EQ(restored.report.exitCode, ExitCode::Done);
    // Compares with the files in 备份 and not with a known level, since these bytes belong to none.
    for (const auto& file : switching::testing::kInstalledFiles) {
        EXPECT_EQ(os.fileBytes(kGameDir + file.name),
                  os.fileBytes(kGameDir + L"备份\\" + file.name));
    }
}

// Calls that write a game file itself (not in 备份).
std::vector<platform::memory::FileCall> gameFileWrites(const MemoryPlatform& os) {
    // Used to show that a run did not touch the game's files. The call log tells more than a
    // snapshot does: rewriting a file with the same bytes leaves the snapshot equal but still
    // appears here.
    std::vector<platform::memory::FileCall> writes;
    for (const auto& call : os.calls()) {
        const bool writes_ = call.op == FileOp::WriteNewFile || call.op == FileOp::MoveFile ||
                             call.op == FileOp::DeleteFile || call.op == FileOp::SetAttributes ||
                             call.op == FileOp::CopyFile;
        // A copy writes its target and merely reads its path. Copying STORM.DLL to 备份\STORM.DLL is
        // therefore judged by the target, found to lie in 备份 and left out, though the path read is
        // a game file.
        const std::wstring& written = call.op == FileOp::CopyFile ? call.target : call.path;
        if (writes_ && written.find(L"\\备份") == std::wstring::npos) writes.push_back(call);
    }
    return writes;
}

// Tries the same conversion with a backup present and without one. In both runs the game files
// stay untouched, and in both a backup exists at the end.
TEST(CommandRunTest, ConvertingToTheInstalledLevelRewritesNothingButTakesAMissingBackup) {
    for (bool backupThere : {true, false}) {
        SCOPED_TRACE(backupThere ? "backup there" : "no backup yet");
        MemoryPlatform os;
        addPayloads(os);
        installAtLevel(os, 12);
        if (backupThere) {
            // The first run at this level is what takes the backup. It is asserted because the
            // second run would otherwise be tested from the wrong starting state.
            ASSERT_EQ(run(os, CommandKind::To, 12).report.exitCode, ExitCode::Done);
        }
        // Drops the calls made during preparation, so gameFileWrites sees the run under test and
        // nothing earlier.
        os.clearCalls();

        const Outcome outcome = run(os, CommandKind::To, 12);

        EXPECT_EQ(outcome.report.exitCode, ExitCode::Done);
        EXPECT_EQ(outcome.json["result"], "done");
        EXPECT_EQ(outcome.json["changed"], false);
        EXPECT_EQ(outcome.json["level"], "1.16.1");
        EXPECT_EQ(outcome.json["message"],
                  toUtf8(L"游戏文件已经是 1.16.1 的文件，没有改写任何文件。"));
        // Calling front() on an empty list would be undefined. It is fine here because GoogleTest
        // evaluates what is streamed into a check only when the check fails, and then the list has
        // an entry.
        EXPECT_TRUE(gameFileWrites(os).empty()) << gameFileWrites(os).front().path;
        EXPECT_TRUE(os.fileExists(kGameDir + L"备份\\STORM.DLL"));
    }
    // One file off: all five are replaced, all or nothing.
    MemoryPlatform os;
    addPayloads(os);
    installAtLevel(os, 12);
    // STORM.DLL, the fifth file, comes from level 11 while the other four are at 12. One wrong
    // file is enough for the conversion to do its work and say so.
    os.addFile(kGameDir + L"STORM.DLL", payloadContent(11, 5));
    const Outcome outcome = run(os, CommandKind::To, 12);
    EXPECT_EQ(outcome.json["changed"], true);
    EXPECT_EQ(os.fileBytes(kGameDir + L"STORM.DLL"),
              switching::testing::bytesOf(payloadContent(12, 5)));
    // "changed" has three values: true and false answer for a conversion, and null means that the
    // command is not one that could change the files.
    EXPECT_TRUE(run(os, CommandKind::Identify).json["changed"].is_null());
}

// Runs three commands, with and without the classic files in the root folder. Identify reports
// what it found as MixedOrUnknown and the two writing commands are refused, but the reason is
// "remastered" in all six runs.
TEST(CommandRunTest, ARemasteredFolderIsNamedAndNeverConvertedOrRestored) {
    struct Expected {
        CommandKind kind;
        ExitCode exit;
    };
    for (bool rootExecutable : {true, false}) {
        for (const Expected& expected : {Expected{CommandKind::Identify, ExitCode::MixedOrUnknown},
                                         Expected{CommandKind::To, ExitCode::Refused},
                                         Expected{CommandKind::Restore, ExitCode::Refused}}) {
            const std::string trace =
                std::string(commandCode(expected.kind)) + (rootExecutable ? " root exe" : "");
            MemoryPlatform os;
            addPayloads(os);
            os.addFile(kGameDir + L"x86_64\\StarCraft.exe", "Remastered");
            // With the originals installed, the folder would pass for a classic game if the file
            // below x86_64 were not looked at. The sign of the newer edition has to win.
            if (rootExecutable) installOriginals(os);
            const auto before = os.snapshot();

            const Outcome outcome = run(os, expected.kind, 12);

            EXPECT_EQ(outcome.report.exitCode, expected.exit) << trace;
            EXPECT_EQ(outcome.json["reason"], "remastered") << trace;
            EXPECT_EQ(outcome.json["edition"], "remastered") << trace;
            EXPECT_EQ(outcome.json["folder"], toUtf8(kGameDir)) << trace;
            EXPECT_NE(outcome.json["message"].get<std::string>().find(toUtf8(L"重制版")),
                      std::string::npos)
                << trace;
            EXPECT_EQ(os.snapshot(), before) << trace;
            // No lock is taken at all: the edition is settled before the command claims the
            // folder.
            EXPECT_EQ(os.locksTaken(), 0u) << trace;
            // The folder line is said even without a StarCraft.exe there.
            const PlainLines lines = plainLines(outcome.report, words());
            ASSERT_FALSE(lines.output.empty()) << trace;
            EXPECT_EQ(lines.output[0], L"游戏目录：" + kGameDir) << trace;
        }
    }
    // The counterpart: an ordinary folder must answer "classic", which shows that the field
    // depends on the folder.
    MemoryPlatform classic;
    installAtLevel(classic, 12);
    EXPECT_EQ(run(classic, CommandKind::Identify).json["edition"], "classic");
}

// --start after a command that succeeded, or alone; never after a refusal; a game that
// cannot start is exit code 9 with the command's own outcome kept.
TEST(CommandRunTest, StartRunsTheGameOnlyAfterACommandThatSucceeded) {
    using platform::memory::StartedProgram;
    // What a start has to ask for: the full path of the executable, and the game folder as the
    // second part.
    const StartedProgram game{kGameDir + L"StarCraft.exe", kGameDir};
    // The exit code and "started" are separate because a start can be tried and fail. The names
    // serve as traces and are not part of a test's name.
    struct StartCase {
        const char* name;
        std::function<void(MemoryPlatform&)> setUp;
        CommandKind kind;
        ExitCode exit;
        const char* reason;  // nullptr: none
        bool started;
    };
    // The same original files appear twice on purpose: a conversion makes them a known level and
    // the game starts, while Identify ends in MixedOrUnknown and it does not. The last two rows
    // share the exit code StartFailed and differ in the reason, since a path that is too long is
    // named as such.
    const StartCase cases[] = {
        {"alone", [](MemoryPlatform& os) { installAtLevel(os, 12); }, CommandKind::Start,
         ExitCode::Done, nullptr, true},
        {"after_a_conversion", kOriginals, CommandKind::To, ExitCode::Done, nullptr, true},
        {"after_identify", [](MemoryPlatform& os) { installAtLevel(os, 12); },
         CommandKind::Identify, ExitCode::Done, nullptr, true},
        {"refused_conversion",
         [](MemoryPlatform& os) {
             installAtLevel(os, 9);
             os.setLock(kGameDir + L"StarCraft.exe", FileLock::RunningImage);
         },
         CommandKind::To, ExitCode::Refused, "file-in-use", false},
        {"mixed_identify", kOriginals, CommandKind::Identify, ExitCode::MixedOrUnknown,
         "unknown-executable", false},
        {"no_game", [](MemoryPlatform& os) { os.addDirectory(kGameDir); }, CommandKind::Start,
         ExitCode::GameNotFound, "game-not-found", false},
        {"remastered",
         [](MemoryPlatform& os) {
             installAtLevel(os, 12);
             // An empty folder of this name is enough to be taken for the newer edition, even with
             // a complete level 12 in the root.
             os.addDirectory(kGameDir + L"Data\\data");
         },
         CommandKind::Start, ExitCode::Refused, "remastered", false},
        {"cannot_start",
         [](MemoryPlatform& os) {
             installOriginals(os);
             os.setStartProgramResult(kBadExeFormat);
         },
         CommandKind::To, ExitCode::StartFailed, "start-failed", false},
        {"path_too_long",
         [](MemoryPlatform& os) {
             installOriginals(os);
             os.setStartProgramResult(error::kPathTooLong);
         },
         CommandKind::To, ExitCode::StartFailed, "path-too-long", false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPlatform os;
        addPayloads(os);
        c.setUp(os);
        CommandRequest asked = request(c.kind, 12);
        asked.start = true;

        const Outcome outcome = run(os, asked);

        EXPECT_EQ(outcome.report.exitCode, c.exit);
        EXPECT_EQ(outcome.json["exit_code"], static_cast<int>(c.exit));
        if (c.reason) {
            EXPECT_EQ(outcome.json["reason"], c.reason);
        } else {
            EXPECT_TRUE(outcome.json["reason"].is_null()) << outcome.json["reason"];
        }
        EXPECT_EQ(outcome.json["started"], c.started);
        // The platform records attempts, not successes. In cannot_start, "started" is false and
        // yet the list holds the game once. After a refusal the list must be empty, and comparing
        // whole lists also catches a second start.
        const bool tried = c.exit == ExitCode::Done || c.exit == ExitCode::StartFailed;
        EXPECT_EQ(os.startedPrograms(),
                  tried ? std::vector<StartedProgram>{game} : std::vector<StartedProgram>{});
    }
}

// A game file of 4 GiB or more: --to, its dry run and the backup before it
// refuse at once, naming the file and its size; --identify cannot read it.
TEST(CommandRunTest, AGameFileOf4GiBOrMoreIsRefusedByNameAndSizeAndNeverRead) {
    // Originals are used so that a backup would be due. The size has to be noticed before that
    // backup is tried, as copying the huge file would be the first costly step.
    MemoryPlatform os;
    addPayloads(os);
    installOriginals(os);
    os.markHuge(kGameDir + L"StarCraft.exe");
    const auto before = os.snapshot();
    os.clearCalls();

    for (bool dryRun : {false, true}) {
        SCOPED_TRACE(dryRun);
        CommandRequest asked = request(CommandKind::To, 12);
        asked.dryRun = dryRun;
        // The consent rules out "no-backup" as a competing reason, so the refusal can only come
        // from the size.
        asked.noBackupOk = true;
        const Outcome converted = run(os, asked);
        EXPECT_EQ(converted.report.exitCode, ExitCode::Refused);
        EXPECT_EQ(converted.json["reason"], "file-too-large");
        const std::string message = converted.json["message"];
        // 4500000000 bytes divided by 1024 three times is about 4.19, and the message says 4.1:
        // the figure is cut off after one decimal, not rounded up to 4.2.
        EXPECT_NE(message.find(toUtf8(L"“StarCraft.exe”有 4500000000 字节（4.1 GiB）")),
                  std::string::npos)
            << message;
    }
    EXPECT_EQ(os.snapshot(), before);
    // The log still holds both runs, the dry one and the real one, because it was cleared before
    // the loop and not inside it.
    for (const auto& call : os.calls()) {
        EXPECT_NE(call.op, FileOp::CopyFile);
        EXPECT_NE(call.op, FileOp::WriteNewFile);
    }

    const Outcome identified = run(os, CommandKind::Identify);
    EXPECT_EQ(identified.report.exitCode, ExitCode::MixedOrUnknown);
    EXPECT_EQ(identified.json["reason"], "file-too-large");
    // One file that cannot be read does not spoil the others: "readable" is false for
    // StarCraft.exe and true for the remaining four.
    for (const auto& file : identified.json["files"]) {
        EXPECT_EQ(file["readable"], file["name"] != "StarCraft.exe") << file["name"];
    }
    const PlainLines lines = plainLines(identified.report, words());
    // Searches all lines for the exact text, so the test does not depend on where the file stands
    // in the output.
    EXPECT_NE(std::find(lines.output.begin(), lines.output.end(),
                        L"StarCraft.exe：-（4 GiB 或更大，无法处理）"),
              lines.output.end())
        << toUtf8(lines.output.empty() ? L"" : lines.output.back());
}

// A game's 备份 named through a link is refused as that game's backup, and
// the words name the game the link leads to, not the link's own folder.
TEST(CommandRunTest, ABackupFolderReachedThroughALinkNamesItsOwnGame) {
    MemoryPlatform os;
    addPayloads(os);
    installOriginals(os);
    // This conversion creates the 备份 folder that the link will point to. It has to succeed, or the
    // link would lead nowhere.
    ASSERT_EQ(run(os, CommandKind::To, 12).report.exitCode, ExitCode::Done);
    // The link's name has nothing in common with 备份, so the folder can be recognised only by
    // following the link.
    os.addLink(L"C:\\Links\\捷径", kGameDir + L"备份");
    const auto before = os.snapshot();

    CommandRequest asked = request(CommandKind::To, 7);
    asked.gameDir = L"C:\\Links\\捷径\\";
    const Outcome refused = run(os, asked);

    EXPECT_EQ(refused.json["reason"], "backup-folder");
    const std::string message = refused.json["message"];
    EXPECT_NE(message.find(toUtf8(L"游戏目录是“" + kGameDir + L"”")), std::string::npos) << message;
    // The window that ran it elevated is told the same facts.
    const operations::Result told = operations::readChildOutcome(refused.report.childOutcome, 1);
    EXPECT_EQ(told.reason, operations::Reason::BackupFolder);
    ASSERT_TRUE(told.opened.has_value());
    // Both paths survive the trip through childOutcome: the folder as it was asked for, which is
    // the link, and the game that the backup belongs to. Neither can be worked out from the
    // other's text.
    EXPECT_EQ(told.opened->identification.gameDir, asked.gameDir);
    EXPECT_EQ(told.opened->identification.backupOf, kGameDir);
    EXPECT_EQ(os.snapshot(), before);
}

TEST(CommandRunTest, AGameThatCannotStartKeepsTheConversionAndSaysBothApart) {
    MemoryPlatform os;
    addPayloads(os);
    installOriginals(os);
    os.setStartProgramResult(kBadExeFormat);
    CommandRequest asked = request(CommandKind::To, 12);
    asked.start = true;

    const Outcome outcome = run(os, asked);

    // The failed start decides the result and the exit code, while "level" and "changed" keep
    // telling what the conversion did. A caller must not read exit code 9 as a sign that the files
    // were left alone.
    EXPECT_EQ(outcome.json["result"], "start-failed");
    EXPECT_EQ(outcome.json["exit_code"], 9);
    EXPECT_EQ(outcome.json["level"], "1.16.1");
    EXPECT_EQ(outcome.json["changed"], true);
    const std::string message = outcome.json["message"];
    // The message is made of two parts divided by a line break: the conversion's words come first,
    // then the failure with the system's error number, here the 193 set above.
    EXPECT_EQ(message.rfind(toUtf8(L"转换版本完成！"), 0), 0u) << message;
    EXPECT_NE(message.find(toUtf8(L"\n无法启动游戏“" + kGameDir + L"StarCraft.exe”：错误 193")),
              std::string::npos)
        << message;
    // The conversion's words are output; the failure is an error.
    const PlainLines lines = plainLines(outcome.report, words());
    // The three lines are the folder, the conversion's words and the level. The same two messages
    // that the JSON joins are split here between output and errors.
    ASSERT_EQ(lines.output.size(), 3u);
    EXPECT_EQ(lines.output[1].rfind(L"转换版本完成！", 0), 0u);
    EXPECT_EQ(lines.output[2], L"游戏版本：1.16.1");
    ASSERT_EQ(lines.errors.size(), 1u);
    EXPECT_EQ(lines.errors[0].rfind(L"无法启动游戏", 0), 0u);
}

// A refusal's words go to standard error, the folder and level lines stay output.
TEST(CommandRunTest, ARefusalIsSaidOnStandardErrorAndTheFolderAndLevelOnOutput) {
    MemoryPlatform os;
    addPayloads(os);
    installAtLevel(os, 9);
    os.setLock(kGameDir + L"StarCraft.exe", FileLock::RunningImage);

    const PlainLines refused = plainLines(run(os, CommandKind::To, 12).report, words());
    EXPECT_EQ(refused.output,
              (std::vector<std::wstring>{L"游戏目录：" + kGameDir, L"游戏版本：1.15.1"}));
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(refused.errors[0].rfind(L"版本转换没有进行", 0), 0u) << refused.errors[0];

    MemoryPlatform empty;
    empty.addDirectory(kGameDir);
    const PlainLines notFound = plainLines(run(empty, CommandKind::Identify).report, words());
    EXPECT_TRUE(notFound.output.empty());
    // Where there is no game, there is no folder or level line to print, so the output is empty
    // and both lines go to the errors.
    EXPECT_EQ(notFound.errors.size(), 2u);

    // What --identify found is output, whatever the exit code.
    MemoryPlatform mixed;
    // Identifying these files ends in a non-zero outcome, MixedOrUnknown, which makes them a fit
    // test: the full seven lines still belong on output.
    installOriginals(mixed);
    const PlainLines identified = plainLines(run(mixed, CommandKind::Identify).report, words());
    EXPECT_TRUE(identified.errors.empty());
    EXPECT_EQ(identified.output.size(), 7u);
}

// The last three fields have defaults, so a refused row can end after its reason. The expected
// files and backup are compared only in rows that end in Done.
struct DryRunCase {
    // Becomes part of the test's name, so the same limits on its characters apply as in the first
    // table.
    const char* name;
    std::function<void(MemoryPlatform&)> setUp;
    CommandKind kind;
    ExitCode exit;
    const char* reason;                     // nullptr: none
    std::vector<std::string> replace = {};  // would_replace when the checks pass
    bool backup = false;                    // would_take_backup when they pass
    bool heldByAnotherCopy = false;         // the folder's lock
};

void PrintTo(const DryRunCase& c, std::ostream* os) { *os << c.name; }

class DryRunTest : public ::testing::TestWithParam<DryRunCase> {};

// The order counts: JSON arrays are equal only if their elements match one by one.
const std::vector<std::string> kFiveFiles{"BATTLE.SNP", "Patch_rt.mpq", "STANDARD.SNP",
                                          "StarCraft.exe", "STORM.DLL"};

// Takes the first-time backup of the originals, then converts to 1.15.1.
void backedUpAndConverted(MemoryPlatform& os) {
    // Goes through the program itself instead of placing files in 备份 by hand. The restore rows
    // need a backup that can be checked, and hand-made files with unknown contents would be
    // refused as "backup-unchecked".
    installOriginals(os);
    ASSERT_EQ(run(os, CommandKind::To, 9).report.exitCode, ExitCode::Done);
}

// The dry run writes nothing, takes no lock and gives the exit code and reason the
// command then gives for real.
TEST_P(DryRunTest, ChecksWhatTheCommandWouldAndWritesNothing) {
    const DryRunCase& c = GetParam();
    MemoryPlatform os;
    addPayloads(os);
    c.setUp(os);
    // Declared outside the condition so that the lock outlives it. It has to be held during the
    // dry run and during the real one, since both must meet the same obstacle.
    std::unique_ptr<platform::FolderLock> held;
    if (c.heldByAnotherCopy) {
        auto lock = os.lockFolder(kGameDir);
        ASSERT_TRUE(lock.ok());
        held = std::move(*lock);
    }
    const auto before = os.snapshot();
    // Some rows have already run a conversion in their setup, and the held lock counts as well.
    // The number is therefore compared with its earlier value and not with zero.
    const std::size_t locksBefore = os.locksTaken();
    os.clearCalls();
    CommandRequest asked = request(c.kind, 12);
    asked.dryRun = true;

    const Outcome dry = run(os, asked);

    EXPECT_EQ(os.snapshot(), before);
    EXPECT_EQ(os.locksTaken(), locksBefore);
    EXPECT_TRUE(gameFileWrites(os).empty());
    EXPECT_EQ(dry.json["dry_run"], true);
    EXPECT_EQ(dry.json["changed"], false);
    EXPECT_EQ(dry.report.exitCode, c.exit);
    if (c.reason) {
        EXPECT_EQ(dry.json["reason"], c.reason);
    } else {
        EXPECT_TRUE(dry.json["reason"].is_null()) << dry.json["reason"];
    }
    // On a refusal the checks did not pass, so there is no plan to compare.
    if (c.exit == ExitCode::Done) {
        EXPECT_EQ(dry.json["would_replace"], nlohmann::json(c.replace));
        EXPECT_EQ(dry.json["would_take_backup"], c.backup);
    }

    // Uses the same platform, which is sound because the snapshot has just shown it unchanged, and
    // the planted obstacles are still in place. The dry run is thus measured against the command's
    // real answer and not just against the table.
    const Outcome real = run(os, c.kind, 12);
    EXPECT_EQ(real.report.exitCode, dry.report.exitCode);
    EXPECT_EQ(real.json["reason"], dry.json["reason"]);
}

// "would_replace" names only files whose bytes differ from the target, and the backup is decided
// separately. to_already_at_level shows this: no file to replace, but a backup to take, because
// none exists yet.
INSTANTIATE_TEST_SUITE_P(
    Refusals, DryRunTest,
    ::testing::Values(
        DryRunCase{"to_from_originals", kOriginals, CommandKind::To, ExitCode::Done, nullptr,
                   kFiveFiles, true},
        DryRunCase{"to_one_file_off",
                   [](MemoryPlatform& os) {
                       // The backup is made first, which is why would_take_backup is false. Then
                       // level 12 is laid over the folder and STORM.DLL alone is set to level 9,
                       // leaving one name in the list.
                       backedUpAndConverted(os);
                       installAtLevel(os, 12);
                       os.addFile(kGameDir + L"STORM.DLL", payloadContent(9, 5));
                   },
                   CommandKind::To,
                   ExitCode::Done,
                   nullptr,
                   {"STORM.DLL"},
                   false},
        DryRunCase{"to_already_at_level",
                   [](MemoryPlatform& os) { installAtLevel(os, 12); },
                   CommandKind::To,
                   ExitCode::Done,
                   nullptr,
                   {},
                   true},
        DryRunCase{"to_no_game", [](MemoryPlatform& os) { os.addDirectory(kGameDir); },
                   CommandKind::To, ExitCode::GameNotFound, "game-not-found"},
        DryRunCase{"to_remastered",
                   [](MemoryPlatform& os) {
                       installOriginals(os);
                       os.addFile(kGameDir + L".build.info", "Remastered");
                   },
                   CommandKind::To, ExitCode::Refused, "remastered"},
        DryRunCase{"to_while_game_runs",
                   [](MemoryPlatform& os) {
                       installAtLevel(os, 9);
                       os.setLock(kGameDir + L"StarCraft.exe", FileLock::RunningImage);
                   },
                   CommandKind::To, ExitCode::Refused, "file-in-use"},
        DryRunCase{"to_folder_locked",
                   kOriginals,
                   CommandKind::To,
                   ExitCode::Refused,
                   "folder-locked",
                   {},
                   false,
                   true},
        DryRunCase{"restore_folder_locked",
                   backedUpAndConverted,
                   CommandKind::Restore,
                   ExitCode::Refused,
                   "folder-locked",
                   {},
                   false,
                   true},
        DryRunCase{"to_no_backup_possible",
                   [](MemoryPlatform& os) {
                       installOriginals(os);
                       os.addFile(kGameDir + L"备份", "not a folder");
                   },
                   CommandKind::To, ExitCode::Refused, "no-backup"},
        DryRunCase{"restore", backedUpAndConverted, CommandKind::Restore, ExitCode::Done, nullptr,
                   kFiveFiles, false},
        DryRunCase{"restore_without_backup", [](MemoryPlatform& os) { installAtLevel(os, 3); },
                   CommandKind::Restore, ExitCode::NothingToRestore, "no-backup"},
        DryRunCase{"restore_unchecked_backup",
                   [](MemoryPlatform& os) {
                       installAtLevel(os, 3);
                       for (const auto& file : switching::testing::kInstalledFiles) {
                           os.addFile(kGameDir + L"备份\\" + file.name,
                                      "old backup of " + switching::testing::narrow(file.name));
                       }
                   },
                   CommandKind::Restore, ExitCode::Refused, "backup-unchecked"},
        DryRunCase{"restore_damaged_backup",
                   [](MemoryPlatform& os) {
                       // The backup was taken by the program, so a changed file in it can be told
                       // from the recorded state. That makes it "backup-damaged", which is a
                       // different answer from the unchecked backup of the row above.
                       backedUpAndConverted(os);
                       os.addFile(kGameDir + L"备份\\STORM.DLL", "damaged");
                   },
                   CommandKind::Restore, ExitCode::Refused, "backup-damaged"},
        DryRunCase{"restore_while_game_runs",
                   [](MemoryPlatform& os) {
                       // The conversion comes before the lock, as it would itself be refused while
                       // the game runs.
                       backedUpAndConverted(os);
                       os.setLock(kGameDir + L"StarCraft.exe", FileLock::RunningImage);
                   },
                   CommandKind::Restore, ExitCode::Refused, "file-in-use"},
        DryRunCase{"restore_remastered",
                   [](MemoryPlatform& os) {
                       // The newer edition's file is added last for the same reason: with it in
                       // place the conversion in the setup would be refused and there would be no
                       // backup.
                       backedUpAndConverted(os);
                       os.addFile(kGameDir + L"x86\\StarCraft.exe", "Remastered");
                   },
                   CommandKind::Restore, ExitCode::Refused, "remastered"}),
    [](const ::testing::TestParamInfo<DryRunCase>& info) { return std::string(info.param.name); });

TEST(CommandRunTest, ExportRegistryWritesTheRegFileAndLeavesTheRegistryAlone) {
    MemoryPlatform os;
    installAtLevel(os, 12);
    os.setSeparate32BitView(true);
    const std::wstring file = L"C:\\Exports\\starcraft.reg";
    // An existing file has to be overwritten. The comparison below covers the whole content, so
    // remains of the older export would show.
    os.addFile(file, "an older export");
    CommandRequest asked = request(CommandKind::ExportRegistry);
    asked.exportFile = file;

    const Outcome outcome = run(os, asked);

    EXPECT_EQ(outcome.report.exitCode, ExitCode::Done);
    EXPECT_EQ(outcome.json["command"], "export-registry");
    EXPECT_EQ(os.fileBytes(file), switching::registryFileBytes(switching::registryFileText(
                                      switching::GameState{kGameDir, true}, true)));
    EXPECT_FALSE(os.registryKeyExists(L"SOFTWARE\\Blizzard Entertainment"));
    EXPECT_EQ(os.registryOpenCount(), 0u);  // not even opened

    // Planted after the first export, so that one could succeed. The reason is the export's own,
    // not the "access-denied" that a game file would give.
    os.failOn(FileOp::WriteNewFile, L"starcraft.reg", error::kAccessDenied);
    const Outcome refused = run(os, asked);
    EXPECT_EQ(refused.report.exitCode, ExitCode::Refused);
    EXPECT_EQ(refused.json["reason"], "export-file-unwritable");
}

TEST(CommandRunTest, AnExceptionBecomesAnUnexpectedError) {
    ThrowingPlatform os;
    installOriginals(os);
    // The platform is passed as a MemoryPlatform, and the override is still reached because
    // directoryExists is virtual. Should the exception leave runCommand, this call would throw and
    // the test would fail before its first check.
    const Outcome outcome = run(os, CommandKind::Restore);
    EXPECT_EQ(outcome.report.exitCode, ExitCode::Unexpected);
    EXPECT_EQ(outcome.json["result"], "unexpected-error");
    EXPECT_NE(outcome.json["message"].get<std::string>().find("boom"), std::string::npos);
}

}  // namespace
}  // namespace korvelle::command_line
