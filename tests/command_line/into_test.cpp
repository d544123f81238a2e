// --to LEVEL --into DIR: the arguments, each refusal's exit code and reason,
// the JSON and the lines of a copy made, and a game folder only ever read.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "command_line/command_arguments.h"
#include "command_line/command_runner.h"
#include "command_line/level_spellings.h"
#include "operations/child_outcome.h"
#include "platform/memory/memory_platform.h"
#include "switching/unfinished_copy.h"
#include "tests/support/game_folder.h"
#include "tests/support/numbered_wording.h"
#include "texts/language.h"
#include "utf8/utf8.h"

namespace korvelle::command_line {

using utf8::toUtf8;
namespace {

using platform::memory::FileOp;
using platform::memory::MemoryPlatform;
using switching::testing::addPayloads;
using switching::testing::installOriginals;
using switching::testing::kGameDir;
using switching::testing::payloadContent;
namespace error = platform::error;

// Runs the making of a second installation against an in-memory platform, from the parsing of its
// arguments to the start of the new game. Most tests go through into(), which fills a request,
// runs it and keeps the report, its JSON and the progress told on the way. What a run touched is
// judged from the outside, by comparing snapshots taken before and after it and by going through
// the platform's recorded calls. The set-up makes calls too, so a test that reads that record
// clears it just before the run.
const std::wstring kInto = L"C:\\Ladder\\SC116\\";

using test_wording::said;
using test_wording::words;

// Makes relative paths full without asking the real system for its current folder. A colon as the
// second character marks a path as full: "D:\x" stays, "Ladder" becomes "C:\Work\Ladder".
std::wstring fullFromWork(const std::wstring& path) {
    return path.size() > 1 && path[1] == L':' ? path : L"C:\\Work\\" + path;
}

TEST(IntoArguments, OnlyWithToAndAsAFullFolder) {
    const auto levels = levelSpellings();
    const auto parse = [&](std::vector<std::string> arguments) {
        return parseArguments(arguments, levels, fullFromWork);
    };

    auto parsed = parse({"--to", "1.16.1", "--into", "Ladder\\SC116\\\\"});
    ASSERT_TRUE(std::holds_alternative<CommandRequest>(parsed));
    EXPECT_EQ(std::get<CommandRequest>(parsed).intoDir, L"C:\\Work\\Ladder\\SC116\\");
    const auto plain = parse({"--to", "1.14"});
    ASSERT_TRUE(std::holds_alternative<CommandRequest>(plain));
    // Without the option intoDir holds no value at all, which is how a request for a change in
    // place differs from one for a copy.
    EXPECT_FALSE(std::get<CommandRequest>(plain).intoDir.has_value());

    // An option straight after --into is not taken as its value, hence MissingValue for "--json".
    // The last row is what Windows makes of "D:\Ladder\" --json: the backslash before the closing
    // quote turns it into a plain character, and the rest of the line runs into the path.
    const struct {
        std::vector<std::string> arguments;
        UsageProblem problem;
    } refused[] = {
        {{"--identify", "--into", "D:\\x"}, UsageProblem::IntoWithoutTo},
        {{"--restore", "--into=D:\\x"}, UsageProblem::IntoWithoutTo},
        {{"--to", "1.14", "--into"}, UsageProblem::MissingValue},
        {{"--to", "1.14", "--into", "--json"}, UsageProblem::MissingValue},
        {{"--to", "1.14", "--into", "D:\\a", "--into", "D:\\b"}, UsageProblem::RepeatedOption},
        {{"--to", "1.14", "--into", "D:\\Ladder\" --json"}, UsageProblem::QuoteInPath},
    };
    for (const auto& row : refused) {
        const auto result = parse(row.arguments);
        ASSERT_TRUE(std::holds_alternative<UsageError>(result)) << row.arguments.back();
        EXPECT_EQ(std::get<UsageError>(result).problem, row.problem) << row.arguments.back();
    }
    // The parser's problem must also map to the reason that the JSON gives.
    EXPECT_EQ(usageReason(UsageProblem::IntoWithoutTo), operations::Reason::IntoWithoutTo);
}

struct IntoResult {
    CommandReport report;
    nlohmann::json json;
    std::vector<switching::CopyProgress> progress;
};

// The defaults make a real copy at level index 12, which the JSON names 1.16.1, without starting
// the game. The target goes into the request without the parser, so callers write it in full and
// with its closing backslash.
IntoResult into(MemoryPlatform& os, const std::wstring& target = kInto, int level = 12,
                bool dryRun = false, bool start = false) {
    IntoResult run;
    // The callback writes into run by reference, which holds because runCommand is called, and
    // returns, while run is still in scope.
    const CommandEnvironment environment{
        os.platform(), switching::testing::payloadCatalogue(),
        [&](const switching::CopyProgress& p) { run.progress.push_back(p); }};
    CommandRequest request;
    request.kind = CommandKind::To;
    request.levelIndex = level;
    request.gameDir = kGameDir;
    request.intoDir = target;
    request.dryRun = dryRun;
    request.start = start;
    run.report = runCommand(request, environment);
    run.json = nlohmann::json::parse(toJson(run.report, words()));
    return run;
}

// Adds two files that are not among the five of a level: 2000 bytes and 3 bytes. The tests below
// count on these sizes and names.
void installGame(MemoryPlatform& os) {
    installOriginals(os);
    os.addFile(kGameDir + L"StarDat.mpq", std::string(2000, 's'));
    os.addFile(kGameDir + L"maps\\(4)Python.scm", "map");
}

TEST(IntoRun, MakesTheCopyAtTheLevelAndReportsItWithoutWritingInTheGameFolder) {
    MemoryPlatform os;
    addPayloads(os);
    installGame(os);
    // A reparse point in the game folder must be neither followed nor copied; its name is expected
    // in left_out.
    os.addFile(kGameDir + L"maps\\elsewhere", "linked", platform::attributes::kReparsePoint);
    const auto before = os.snapshot();
    // The set-up's own writes into the game folder are dropped from the record, or the check of
    // the calls below would take them for the run's.
    os.clearCalls();

    const IntoResult run = into(os);

    ASSERT_EQ(run.report.exitCode, ExitCode::Done) << toUtf8(said(run.report.message));
    EXPECT_EQ(run.json["result"], "done");
    EXPECT_TRUE(run.json["reason"].is_null());
    EXPECT_EQ(run.json["folder"], toUtf8(kGameDir));
    EXPECT_EQ(run.json["into"], toUtf8(kInto));
    EXPECT_EQ(run.json["level"], "1.16.1");
    EXPECT_EQ(run.json["files"].size(), 5u);
    EXPECT_EQ(run.json["left_out"], nlohmann::json::array({"maps\\elsewhere"}));
    // The two are StarDat.mpq and the map. Both can be hard-linked here, so nothing is left to
    // copy; the five level files are counted under "files".
    EXPECT_EQ(run.json["linked_files"], 2);
    EXPECT_EQ(run.json["copied_files"], 0);
    EXPECT_EQ(os.fileBytes(kInto + L"STORM.DLL"),
              switching::testing::bytesOf(payloadContent(12, 5)));

    // No first-time backup, no recovery, no lock: the game folder is as it was.
    for (const auto& [path, state] : os.snapshot()) {
        // rfind with position 0 only tests the start of the path. This loop finds names added
        // under the game folder; the calls below show writes to files that were there already.
        if (path.rfind(kGameDir, 0) == 0) {
            EXPECT_TRUE(before.count(path)) << toUtf8(path);
        }
    }
    EXPECT_FALSE(os.hasDirectory(kGameDir + L"备份"));
    for (const auto& call : os.calls()) {
        // These are the operations that change something on the disk; reading the game folder is
        // allowed and expected.
        const bool writes = call.op == FileOp::WriteNewFile || call.op == FileOp::DeleteFile ||
                            call.op == FileOp::MoveFile || call.op == FileOp::SetAttributes ||
                            call.op == FileOp::CreateDirectoryPath ||
                            call.op == FileOp::RemoveDirectory;
        if (writes) {
            EXPECT_EQ(call.path.rfind(kGameDir, 0), std::wstring::npos) << toUtf8(call.path);
        }
    }

    const PlainLines lines = plainLines(run.report, words());
    // Looks for the whole line, so extra words before or after it would fail the check.
    const auto has = [&](const std::wstring& line) {
        return std::find(lines.output.begin(), lines.output.end(), line) != lines.output.end();
    };
    EXPECT_TRUE(has(L"游戏目录：" + kGameDir));
    EXPECT_TRUE(has(L"新游戏目录：" + kInto));
    EXPECT_TRUE(has(L"游戏版本：1.16.1"));
    EXPECT_TRUE(has(L"没有复制链接“maps\\elsewhere”（本工具不跟随链接）。"));

    // Told after each file, ending with all of them.
    ASSERT_FALSE(run.progress.empty());
    EXPECT_EQ(run.progress.back().filesDone, run.progress.back().filesTotal);
    // 2000 bytes of StarDat.mpq and 3 of the map: linked files count in the progress with their
    // full size, and the level files add nothing.
    EXPECT_EQ(run.progress.back().bytesDone, 2003u);
}

// One refused copy: how the platform is prepared, where the copy is to go, and the exit code and
// reason it must end with.
struct Refusal {
    const char* name;
    std::function<void(MemoryPlatform&)> setUp;
    std::wstring target;
    ExitCode exit;
    const char* reason;
};

// GoogleTest finds this by the argument's type and prints the row's name instead of the raw bytes
// of the struct, so it has to stay in the namespace of Refusal.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class IntoRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(IntoRefusal, ExitCodeReasonAndNothingWritten) {
    const Refusal& r = GetParam();
    MemoryPlatform os;
    addPayloads(os);
    r.setUp(os);
    // Files and folder names are both kept, so that a new folder left behind empty is noticed as
    // well.
    const auto before = os.snapshot();
    const auto folders = os.directoryNames();

    const IntoResult run = into(os, r.target);

    EXPECT_EQ(run.report.exitCode, r.exit) << toUtf8(said(run.report.message));
    EXPECT_EQ(run.json["reason"], r.reason);
    EXPECT_EQ(run.json["into"], toUtf8(r.target));
    EXPECT_FALSE(said(run.report.message).empty());
    // UndoIncomplete means that something of the copy could not be taken away again, so for that
    // row the disk rightly differs from before.
    if (r.exit != ExitCode::UndoIncomplete) {
        EXPECT_TRUE(os.snapshot() == before) << "nothing written";
        EXPECT_EQ(os.directoryNames(), folders);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntoRefusal,
    ::testing::Values(
        Refusal{"leftover",
                [](MemoryPlatform& os) {
                    installGame(os);
                    // A file set aside by a change that did not end makes the game folder count as
                    // busy, the same reason as for a folder that is locked.
                    os.addFile(kGameDir + L"StarCraft.exe.korvelle-old", "set aside");
                },
                kInto, ExitCode::Refused, "source-busy"},
        Refusal{"remastered_without_a_root_executable",
                [](MemoryPlatform& os) { os.addFile(kGameDir + L"x86_64\\StarCraft.exe", "sc:r"); },
                kInto, ExitCode::Refused, "remastered"},
        Refusal{"target_not_empty",
                [](MemoryPlatform& os) {
                    installGame(os);
                    os.addFile(kInto + L"keep.txt", "mine");
                },
                kInto, ExitCode::Refused, "target-not-empty"},
        Refusal{"target_inside_the_game_folder", installGame, kGameDir + L"SC116\\",
                ExitCode::Refused, "target-inside-game"},
        Refusal{"game_folder_inside_the_target", installGame, L"C:\\Games\\", ExitCode::Refused,
                "target-not-empty"},
        Refusal{"no_game", [](MemoryPlatform& os) { os.addDirectory(kGameDir); }, kInto,
                ExitCode::GameNotFound, "game-not-found"},
        Refusal{"disk_full",
                [](MemoryPlatform& os) {
                    installGame(os);
                    // With hard links StarDat.mpq would be linked and the failing copy never
                    // reached; forbidding them on C: forces the run to copy it.
                    os.setHardLinksAllowed(L"C:", false);
                    os.failOn(FileOp::CopyAsItself, L"StarDat.mpq", error::kDiskFull);
                },
                kInto, ExitCode::Refused, "disk-full"},
        Refusal{"new_folder_cannot_be_removed",
                [](MemoryPlatform& os) {
                    installGame(os);
                    // Two failures are needed: the first stops the copy and starts the undo, the
                    // second keeps the undo from removing the new folder. The reason stays that of
                    // the first, access-denied, while the exit code tells of the undo.
                    os.failOn(FileOp::WriteNewFile, L"STORM.DLL", error::kAccessDenied);
                    os.failOn(FileOp::RemoveDirectory, L"SC116", error::kSharingViolation);
                },
                kInto, ExitCode::UndoIncomplete, "access-denied"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IntoRun, AFolderAnotherCopyHoldsIsRefused) {
    MemoryPlatform os;
    addPayloads(os);
    installGame(os);
    auto held = os.lockFolder(kGameDir);
    // Shows that the lock was really taken, so that the refusal below comes from it.
    ASSERT_TRUE(held.ok());

    const IntoResult run = into(os);

    EXPECT_EQ(run.report.exitCode, ExitCode::Refused);
    EXPECT_EQ(run.json["reason"], "source-busy");
    EXPECT_FALSE(os.hasDirectory(kInto));
}

// A copy cut off part-way (its mark, some of its names, a stale lock): a start
// inside it touches nothing and says what it is; the same --into finishes it;
// from another game folder the refusal says whose copy it is.
TEST(IntoRun, ACopyCutOffIsSaidWhereItStandsAndDoneAgainByTheSameInto) {
    MemoryPlatform os;
    addPayloads(os);
    installGame(os);
    const std::wstring other = L"C:\\Other\\";
    switching::testing::installAtLevel(os, 3, other);
    // A full copy is made first; its snapshot is what the repeated run has to arrive at in the
    // end.
    ASSERT_EQ(into(os).report.exitCode, ExitCode::Done);
    const auto whole = os.snapshot();
    // The marker records the folder copied from and the names made so far. StarDat.mpq is recorded
    // but deleted next, as when the run stopped before the file was there.
    os.addFile(kInto + switching::kUnfinishedCopyMarker,
               switching::unfinishedCopyBytes(
                   {kGameDir, {L"maps", L"maps\\(4)Python.scm", L"StarDat.mpq"}}));
    os.deleteFile(kInto + L"StarDat.mpq");
    os.addFile(kInto + L"korvelle.lock", "");
    const auto cut = os.snapshot();

    // One command only looks and the other would write; both must stop at the marker before
    // touching anything.
    for (CommandKind kind : {CommandKind::Identify, CommandKind::To}) {
        const CommandEnvironment environment{os.platform(), switching::testing::payloadCatalogue()};
        CommandRequest request;
        request.kind = kind;
        request.levelIndex = 3;
        // Missing backup is agreed to beforehand, so the refusal can only come from the unfinished
        // copy.
        request.noBackupOk = true;
        request.gameDir = kInto;
        const CommandReport report = runCommand(request, environment);
        EXPECT_EQ(report.exitCode, ExitCode::Refused) << toUtf8(said(report.message));
        EXPECT_EQ(report.reason, operations::Reason::UnfinishedCopy);
        EXPECT_NE(said(report.message).find(L"中断留下的文件夹"), std::wstring::npos)
            << toUtf8(said(report.message));
        // As the window that ran it elevated is told.
        const operations::Result told = operations::readChildOutcome(report.childOutcome, 1);
        EXPECT_EQ(told.reason, operations::Reason::UnfinishedCopy);
        ASSERT_TRUE(told.opened.has_value());
        // The folder copied from must survive being written to the child's outcome and read back,
        // since the message names it.
        EXPECT_EQ(told.opened->identification.unfinishedCopyOf, kGameDir);
        EXPECT_EQ(os.snapshot(), cut) << "a start inside it touched something";
    }

    CommandRequest elsewhere;
    elsewhere.kind = CommandKind::To;
    elsewhere.levelIndex = 12;
    // The same target, but asked for from another game folder: the marker names kGameDir, so this
    // run may not take over the files and is refused as for any folder in use.
    elsewhere.gameDir = other;
    elsewhere.intoDir = kInto;
    const CommandReport refused =
        runCommand(elsewhere, {os.platform(), switching::testing::payloadCatalogue()});
    EXPECT_EQ(refused.exitCode, ExitCode::Refused);
    EXPECT_EQ(refused.reason, operations::Reason::TargetNotEmpty);
    EXPECT_NE(said(refused.message).find(L"从另一个游戏目录“" + kGameDir + L"”复制时中断"),
              std::wstring::npos)
        << toUtf8(said(refused.message));
    EXPECT_EQ(os.snapshot(), cut);

    const IntoResult again = into(os);

    EXPECT_EQ(again.report.exitCode, ExitCode::Done) << toUtf8(said(again.report.message));
    // Equal to the first full copy: the missing file is back, and neither the marker nor the stale
    // lock is left.
    EXPECT_EQ(os.snapshot(), whole);
}

// --dry-run: every check of the copy, the names it would link, copy and write, and
// nothing written anywhere; a refusal it would meet, with its exit code.
TEST(IntoRun, ADryRunNamesWhatItWouldMakeAndWritesNothing) {
    MemoryPlatform os;
    addPayloads(os);
    installGame(os);
    // Names under save are to be copied and not linked, so this file belongs in would_copy while
    // the map and StarDat.mpq stay in would_link.
    os.addFile(kGameDir + L"save\\Game1.snx", "saved");
    const auto before = os.snapshot();
    const auto folders = os.directoryNames();
    os.clearCalls();

    const IntoResult run = into(os, kInto, 12, true);

    ASSERT_EQ(run.report.exitCode, ExitCode::Done) << toUtf8(said(run.report.message));
    EXPECT_EQ(run.json["dry_run"], true);
    EXPECT_EQ(run.json["would_link"],
              nlohmann::json::array({"maps\\(4)Python.scm", "StarDat.mpq"}));
    EXPECT_EQ(run.json["would_copy"], nlohmann::json::array({"save\\Game1.snx"}));
    EXPECT_EQ(run.json["would_replace"].size(), 5u);
    // The counts tell what was done and stay 0 in a dry run; what would be done is told by the
    // would_ lists alone.
    EXPECT_EQ(run.json["linked_files"], 0);
    EXPECT_TRUE(os.snapshot() == before);
    EXPECT_EQ(os.directoryNames(), folders);
    EXPECT_FALSE(os.folderLocked(kInto));
    // A list of what is allowed, not of what is forbidden: an operation of any other kind fails
    // here until it is added, even one that writes nothing.
    for (const auto& call : os.calls()) {
        EXPECT_TRUE(call.op == FileOp::ListDirectory || call.op == FileOp::FileExists ||
                    call.op == FileOp::DirectoryExists || call.op == FileOp::MapReadOnly ||
                    call.op == FileOp::GetAttributes || call.op == FileOp::FolderLockHeld ||
                    call.op == FileOp::FileIdentity)
            << toUtf8(call.path);
    }

    // The first dry run left the target absent, so this file alone turns the same request into a
    // refusal.
    os.addFile(kInto + L"keep.txt", "mine");
    const IntoResult refused = into(os, kInto, 12, true);
    EXPECT_EQ(refused.report.exitCode, ExitCode::Refused);
    EXPECT_EQ(refused.json["reason"], "target-not-empty");
}

// --start after --into starts the new installation's game, in its folder; after a
// refusal nothing starts.
TEST(IntoRun, StartAfterTheCopyStartsTheNewInstallationsGame) {
    using platform::memory::StartedProgram;
    MemoryPlatform os;
    addPayloads(os);
    installGame(os);

    const IntoResult run = into(os, kInto, 12, false, true);

    ASSERT_EQ(run.report.exitCode, ExitCode::Done) << toUtf8(said(run.report.message));
    EXPECT_EQ(run.json["started"], true);
    // Both the program and the folder it is started in lie in the new installation, not in the one
    // copied from.
    EXPECT_EQ(os.startedPrograms(),
              (std::vector<StartedProgram>{{kInto + L"StarCraft.exe", kInto}}));

    // The target is now a finished installation and no longer empty, so the second run is refused
    // and the number of started programs stays at 1.
    const IntoResult again = into(os, kInto, 12, false, true);
    EXPECT_EQ(again.report.exitCode, ExitCode::Refused);
    EXPECT_EQ(again.json["started"], false);
    EXPECT_EQ(os.startedPrograms().size(), 1u);
}

}  // namespace
}  // namespace korvelle::command_line
