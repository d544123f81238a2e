// The window's branches, run natively: each operation's script on the
// in-memory platform with the window's start before it, answered as a table
// says, and what the window then shows (the box, its kind, the display's
// place). The window's own boxes and their looks stay with the Wine tests.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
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
#include "texts/language.h"
#include "texts/say.h"
#include "texts/texts.h"
#include "window_words/window_box.h"

namespace korvelle::texts {
// Failures name the ids by their numbers in text_id.h.
void PrintTo(TextId id, std::ostream* os) { *os << "TextId " << static_cast<std::size_t>(id); }
}  // namespace korvelle::texts

namespace korvelle::operations {
namespace {

using command_line::commandMessage;
using platform::memory::FileLock;
using platform::memory::FileOp;
using platform::memory::MemoryPlatform;
using platform::memory::RegistryDenial;
using switching::testing::kGameDir;
using testing::RecordingAnswers;
using texts::TextId;
using window_words::Box;
using window_words::Tone;
using window_words::windowBox;
using window_words::WindowReport;
using window_words::windowReport;
namespace error = platform::error;

using test_wording::words;

const wchar_t* const kDoneWithoutBackup =
    L"转换版本完成！ 如果不成功的话请注意一定要先关闭游戏！"
    L"\n没有备份转换前的游戏文件（游戏目录中已有一个名为“备份”的文件）。";
const wchar_t* const kBackupIsAFileQuestion =
    L"无法备份当前的游戏文件（游戏目录中已有一个名为“备份”的文件）。"
    L"转换后将无法还原到当前版本。仍要转换吗？";
const wchar_t* const kNoBackupToRestore =
    L"没有可以还原的备份：转换之前未能备份当前的游戏文件。游戏文件没有任何改动。";
const wchar_t* const kConversionRemastered =
    L"版本转换没有进行，游戏文件没有任何改动。"
    L"这是《星际争霸：重制版》的游戏目录，本工具只转换经典版（1.08～1.16.1）。";
const wchar_t* const kRestoreRemastered =
    L"还原没有进行，游戏文件没有任何改动。"
    L"这是《星际争霸：重制版》的游戏目录，本工具只转换经典版（1.08～1.16.1）。";

// The ids a message says, each nested one after the one it is in.
void collectIds(const texts::Value& value, std::vector<TextId>& ids);
void collectIds(const texts::Said& said, std::vector<TextId>& ids) {
    ids.push_back(said.id);
    for (const texts::Value& value : said.values) collectIds(value, ids);
}
void collectIds(const texts::Value& value, std::vector<TextId>& ids) {
    if (const auto* said = std::get_if<texts::Said>(&value.content)) collectIds(*said, ids);
    if (const auto* list = std::get_if<texts::List>(&value.content)) {
        for (const texts::Value& item : list->items) collectIds(item, ids);
    }
}
std::vector<TextId> ids(const texts::Message& message) {
    std::vector<TextId> found;
    for (const texts::Said& line : message) collectIds(line, found);
    return found;
}

void installLevel(MemoryPlatform& os, int index) {
    for (int number = 1; number <= 5; ++number) {
        os.addFile(kGameDir + switching::kConversionFileNames[number - 1],
                   switching::testing::payloadContent(index, number));
    }
}

constexpr int kEveryTime = platform::memory::kEveryTime;

// Where no retry is said Yes to.
NoElevation noElevation;

struct Case {
    const char* name;
    Operation operation;
    std::function<void(MemoryPlatform&)> beforeStart;  // the folder the window starts in
    std::function<void(MemoryPlatform&)> afterStart;   // refusals met by the click
    bool withoutBackup, unchecked, retry;              // the answers
    std::vector<std::string> asked;                    // the questions, in order
    Outcome outcome;
    std::optional<Tone> box;   // nullopt: no box
    std::vector<TextId> says;  // the box's text ids, nested ones after their own
    bool filesChanged;
    // The retry's answers carried to the elevated copy, when it was offered.
    elevation::GivenAnswers given = {};
    // Where set: the box's exact words, the question's, and the level the
    // display shows after it (-1: no known level).
    const wchar_t* text = nullptr;
    const wchar_t* question = nullptr;
    std::optional<int> levelShown = std::nullopt;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const auto kOriginals = [](MemoryPlatform& os) { switching::testing::installOriginals(os); };
const auto kNothing = [](MemoryPlatform&) {};
// The first-time backup refused, at the start and at every try after it.
const auto backupRefused = [](platform::ErrorCode code) {
    return [code](MemoryPlatform& os) {
        switching::testing::installOriginals(os);
        os.failOn(FileOp::CopyFile, L"备份\\STORM.DLL", code, kEveryTime);
    };
};
const auto writeRefused = [](MemoryPlatform& os) {
    os.failOn(FileOp::WriteNewFile, L"STORM.DLL", error::kAccessDenied, kEveryTime);
};
const auto restoreRefused = [](MemoryPlatform& os) {
    os.failOn(FileOp::CopyFile, L"STORM.DLL", error::kAccessDenied, kEveryTime);
    os.failOn(FileOp::WriteNewFile, L"STORM.DLL", error::kAccessDenied, kEveryTime);
};
const auto gameRunning = [](MemoryPlatform& os) {
    os.setLock(kGameDir + L"StarCraft.exe", FileLock::RunningImage);
};
const auto remastered = [](MemoryPlatform& os) {
    switching::testing::installOriginals(os);
    os.addFile(kGameDir + L".build.info", "remastered");
};
// The launcher's layout alone, no classic files at the root.
const auto remasteredOnly = [](MemoryPlatform& os) {
    os.addFile(kGameDir + L".build.info", "remastered");
    os.addFile(kGameDir + L"x86_64\\StarCraft.exe", "MZ");
};
// "备份" is a file, so the first-time backup cannot be taken; over level 1.13's
// files, or over them with a STORM.DLL that is no level's (found nowhere else).
const auto backupIsAFile = [](bool patched) {
    return [patched](MemoryPlatform& os) {
        installLevel(os, 5);
        os.addFile(kGameDir + L"备份", "not a folder");
        if (patched) os.addFile(kGameDir + L"STORM.DLL", "patched");
    };
};
// A backup from before the list, whose executable is no known level's, and a conversion since.
const auto uncheckableBackup = [](MemoryPlatform& os) {
    installLevel(os, 3);
    for (const auto& file : switching::testing::kInstalledFiles)
        os.addFile(kGameDir + L"备份\\" + file.name,
                   "old backup of " + switching::testing::narrow(file.name));
};
const auto convertedSinceStart = [](MemoryPlatform& os) {
    // What a conversion after the start leaves: the backup holds the originals.
    installLevel(os, 7);
};

class WindowBranchTest : public ::testing::TestWithParam<Case> {};

TEST_P(WindowBranchTest, ScriptAskedAndWindowSays) {
    const Case& c = GetParam();
    MemoryPlatform os;
    os.setOwnExeDirectory(kGameDir);
    switching::testing::addPayloads(os);
    c.beforeStart(os);
    switching::GameSession session(os, os, os, os, switching::testing::payloadCatalogue());
    session.start();
    c.afterStart(os);
    const auto before = os.snapshot();

    RecordingAnswers answers;
    answers.withoutBackup = c.withoutBackup;
    answers.unchecked = c.unchecked;
    answers.retry = c.retry;
    // Yes to the retry: an elevated copy that does what it is asked.
    testing::CannedElevation elevation;
    Result result;
    switch (c.operation) {
        case Operation::Convert:
            result = convert(session, 7, answers, elevation, &os);
            break;
        case Operation::Restore:
            result = restore(session, answers, elevation, &os);
            break;
        case Operation::ImportRegistry:
            result = importRegistry(session, answers, elevation, &os);
            break;
        case Operation::StartGame:
            result = startGame(session, answers, &os);
            break;
        default:
            FAIL() << "no such case";
    }

    EXPECT_EQ(answers.asked, c.asked);
    if (c.question) {
        EXPECT_EQ(answers.question, c.question);
    }
    EXPECT_EQ(result.outcome, c.outcome);
    // Only a game not found asks for it, and the display keeps saying so.
    EXPECT_EQ(!os.dialogCalls().empty(), c.outcome == Outcome::GameNotFound);
    if (c.outcome == Outcome::GameNotFound) {
        EXPECT_FALSE(result.after.has_value());
    }
    EXPECT_EQ(os.snapshot() != before, c.filesChanged);
    EXPECT_EQ(elevation.offers.size(), c.retry ? answers.offers.size() : 0u);
    EXPECT_EQ(result.child.has_value(), c.retry && !answers.offers.empty());
    if (!answers.offers.empty()) {
        EXPECT_EQ(answers.offers.back().given.convertWithoutBackup, c.given.convertWithoutBackup);
        EXPECT_EQ(answers.offers.back().given.restoreUnchecked, c.given.restoreUnchecked);
        EXPECT_EQ(answers.offers.back().versionIndex, c.operation == Operation::Convert ? 7 : -1);
    }
    const WindowReport said = windowReport(c.operation, result);
    ASSERT_EQ(said.box.has_value(), c.box.has_value())
        << (said.box ? testing_support::wideToUtf8(words().render(said.box->message))
                     : std::string("no box"));
    if (c.box) {
        EXPECT_EQ(said.box->tone, *c.box);
        EXPECT_FALSE(words().render(said.box->message).empty());
        EXPECT_EQ(ids(said.box->message), c.says);
        if (c.text) {
            EXPECT_EQ(words().render(said.box->message), c.text);
        }
    }
    if (c.levelShown) {
        ASSERT_TRUE(result.after.has_value());
        EXPECT_EQ(result.after->levelIndex.value_or(-1), *c.levelShown);
    }
    // A conversion's display is refreshed before its box, a restore's after it;
    // nothing is identified again where nothing ran.
    // After the elevated copy, the display first, as the window finds the folder now.
    EXPECT_EQ(said.displayFirst, c.operation != Operation::Restore || result.child.has_value());
    const bool ran = c.outcome == Outcome::Done || c.outcome == Outcome::NothingToRestore ||
                     (c.outcome == Outcome::Refused && result.stage == Stage::Operation);
    if (c.operation == Operation::Convert || c.operation == Operation::Restore) {
        EXPECT_EQ(result.after.has_value(), ran);
    }
}

using O = Operation;
using R = Outcome;
using S = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Table, WindowBranchTest,
    ::testing::Values(
        // Conversion: the backup taken at the start.
        Case{"convert",
             O::Convert,
             kOriginals,
             kNothing,
             false,
             false,
             false,
             {},
             R::Done,
             Tone::Plain,
             {TextId::ConversionDone},
             true},
        Case{"convert_game_running",
             O::Convert,
             kOriginals,
             gameRunning,
             false,
             false,
             true,
             {},
             R::Refused,
             Tone::Warning,
             {TextId::ConversionNotDone, TextId::ReasonFileInUse, TextId::QuotedFileName},
             false},
        Case{"convert_refused_retry_yes",
             O::Convert,
             kOriginals,
             writeRefused,
             false,
             false,
             true,
             S{"retry"},
             R::Done,
             Tone::Plain,
             {TextId::ConversionDone},
             false},
        Case{"convert_refused_retry_no",
             O::Convert,
             kOriginals,
             writeRefused,
             false,
             false,
             false,
             S{"retry"},
             R::Refused,
             Tone::Warning,
             {TextId::ConversionNotDone, TextId::ReasonAccessDenied, TextId::QuotedFileName},
             false},
        // Remastered, with classic files at the root or without: refused before
        // any question, no dialog, nothing written (no "备份" either).
        Case{"convert_remastered",
             O::Convert,
             remastered,
             kNothing,
             true,
             true,
             true,
             {},
             R::Refused,
             Tone::Warning,
             {TextId::ConversionNotDone, TextId::ReasonRemastered},
             false,
             {},
             kConversionRemastered},
        Case{"convert_remastered_only",
             O::Convert,
             remasteredOnly,
             kNothing,
             true,
             true,
             true,
             {},
             R::Refused,
             Tone::Warning,
             {TextId::ConversionNotDone, TextId::ReasonRemastered},
             false,
             {},
             kConversionRemastered},
        // No game found: every button asks for it in the file dialog; a
        // cancelled dialog is followed by a box for the conversion alone.
        Case{"convert_no_game",
             O::Convert,
             kNothing,
             kNothing,
             true,
             true,
             true,
             {},
             R::GameNotFound,
             Tone::Plain,
             {TextId::GameNotFound},
             false,
             {},
             L"没找到游戏目录！！"},
        // The backup could not be taken: for a full disk the question, for
        // access rights first the retry (which takes it), then the question.
        Case{"convert_no_backup_yes",
             O::Convert,
             backupRefused(error::kDiskFull),
             kNothing,
             true,
             false,
             false,
             S{"without-backup"},
             R::Done,
             Tone::Plain,
             {TextId::ConversionDone, TextId::ConversionBackupNotTaken,
              TextId::BackupReasonDiskFull},
             true},
        // A backup taken at the start lost its executable's copy: asked as for
        // a backup that cannot be taken, never taken again, no retry offered.
        Case{"convert_beside_a_damaged_backup_yes",
             O::Convert,
             kOriginals,
             [](MemoryPlatform& os) { os.deleteFile(kGameDir + L"备份\\StarCraft.exe"); },
             true,
             false,
             false,
             S{"without-backup"},
             R::Done,
             Tone::Plain,
             {TextId::ConversionDone, TextId::ConversionBackupNotTaken,
              TextId::BackupReasonCopyMissing},
             true},
        Case{"convert_no_backup_no",
             O::Convert,
             backupRefused(error::kDiskFull),
             kNothing,
             false,
             false,
             false,
             S{"without-backup"},
             R::Declined,
             std::nullopt,
             {},
             false},
        Case{"convert_backup_denied_retry_yes",
             O::Convert,
             backupRefused(error::kAccessDenied),
             kNothing,
             true,
             false,
             true,
             S{"retry"},
             R::Done,
             Tone::Plain,
             {TextId::ConversionDone},
             false},
        Case{"convert_backup_denied_retry_no_then_yes",
             O::Convert,
             backupRefused(error::kAccessDenied),
             kNothing,
             true,
             false,
             false,
             S{"retry", "without-backup"},
             R::Done,
             Tone::Plain,
             {TextId::ConversionDone, TextId::ConversionBackupNotTaken,
              TextId::BackupReasonAccessDenied},
             true},
        Case{"convert_backup_denied_retry_no_then_no",
             O::Convert,
             backupRefused(error::kAccessDenied),
             kNothing,
             false,
             false,
             false,
             S{"retry", "without-backup"},
             R::Declined,
             std::nullopt,
             {},
             false},
        // "备份" is a file: files found nowhere else are replaced only after Yes
        // (default No: the box's buttons are the Wine test's), a level's own files
        // without asking; the success says no backup was taken, and why.
        Case{"convert_backup_is_a_file_no",
             O::Convert,
             backupIsAFile(true),
             kNothing,
             false,
             false,
             false,
             S{"without-backup"},
             R::Declined,
             std::nullopt,
             {},
             false,
             {},
             nullptr,
             kBackupIsAFileQuestion},
        Case{"convert_backup_is_a_file_yes",
             O::Convert,
             backupIsAFile(true),
             kNothing,
             true,
             false,
             false,
             S{"without-backup"},
             R::Done,
             Tone::Plain,
             {TextId::ConversionDone, TextId::ConversionBackupNotTaken,
              TextId::BackupReasonBackupIsAFile},
             true,
             {},
             kDoneWithoutBackup,
             kBackupIsAFileQuestion,
             7},
        Case{"convert_level_files_backup_is_a_file",
             O::Convert,
             backupIsAFile(false),
             kNothing,
             false,
             false,
             false,
             {},
             R::Done,
             Tone::Plain,
             {TextId::ConversionDone, TextId::ConversionBackupNotTaken,
              TextId::BackupReasonBackupIsAFile},
             true,
             {},
             kDoneWithoutBackup,
             nullptr,
             7},
        // Without a backup and refused for rights: the Yes goes with the retry.
        Case{"convert_no_backup_yes_then_refused",
             O::Convert,
             backupRefused(error::kDiskFull),
             writeRefused,
             true,
             false,
             true,
             S{"without-backup", "retry"},
             R::Done,
             Tone::Plain,
             {TextId::ConversionDone},
             false,
             elevation::GivenAnswers{true, false}},

        // Restore.
        Case{"restore",
             O::Restore,
             kOriginals,
             convertedSinceStart,
             false,
             false,
             false,
             {},
             R::Done,
             Tone::Plain,
             {TextId::Restored},
             true},
        Case{"restore_no_backup",
             O::Restore,
             backupRefused(error::kDiskFull),
             kNothing,
             false,
             false,
             false,
             {},
             R::NothingToRestore,
             std::nullopt,
             {},
             false},
        // The executable's copy went away while the program ran (an antivirus,
        // after a conversion): the backup is damaged, said so, nothing changed,
        // the display as it was.
        Case{"restore_backup_gone",
             O::Restore,
             [](MemoryPlatform& os) { installLevel(os, 5); },
             [](MemoryPlatform& os) {
                 installLevel(os, 7);
                 os.deleteFile(kGameDir + L"备份\\StarCraft.exe");
             },
             false,
             false,
             false,
             {},
             R::Refused,
             Tone::Warning,
             {TextId::RestoreNotDone, TextId::ReasonBackupCopyMissing},
             false,
             {},
             L"还原没有进行，游戏文件没有任何改动。备份文件“备份\\StarCraft.exe”不见了"
             L"（可能被杀毒软件隔离或被删除），不能用这个备份还原。“备份”中的其他文件保持原样。",
             nullptr,
             7},
        Case{"restore_refused_retry_no",
             O::Restore,
             kOriginals,
             [](MemoryPlatform& os) {
                 convertedSinceStart(os);
                 restoreRefused(os);
             },
             false,
             false,
             false,
             S{"retry"},
             R::Refused,
             Tone::Warning,
             {TextId::RestoreNotDone, TextId::ReasonAccessDenied, TextId::QuotedFileName},
             false},
        Case{"restore_unchecked_yes",
             O::Restore,
             uncheckableBackup,
             kNothing,
             false,
             true,
             false,
             S{"unchecked"},
             R::Done,
             Tone::Plain,
             {TextId::Restored},
             true},
        Case{"restore_unchecked_no",
             O::Restore,
             uncheckableBackup,
             kNothing,
             false,
             false,
             false,
             S{"unchecked"},
             R::Declined,
             std::nullopt,
             {},
             false},
        Case{"restore_game_running",
             O::Restore,
             kOriginals,
             [](MemoryPlatform& os) {
                 convertedSinceStart(os);
                 gameRunning(os);
             },
             false,
             false,
             true,
             {},
             R::Refused,
             Tone::Warning,
             {TextId::RestoreNotDone, TextId::ReasonFileInUse, TextId::QuotedFileName},
             false},
        Case{"restore_unchecked_yes_then_refused",
             O::Restore,
             uncheckableBackup,
             restoreRefused,
             false,
             true,
             true,
             S{"unchecked", "retry"},
             R::Done,
             Tone::Plain,
             {TextId::Restored},
             false,
             elevation::GivenAnswers{false, true}},
        Case{"restore_remastered",
             O::Restore,
             remastered,
             kNothing,
             true,
             true,
             true,
             {},
             R::Refused,
             Tone::Warning,
             {TextId::RestoreNotDone, TextId::ReasonRemastered},
             false,
             {},
             kRestoreRemastered},
        Case{"restore_remastered_only",
             O::Restore,
             remasteredOnly,
             kNothing,
             true,
             true,
             true,
             {},
             R::Refused,
             Tone::Warning,
             {TextId::RestoreNotDone, TextId::ReasonRemastered},
             false,
             {},
             kRestoreRemastered},
        Case{"restore_no_game",
             O::Restore,
             kNothing,
             kNothing,
             true,
             true,
             true,
             {},
             R::GameNotFound,
             std::nullopt,
             {},
             false},

        // The registry import and the game's start.
        Case{"registry",
             O::ImportRegistry,
             kOriginals,
             kNothing,
             false,
             false,
             false,
             {},
             R::Done,
             std::nullopt,
             {},
             false},
        Case{"registry_denied_retry_no",
             O::ImportRegistry,
             kOriginals,
             [](MemoryPlatform& os) {
                 os.denyRegistry(L"SOFTWARE\\Blizzard Entertainment",
                                 RegistryDenial::OpenForWriteRefused);
             },
             false,
             false,
             false,
             S{"retry"},
             R::Refused,
             Tone::Error,
             {TextId::RegistryWriteFailed},
             false},
        Case{"registry_denied_retry_yes",
             O::ImportRegistry,
             kOriginals,
             [](MemoryPlatform& os) {
                 os.denyRegistry(L"SOFTWARE\\Blizzard Entertainment",
                                 RegistryDenial::OpenForWriteRefused);
             },
             false,
             false,
             true,
             S{"retry"},
             R::Done,
             Tone::Plain,
             {TextId::CommandLineRegistryWritten},
             false},
        Case{"registry_no_game",
             O::ImportRegistry,
             kNothing,
             kNothing,
             true,
             true,
             true,
             {},
             R::GameNotFound,
             std::nullopt,
             {},
             false},
        Case{"start_game",
             O::StartGame,
             kOriginals,
             kNothing,
             false,
             false,
             false,
             {},
             R::Done,
             std::nullopt,
             {},
             false},
        Case{"start_game_missing",
             O::StartGame,
             kOriginals,
             [](MemoryPlatform& os) { os.deleteFile(kGameDir + L"StarCraft.exe"); },
             false,
             false,
             false,
             {},
             R::Refused,
             Tone::Warning,
             {TextId::GameStartFailed},
             false},
        Case{"start_game_no_game",
             O::StartGame,
             kNothing,
             kNothing,
             true,
             true,
             true,
             {},
             R::GameNotFound,
             std::nullopt,
             {},
             false}));

// A conversion without a backup ("备份" is a file), then the restore: it says
// there is no backup, with a warning, and changes nothing.
TEST(WindowBranch, TheRestoreAfterAConversionWithoutABackupSaysThereIsNone) {
    for (bool patched : {true, false}) {
        SCOPED_TRACE(patched ? "files found nowhere else" : "a level's own files");
        MemoryPlatform os;
        os.setOwnExeDirectory(kGameDir);
        switching::testing::addPayloads(os);
        backupIsAFile(patched)(os);
        switching::GameSession session(os, os, os, os, switching::testing::payloadCatalogue());
        session.start();
        RecordingAnswers answers;
        answers.withoutBackup = true;
        const Result converted = convert(session, 7, answers, noElevation, &os);
        ASSERT_EQ(converted.outcome, Outcome::Done);
        const std::optional<Box> box = windowBox(Operation::Convert, converted);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(words().render(box->message), kDoneWithoutBackup);
        const auto before = os.snapshot();

        const Result restored = restore(session, answers, noElevation, &os);
        EXPECT_EQ(restored.outcome, Outcome::NothingToRestore);
        const WindowReport said = windowReport(Operation::Restore, restored);
        ASSERT_TRUE(said.box.has_value());
        EXPECT_EQ(words().render(said.box->message), kNoBackupToRestore);
        EXPECT_EQ(said.box->tone, Tone::Warning);
        EXPECT_EQ(os.snapshot(), before);
        ASSERT_TRUE(restored.after.has_value());
        EXPECT_EQ(restored.after->levelIndex, std::optional<int>(7));
    }
}

// What only the window's words tell apart: the messages chosen for refusals
// that came before any question.
TEST(WindowBranch, RefusalsBeforeAnyQuestionAreWordedAsTheirStage) {
    MemoryPlatform os;
    os.setOwnExeDirectory(kGameDir);
    switching::testing::addPayloads(os);
    remastered(os);
    switching::GameSession session(os, os, os, os, switching::testing::payloadCatalogue());
    session.start();
    RecordingAnswers answers;
    const Result converted = convert(session, 7, answers, noElevation, &os);
    const std::optional<Box> box = windowReport(Operation::Convert, converted).box;
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->message, texts::Message{texts::say::conversion(switching::remasteredRefusal())});
    EXPECT_EQ(words().render(box->message),
              words().render(texts::say::conversion(switching::remasteredRefusal())));
    // No file dialog instead.
    EXPECT_TRUE(os.dialogCalls().empty());

    MemoryPlatform empty;
    switching::GameSession nowhere(empty, empty, empty, empty,
                                   switching::testing::payloadCatalogue());
    nowhere.start();
    const Result notFound = convert(nowhere, 7, answers, noElevation, &empty);
    EXPECT_EQ(words().render(windowReport(Operation::Convert, notFound).box->message),
              words().text(texts::TextId::GameNotFound));
    EXPECT_EQ(empty.dialogCalls().size(), 1u);
    EXPECT_EQ(notFound.exitCode, ExitCode::GameNotFound);
}

// A start another copy still held: the click waits once, then refuses at once.
TEST(WindowBranch, AStartStillHeldRefusesTheConversionAndTheRestore) {
    MemoryPlatform os;
    os.setOwnExeDirectory(kGameDir);
    switching::testing::addPayloads(os);
    switching::testing::installOriginals(os);
    auto other = os.lockFolder(kGameDir);
    ASSERT_TRUE(other.ok());
    switching::GameSession session(os, os, os, os, switching::testing::payloadCatalogue());
    ASSERT_TRUE(session.start().folderBusy);
    const auto before = os.snapshot();
    RecordingAnswers answers;

    const Result converted = convert(session, 7, answers, noElevation, &os);
    EXPECT_EQ(converted.outcome, Outcome::Refused);
    EXPECT_EQ(converted.stage, Stage::Start);
    ASSERT_TRUE(converted.start.has_value());
    EXPECT_EQ(converted.reason, Reason::FolderLocked);
    const texts::Said busy{TextId::ReasonFolderBusy, {}};
    EXPECT_EQ(windowBox(Operation::Convert, converted),
              (Box{{texts::Said{TextId::ConversionNotDone, {busy}}}, Tone::Warning}));
    const Result restored = restore(session, answers, noElevation, &os);
    EXPECT_EQ(restored.stage, Stage::Start);
    EXPECT_EQ(windowReport(Operation::Restore, restored).box,
              (Box{{texts::Said{TextId::RestoreNotDone, {busy}}}, Tone::Warning}));
    EXPECT_TRUE(answers.asked.empty());
    EXPECT_EQ(os.snapshot(), before);

    // The registry does not wait on the game files' lock.
    EXPECT_EQ(importRegistry(session, answers, noElevation, &os).outcome, Outcome::Done);
}

// The command line is told what the window's box leaves out: a question it
// answered No to, the level already installed, the registry written.
TEST(WindowBranch, TheCommandLinesMessageSaysWhatTheBoxLeavesOut) {
    MemoryPlatform os;
    os.setOwnExeDirectory(kGameDir);
    switching::testing::addPayloads(os);
    backupRefused(error::kDiskFull)(os);
    switching::GameSession session(os, os, os, os, switching::testing::payloadCatalogue());
    session.start();

    RecordingAnswers no;
    const Result declined = convert(session, 7, no, noElevation, &os);
    EXPECT_EQ(windowBox(Operation::Convert, declined), std::nullopt);
    EXPECT_EQ(commandMessage(Operation::Convert, declined, 7),
              (texts::Message{texts::Said{TextId::CommandLineNoBackupRefused,
                                          {texts::Said{TextId::BackupReasonDiskFull, {}}}}}));

    RecordingAnswers yes;
    yes.withoutBackup = true;
    ASSERT_EQ(convert(session, 7, yes, noElevation, &os).outcome, Outcome::Done);
    const Result again = convert(session, 7, yes, noElevation, &os);
    EXPECT_EQ(commandMessage(Operation::Convert, again, 7),
              (texts::Message{texts::Said{TextId::CommandLineAlreadyAtLevel,
                                          {std::wstring(switching::levels()[7].label)}}}));
    EXPECT_EQ(windowBox(Operation::Convert, again)->message.front().id, TextId::ConversionDone);

    const Result registry = importRegistry(session, yes, noElevation, &os);
    EXPECT_EQ(windowBox(Operation::ImportRegistry, registry), std::nullopt);
    EXPECT_EQ(commandMessage(Operation::ImportRegistry, registry),
              texts::Message{texts::say::text(TextId::CommandLineRegistryWritten)});
}

}  // namespace
}  // namespace korvelle::operations
