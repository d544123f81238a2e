// The window's branches after Yes to the retry as administrator, run
// natively: the script on the in-memory platform, refused for access rights,
// then an elevated copy in memory that answers with a canned outcome as its
// pipe's data carries it; what the window asks and the box it then shows.
// Where the window said the copy's command-line words before, the box
// says the same as those words, or what the window says locally instead.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "command_line/command_message.h"
#include "operations/operations.h"
#include "platform/memory/memory_platform.h"
#include "tests/operations/canned_elevation.h"
#include "tests/operations/recording_answers.h"
#include "tests/support/game_folder.h"
#include "tests/support/numbered_wording.h"
#include "texts/say.h"
#include "window_words/window_box.h"

namespace korvelle::operations {
namespace {

using command_line::commandMessage;
using elevation::RetryStatus;
using platform::memory::FileOp;
using platform::memory::MemoryPlatform;
using platform::memory::RegistryDenial;
using switching::BackupBeforeConversion;
using switching::BackupResult;
using switching::ReplaceFailure;
using switching::testing::kGameDir;
using test_wording::words;
using testing::CannedElevation;
using testing::CannedRun;
using testing::RecordingAnswers;
using testing::reported;
using window_words::Tone;
using window_words::WindowReport;
using window_words::windowReport;
namespace error = platform::error;

// Passed to failOn as its last argument, so a refusal outlives the first try. In a fromTheStart
// case it is met by the backup in start() and has to be there still when the click tries again.
constexpr int kEveryTime = platform::memory::kEveryTime;

// The copy's outcomes, as its script would give them.
Result refusedCopy(Stage stage, switching::ReplaceOutcome replace, Reason reason) {
    // The parameter `replace` is taken by value, so the shared constants kInUse, kLockBlocked and
    // kFolderBusy are copied in and the move below empties just that copy.
    Result result;
    result.outcome = Outcome::Refused;
    result.stage = stage;
    result.exitCode = ExitCode::Refused;
    result.reason = reason;
    result.replace = std::move(replace);
    // Present for either stage, so in the Stage::Backup cases the refusal is carried by stage,
    // reason and replace, not by the backup's status.
    result.backup.status = BackupBeforeConversion::Present;
    return result;
}
// Its own backup failed ("备份" is a file) and nobody had said yes to going on without one.
const switching::BackupCheck kBackupIsAFile{
    BackupBeforeConversion::Ask,
    {BackupResult::BackupIncomplete, {ReplaceFailure::Other, L"", error::kFileExists}}};
// Declined at Stage::Backup with the whole backup check inside: the window builds its own question
// from that check, and kFileExists is what lets it say that a file named "备份" is in the way. With
// the check left out the question could not give its reason.
Result noBackupCopy() {
    Result result;
    result.outcome = Outcome::Declined;
    result.stage = Stage::Backup;
    result.exitCode = ExitCode::Refused;
    result.reason = Reason::NoBackup;
    result.backup = kBackupIsAFile;
    return result;
}
// Starts from done() and replaces its Taken backup with the failed check. The outcome stays Done,
// and the check is what gives the box its second line, that no backup was made and why.
Result convertedWithoutBackupCopy() {
    Result result = CannedElevation::done();
    result.backup = kBackupIsAFile;
    return result;
}
// The restore's counterpart of noBackupCopy(): Declined again, but at Stage::Operation and with
// RestoreUnchecked, which leads the window to the "unchecked" question and a second run.
Result uncheckedCopy() {
    Result result;
    result.outcome = Outcome::Declined;
    result.stage = Stage::Operation;
    result.exitCode = ExitCode::Refused;
    result.reason = Reason::BackupUnchecked;
    result.restore.result = BackupResult::RestoreUnchecked;
    return result;
}
// Shares Reason::NoBackup with noBackupCopy(). Outcome and stage tell the two apart: this one ends
// without a question and without a box, the other one asks.
Result nothingToRestoreCopy() {
    Result result;
    result.outcome = Outcome::NothingToRestore;
    result.stage = Stage::Operation;
    result.exitCode = ExitCode::NothingToRestore;
    result.reason = Reason::NoBackup;
    return result;
}
// With ok the defaults of Result stand, and the table expects them to come out as Done. Otherwise
// the failed value's name travels in `registry`, and the box is made from it: InstallPath gives
// "Failed to set data for 'InstallPath'", without the error code.
Result registryCopy(bool ok) {
    Result result;
    result.stage = Stage::Operation;
    if (ok) return result;
    result.outcome = Outcome::Refused;
    result.exitCode = ExitCode::RegistryPartial;
    result.reason = Reason::WriteFailed;
    result.registry = {false, L"InstallPath", error::kWriteFault};
    return result;
}

// The local refusals that offer the retry.
const auto writeRefused = [](MemoryPlatform& os) {
    // Denies the new file but not the copy into "备份", so a start before it can still take the
    // backup and the conversion's own write is what gets refused.
    os.failOn(FileOp::WriteNewFile, L"STORM.DLL", error::kAccessDenied, kEveryTime);
};
const auto backupRefused = [](MemoryPlatform& os) {
    // Goes with fromTheStart = true. Set after start(), it would come too late, the backup having
    // been taken already, and the click would meet no refusal.
    os.failOn(FileOp::CopyFile, L"备份\\STORM.DLL", error::kAccessDenied, kEveryTime);
};
const auto restoreRefused = [](MemoryPlatform& os) {
    // Runs after start(), so the backup holds the originals while the folder holds level 7's
    // files: there is something to restore.
    switching::testing::installAtLevel(os, 7);
    // Copying and writing are both denied, so STORM.DLL can be put back neither way and the
    // restore has to offer the retry.
    os.failOn(FileOp::CopyFile, L"STORM.DLL", error::kAccessDenied, kEveryTime);
    os.failOn(FileOp::WriteNewFile, L"STORM.DLL", error::kAccessDenied, kEveryTime);
};
const auto registryRefused = [](MemoryPlatform& os) {
    // Touches the registry alone. The game's files stay writable, so the offer in these cases
    // comes from the import itself.
    os.denyRegistry(L"SOFTWARE\\Blizzard Entertainment", RegistryDenial::OpenForWriteRefused);
};

// One row of the table: how the local script is refused, what the elevated copies answer, and what
// the window must then have asked and shown. The rows use designated initializers, which have to
// follow the order of declaration here; a member added without a default has to be filled in by
// each row.
struct Case {
    const char* name;
    Operation operation;
    std::function<void(MemoryPlatform&)> refusal;  // met by the click
    bool fromTheStart;                             // met by the start's backup too
    std::vector<CannedRun> runs;                   // what each elevated run gives back
    // Holds more than questions: RecordingAnswers also puts "display" here when the folder is
    // shown again after a copy, and "not-started" when no copy came up. Order counts.
    std::vector<std::string> asked;
    // The outcome after the last run, not the first copy's. For "a question only the copy met,
    // Yes" the first run is Declined and the row still expects Done.
    Outcome outcome;
    std::optional<Tone> box;  // nullopt: no box
    // The box's words: where the window showed the copy's command-line
    // message before, those (sameAsCommandLine), else these.
    bool sameAsCommandLine = false;
    // Compared when there is a box and sameAsCommandLine is false; otherwise it is left empty and
    // not looked at.
    std::wstring text = {};
    // What the last run was given; the question's words where one was asked.
    elevation::GivenAnswers lastGiven = {};
    // Null means the words are not compared. RecordingAnswers keeps the words of the
    // without-backup question alone, so a row that meets just the "unchecked" one leaves this
    // null.
    const wchar_t* question = nullptr;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
// instead of the bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ElevatedWindowBranchTest : public ::testing::TestWithParam<Case> {};

// Runs one row from start to box. The local script is refused and asks for the retry, the canned
// copy answers through childOutcomeData and readChildOutcome, and the script may then ask a
// further question and run a second copy. The checks follow that path: questions, outcome, answers
// handed over, then the box.
TEST_P(ElevatedWindowBranchTest, TheCopysOutcomeIsWordedByTheWindow) {
    const Case& c = GetParam();
    MemoryPlatform os;
    os.setOwnExeDirectory(kGameDir);
    switching::testing::addPayloads(os);
    switching::testing::installOriginals(os);
    // Before start(), so that the backup taken there already fails.
    if (c.fromTheStart) c.refusal(os);
    // One in-memory platform stands in for all four interfaces the session takes, so files, locks
    // and injected failures are shared between them.
    switching::GameSession session(os, os, os, os, switching::testing::payloadCatalogue());
    session.start();
    // After start(), so the start finds a folder without refusals and the click is the first to
    // meet one.
    if (!c.fromTheStart) c.refusal(os);

    // Yes to the retry, to going on without a backup and to the unchecked restore alike; the No
    // paths after a retry are not covered by this table.
    RecordingAnswers answers(RecordingAnswers::Saying::Yes);
    // One entry of c.runs is used up per run. A run past the last entry is answered with done(),
    // so a row has to list every answer it relies on.
    CannedElevation elevation(c.runs);
    Result result;
    switch (c.operation) {
        case Operation::Convert:
            // The 7 is an index into the levels. The command line's message further down is built
            // with the same number, and the two must stay equal for the words to match.
            result = convert(session, 7, answers, elevation, &os);
            break;
        case Operation::Restore:
            result = restore(session, answers, elevation, &os);
            break;
        // Any operation other than Convert and Restore lands here and runs the registry import. A
        // row for another operation needs its own branch.
        default:
            result = importRegistry(session, answers, elevation, &os);
            break;
    }

    EXPECT_EQ(answers.asked, c.asked);
    if (c.question) {
        EXPECT_EQ(answers.question, c.question);
    }
    EXPECT_EQ(result.outcome, c.outcome);
    // The last offer is the one that matters: an answer given after the first run has to reach the
    // second. The check for empty comes first because back() on an empty vector is undefined.
    if (!elevation.offers.empty()) {
        EXPECT_EQ(elevation.offers.back().given.convertWithoutBackup,
                  c.lastGiven.convertWithoutBackup);
        EXPECT_EQ(elevation.offers.back().given.restoreUnchecked, c.lastGiven.restoreUnchecked);
    }
    const WindowReport said =
        windowReport(c.operation, result, c.operation == Operation::ImportRegistry);
    // ASSERT, not EXPECT: the box is dereferenced below. On a mismatch the failure prints the
    // words of the unexpected box.
    ASSERT_EQ(said.box.has_value(), c.box.has_value())
        << (said.box ? testing_support::wideToUtf8(words().render(said.box->message))
                     : std::string("no box"));
    // A row without a box ends here, so tone, words and displayFirst are checked for rows with a
    // box.
    if (!c.box) return;
    EXPECT_EQ(said.box->tone, *c.box);
    const std::wstring shown = words().render(said.box->message);
    if (c.sameAsCommandLine) {
        // Both sides are rendered from the same result, so such a row demands equal words without
        // spelling them out. It holds through a change of wording as long as both change together.
        EXPECT_EQ(shown, words().render(commandMessage(c.operation, result, 7)));
    } else {
        EXPECT_EQ(shown, c.text);
    }
    // The display after the copy, before the box.
    EXPECT_TRUE(said.displayFirst);
}

// What a copy refused as it opened the folder writes: what it found there.
CannedRun refusedAsOpened(Reason reason, const switching::StartOutcome& opened) {
    // The exit code goes in twice, inside the data and as the process's own code, as reported()
    // does. `opened` carries the names the box needs; without it the window would have the reason
    // but no folder or file to point to.
    return {RetryStatus::Finished, childOutcomeData(ExitCode::Refused, reason, opened), 1};
}
// The folder opened is itself the backup, so two paths are needed: gameDir for the folder refused,
// and backupOf for the game folder the box sends the user to.
switching::StartOutcome backupFolderOpened() {
    switching::StartOutcome opened;
    opened.identification.gameDir = kGameDir;
    opened.identification.backupOf = L"C:\\Games\\";
    return opened;
}
// unfinishedCopyOf is the source of the broken-off copy. The box uses it twice, to say where the
// folder came from and where to run the command again.
switching::StartOutcome unfinishedCopyOpened() {
    switching::StartOutcome opened;
    opened.identification.gameDir = kGameDir;
    opened.identification.unfinishedCopyOf = L"D:\\StarCraft\\";
    return opened;
}
// A game was found here; the refusal comes from the recovery, which met a link under a temporary
// file's name. That name appears in the box.
switching::StartOutcome linkedTemporaryOpened() {
    switching::StartOutcome opened;
    opened.identification.gameDir = kGameDir;
    opened.identification.gameFound = true;
    opened.recovery.linkedTemporary = L"StarCraft.exe.korvelle-new";
    return opened;
}

// Has the same error code as kFolderBusy below; the failure kind is what separates a single file
// in use from a whole folder being busy.
const switching::ReplaceOutcome kInUse{ReplaceFailure::FileInUse, L"STORM.DLL",
                                       error::kSharingViolation};
const switching::ReplaceOutcome kLockBlocked{ReplaceFailure::LockBlocked, L"korvelle.lock",
                                             error::kLockBlocked};
// The file name is empty because the folder as a whole is busy, and the expected text names no
// file.
const switching::ReplaceOutcome kFolderBusy{ReplaceFailure::FolderBusy, L"",
                                            error::kSharingViolation};

// Done with `replaced` turned off: the copy succeeded without rewriting a file. The command line
// has separate words for that, while the box shows the plain success.
Result alreadyAtTheLevelCopy() {
    Result result = CannedElevation::done();
    result.replace.replaced = false;
    return result;
}

// Take "a question only the copy met, Yes": the first run returns noBackupCopy(), the display is
// refreshed, the window asks, and the second run carries convertWithoutBackup = true and ends
// Done. Rows with childOutcomeData(ExitCode, Reason) stand for a copy refused before its script.
// In "the copy wrote nothing" the data is empty, so all the box can tell is exit code 8.
INSTANTIATE_TEST_SUITE_P(
    Table, ElevatedWindowBranchTest,
    ::testing::Values(
        Case{.name = "a file the copy found in use",
             .operation = Operation::Convert,
             .refusal = writeRefused,
             .fromTheStart = false,
             .runs = {reported(refusedCopy(Stage::Operation, kInUse, Reason::FileInUse))},
             .asked = {"retry"},
             .outcome = Outcome::Refused,
             .box = Tone::Warning,
             .sameAsCommandLine = true},
        Case{.name = "a backup refused inside the copy",
             .operation = Operation::Convert,
             .refusal = backupRefused,
             .fromTheStart = true,
             .runs = {reported(refusedCopy(Stage::Backup, kLockBlocked, Reason::LockBlocked))},
             .asked = {"retry"},
             .outcome = Outcome::Refused,
             .box = Tone::Warning,
             .sameAsCommandLine = true},
        // The window says it as the folder busy at its own backup: before, the
        // copy's words "另一个 Korvelle 正在处理这个游戏目录。…" alone.
        Case{.name = "the copy's backup met another copy",
             .operation = Operation::Convert,
             .refusal = backupRefused,
             .fromTheStart = true,
             .runs = {reported(refusedCopy(Stage::Backup, kFolderBusy, Reason::FolderLocked))},
             .asked = {"retry"},
             .outcome = Outcome::Refused,
             .box = Tone::Warning,
             .text = L"版本转换没有进行，游戏文件没有任何改动。另一个 Korvelle "
                     L"正在处理这个游戏目录。请等它完成后再试一次。"},
        Case{.name = "a question only the copy met, Yes",
             .operation = Operation::Convert,
             .refusal = backupRefused,
             .fromTheStart = true,
             .runs = {reported(noBackupCopy()), reported(convertedWithoutBackupCopy())},
             .asked = {"retry", "display", "without-backup"},
             .outcome = Outcome::Done,
             .box = Tone::Plain,
             .text = L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！"
                     L"\n没有备份转换前的游戏文件（游戏目录中已有一个名为“备份”的文件）。",
             .lastGiven = {.convertWithoutBackup = true},
             .question = L"无法备份当前的游戏文件（游戏目录中已有一个名为“备份”的文件）。"
                         L"转换后将无法还原到当前版本。仍要转换吗？"},
        Case{.name = "the copy's unchecked backup, Yes",
             .operation = Operation::Restore,
             .refusal = restoreRefused,
             .fromTheStart = false,
             .runs = {reported(uncheckedCopy()), reported(CannedElevation::done())},
             .asked = {"retry", "display", "unchecked"},
             .outcome = Outcome::Done,
             .box = Tone::Plain,
             .text = L"还原成功",
             .lastGiven = {.restoreUnchecked = true}},
        // Before: "游戏文件已经是 1.15 的文件，没有改写任何文件。", the copy's words.
        Case{.name = "already at the level",
             .operation = Operation::Convert,
             .refusal = writeRefused,
             .fromTheStart = false,
             .runs = {reported(alreadyAtTheLevelCopy())},
             .asked = {"retry"},
             .outcome = Outcome::Done,
             .box = Tone::Plain,
             .text = L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！"},
        // A local import that succeeds says nothing; the retry's is confirmed.
        Case{.name = "the registry written by the copy",
             .operation = Operation::ImportRegistry,
             .refusal = registryRefused,
             .fromTheStart = false,
             .runs = {reported(registryCopy(true))},
             .asked = {"retry"},
             .outcome = Outcome::Done,
             .box = Tone::Plain,
             .sameAsCommandLine = true},
        // Before: "导入注册表没有完成：…（错误 29）", the copy's words.
        Case{.name = "the registry refused to the copy",
             .operation = Operation::ImportRegistry,
             .refusal = registryRefused,
             .fromTheStart = false,
             .runs = {reported(registryCopy(false))},
             .asked = {"retry"},
             .outcome = Outcome::Refused,
             .box = Tone::Error,
             .text = L"Failed to set data for 'InstallPath'"},
        // Refused before its script: what the copy said, in the window's words.
        Case{.name = "the folder changed under the copy",
             .operation = Operation::Convert,
             .refusal = writeRefused,
             .fromTheStart = false,
             .runs = {{RetryStatus::Finished,
                       childOutcomeData(ExitCode::Refused, Reason::FolderChanged), 1}},
             .asked = {"retry"},
             .outcome = Outcome::Refused,
             .box = Tone::Warning,
             .text = L"游戏目录“C:\\Games\\StarCraft\\”已经不是询问时的那个文件夹"
                     L"（在这期间被换掉了），游戏文件没有任何改动。"},
        // Refused before its work, in the words the copy had for it.
        Case{.name = "another copy took the folder first",
             .operation = Operation::Convert,
             .refusal = writeRefused,
             .fromTheStart = false,
             .runs = {{RetryStatus::Finished,
                       childOutcomeData(ExitCode::Refused, Reason::FolderLocked), 1}},
             .asked = {"retry"},
             .outcome = Outcome::Refused,
             .box = Tone::Warning,
             .text = L"另一个 Korvelle 正在处理这个游戏目录。请等它完成后再试一次。"},
        Case{.name = "Remastered to the copy",
             .operation = Operation::Restore,
             .refusal = restoreRefused,
             .fromTheStart = false,
             .runs = {{RetryStatus::Finished,
                       childOutcomeData(ExitCode::Refused, Reason::Remastered), 1}},
             .asked = {"retry"},
             .outcome = Outcome::Refused,
             .box = Tone::Warning,
             .text = L"还原没有进行，游戏文件没有任何改动。"
                     L"这是《星际争霸：重制版》的游戏目录，本工具只转换经典版（1.08～1.16.1）。"},
        Case{.name = "no game for the copy",
             .operation = Operation::ImportRegistry,
             .refusal = registryRefused,
             .fromTheStart = false,
             .runs = {{RetryStatus::Finished,
                       childOutcomeData(ExitCode::GameNotFound, Reason::GameNotFound), 3}},
             .asked = {"retry"},
             .outcome = Outcome::Refused,
             .box = Tone::Error,
             .text = L"没找到游戏目录！！\nC:\\Games\\StarCraft\\ 中没有 StarCraft.exe。"},
        // Refused as it opened the folder, in the box the window shows where it
        // meets the same. Before, each: "…没有报告结果（退出代码 1）。".
        Case{.name = "a backup folder to the copy",
             .operation = Operation::ImportRegistry,
             .refusal = registryRefused,
             .fromTheStart = false,
             .runs = {refusedAsOpened(Reason::BackupFolder, backupFolderOpened())},
             .asked = {"retry"},
             .outcome = Outcome::Refused,
             .box = Tone::Warning,
             .text = L"“C:\\Games\\StarCraft\\”是游戏的备份文件夹，不是游戏目录，"
                     L"本工具不会改动其中的文件。游戏目录是“C:\\Games\\”。"},
        Case{.name = "an unfinished copy to the copy",
             .operation = Operation::Restore,
             .refusal = restoreRefused,
             .fromTheStart = false,
             .runs = {refusedAsOpened(Reason::UnfinishedCopy, unfinishedCopyOpened())},
             .asked = {"retry"},
             .outcome = Outcome::Refused,
             .box = Tone::Warning,
             .text = L"“C:\\Games\\StarCraft\\”是从“D:\\StarCraft\\”复制（--into）时中断留下的"
                     L"文件夹，不是完整的游戏目录，本工具不会改动其中的文件。"
                     L"请从“D:\\StarCraft\\”再运行一次同样的 --to 版本 --into 命令完成复制，"
                     L"或删除这个文件夹。"},
        Case{.name = "a linked temporary the copy left alone",
             .operation = Operation::Convert,
             .refusal = writeRefused,
             .fromTheStart = false,
             .runs = {refusedAsOpened(Reason::FileLink, linkedTemporaryOpened())},
             .asked = {"retry"},
             .outcome = Outcome::Refused,
             .box = Tone::Warning,
             .text = L"版本转换没有进行，游戏文件没有任何改动。"
                     L"游戏目录中的“StarCraft.exe.korvelle-new”是一个链接，指向游戏目录以外的位置。"
                     L"本工具不会通过链接写入或删除文件。请删除这个链接，然后再试一次。"},
        // As the window's own restore without a backup: no box. Before: the
        // copy's words "没有可以还原的备份。".
        Case{.name = "the copy found nothing to restore",
             .operation = Operation::Restore,
             .refusal = restoreRefused,
             .fromTheStart = false,
             .runs = {reported(nothingToRestoreCopy())},
             .asked = {"retry"},
             .outcome = Outcome::NothingToRestore,
             .box = std::nullopt},
        Case{.name = "the copy wrote nothing",
             .operation = Operation::Restore,
             .refusal = restoreRefused,
             .fromTheStart = false,
             .runs = {{RetryStatus::Finished, "", 8}},
             .asked = {"retry"},
             .outcome = Outcome::Refused,
             .box = Tone::Warning,
             .text = L"以管理员身份运行的本工具没有报告结果（退出代码 8）。"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // GoogleTest allows only letters, digits and underscores in a parameter's name, and no
        // duplicates. "a question only the copy met, Yes" becomes
        // a_question_only_the_copy_met__Yes, so two rows must differ in more than their
        // punctuation.
        std::string name;
        for (const char c : std::string(info.param.name)) name += std::isalnum(c) ? c : '_';
        return name;
    });

// The prompt declined, or no copy started: the script goes on as after No,
// the failed start said first.
TEST(ElevatedWindowBranch, NothingRunGoesOnAsAfterNo) {
    for (const RetryStatus status : {RetryStatus::Declined, RetryStatus::NotStarted}) {
        SCOPED_TRACE(static_cast<int>(status));
        // A new platform and session per status, so neither the injected failure nor the backup of
        // the first round reaches the second.
        MemoryPlatform os;
        os.setOwnExeDirectory(kGameDir);
        switching::testing::addPayloads(os);
        switching::testing::installOriginals(os);
        switching::GameSession session(os, os, os, os, switching::testing::payloadCatalogue());
        session.start();
        writeRefused(os);
        RecordingAnswers answers(RecordingAnswers::Saying::Yes);
        // The data is empty because CannedElevation reads it for Finished alone. The error code is
        // handed over with both statuses, yet "not-started" is expected just for NotStarted.
        CannedElevation elevation({{status, "", 0, error::kFileNotFound}});
        const Result result = convert(session, 7, answers, elevation, &os);
        const std::vector<std::string> asked =
            status == RetryStatus::NotStarted ? std::vector<std::string>{"retry", "not-started"}
                                              : std::vector<std::string>{"retry"};
        EXPECT_EQ(answers.asked, asked);
        EXPECT_EQ(result.outcome, Outcome::Refused);
        // No copy finished, so the result has no child, and the box below words the local refusal.
        EXPECT_FALSE(result.child.has_value());
        const std::optional<window_words::Box> box =
            window_words::windowBox(Operation::Convert, result);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->tone, Tone::Warning);
    }
}

// The window's words around the retry: the question names the folder, a
// copy that could not be started says why.
TEST(ElevatedWindowBranch, TheRetrysOwnWords) {
    const std::wstring folder = L"C:\\Program Files\\StarCraft\\";
    // The flag picks the question: false for the game folder's files, true for the registry. Both
    // name the folder.
    EXPECT_EQ(words().render(texts::say::elevationQuestion(false, folder)),
              L"没有权限写入游戏目录“C:\\Program Files\\StarCraft\\”。\r\n是否以管理员身份重试？");
    EXPECT_EQ(words().render(texts::say::elevationQuestion(true, folder)),
              L"没有权限写入注册表。\r\n是否以管理员身份重试，为游戏目录“C:\\Program "
              L"Files\\StarCraft\\”导入注册表？");
    EXPECT_EQ(words().render(texts::say::elevationNotStarted(error::kFileNotFound)),
              L"无法以管理员身份运行本工具（错误 2）。");
}

// What the pipe carries comes back as the script gave it; anything else is
// a copy that reported nothing, known by its exit code alone.
TEST(ChildOutcome, TheScriptsResultComesBackWhole) {
    // Fills members that no single script would fill together, a restore that worked beside a
    // failed replace and a failed registry write, so that one round trip shows a member lost in
    // writing or in reading.
    Result sent = noBackupCopy();
    // One plain name and one with Chinese characters, so the list also tests the conversion of
    // text on its way through the pipe's bytes.
    sent.restore = {BackupResult::Restored, {}, {L"STANDARD.SNP", L"星际.txt"}};
    // The size is above 4294967295, the largest 32-bit value; cut to 32 bits it would come back as
    // 705032704.
    sent.replace = {ReplaceFailure::FileTooLarge,
                    L"STARDAT.MPQ",
                    error::kFileTooLarge,
                    true,
                    false,
                    5000000000ull};
    sent.registry = {false, L"InstallPath", error::kAccessDenied};
    const Result back = readChildOutcome(childOutcomeData(sent), 1);
    // The child is set whether or not the data could be read; `reported` is what tells the two
    // apart, here and in the loop below.
    ASSERT_TRUE(back.child.has_value());
    EXPECT_TRUE(back.child->reported);
    EXPECT_EQ(back.outcome, sent.outcome);
    EXPECT_EQ(back.stage, sent.stage);
    EXPECT_EQ(back.exitCode, sent.exitCode);
    EXPECT_EQ(back.reason, sent.reason);
    EXPECT_EQ(back.backup.status, sent.backup.status);
    EXPECT_EQ(back.backup.attempt.replace.code, error::kFileExists);
    EXPECT_EQ(back.restore.leftAsTheyAre, sent.restore.leftAsTheyAre);
    EXPECT_EQ(back.replace.failure, sent.replace.failure);
    EXPECT_EQ(back.replace.fileName, sent.replace.fileName);
    EXPECT_EQ(back.replace.fileSize, sent.replace.fileSize);
    EXPECT_TRUE(back.replace.rollbackIncomplete);
    EXPECT_EQ(back.registry.failedValueName, L"InstallPath");
    EXPECT_EQ(back.registry.code, error::kAccessDenied);

    const std::string whole = childOutcomeData(sent);
    // Four kinds of unreadable data: nothing at all, a report cut off halfway, valid JSON that is
    // not an object, and an object with the reason "x" and the outcome 99.
    for (const std::string& data :
         {std::string(), whole.substr(0, whole.size() / 2), std::string(R"(["done"])"),
          std::string(R"({"exit_code":1,"reason":"x","outcome":99,"stage":0})")}) {
        SCOPED_TRACE(data);
        // 6 differs from the exit_code 1 inside the last sample, so the check below proves that
        // the code kept is the process's own and not one taken from data that was turned down.
        const Result unread = readChildOutcome(data, 6);
        ASSERT_TRUE(unread.child.has_value());
        EXPECT_FALSE(unread.child->reported);
        EXPECT_EQ(unread.child->exitCode, 6u);
        // Unread data has to end as Refused. A Result left at its defaults would count as Done, as
        // registryCopy(true) shows, and the window would announce a success nobody reported.
        EXPECT_EQ(unread.outcome, Outcome::Refused);
    }
}

}  // namespace
}  // namespace korvelle::operations
