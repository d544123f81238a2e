#include "command_line/command_runner.h"

#include <exception>

#include "command_line/command_message.h"
#include "operations/child_outcome.h"
#include "operations/look.h"
#include "operations/operations.h"
#include "operations/reasons.h"
#include "operations/registry_export.h"
#include "operations/second_installation.h"
#include "switching/game_paths.h"
#include "switching/game_session.h"
#include "texts/say.h"
#include "utf8/utf8.h"
#include "window_words/window_box.h"

namespace korvelle::command_line {

using utf8::fromUtf8;
namespace {

using operations::Operation;
using operations::Reason;
using switching::ReplaceFailure;
using switching::ReplaceOutcome;
using texts::Said;
using enum texts::TextId;
namespace say = texts::say;

// What a refused replacement stopped at, for the JSON's failure object: the
// backup, the folder (another copy, Remastered, the lock's name) or a game file.
FailureReport replaceFailure(const ReplaceOutcome& outcome, const char* filesKind = "game-files") {
    using enum ReplaceFailure;
    const char* kind = filesKind;
    switch (outcome.failure) {
        case BackupInUse:
        case BackupDamaged:
        case BackupCopyMissing:
        case BackupListDamaged:
        case BackupLink:
            kind = "backup";
            break;
        case FolderBusy:
        case Remastered:
        case LockBlocked:
            kind = "folder";
            break;
        default:
            break;
    }
    return FailureReport{kind, outcome.fileName, outcome.code};
}

// A script's refusal: its stage and the facts of what stopped it.
FailureReport scriptFailure(const operations::Result& result) {
    using operations::Stage;
    if (result.outcome == operations::Outcome::GameNotFound) return {"folder"};
    switch (result.stage) {
        case Stage::Start:
        case Stage::Remastered:
            return replaceFailure(result.replace, "folder");
        case Stage::Backup:
            if (result.outcome == operations::Outcome::Declined)
                return replaceFailure(result.backup.attempt.replace, "backup");
            return replaceFailure(result.replace, "backup");
        default:
            break;
    }
    if (result.outcome == operations::Outcome::NothingToRestore ||
        result.outcome == operations::Outcome::Declined)
        return {"backup"};
    if (!result.registry.ok) return {"registry", {}, result.registry.code};
    return replaceFailure(result.restore.result == switching::BackupResult::RestoreFailed
                              ? result.restore.replace
                              : result.replace);
}

// The command line's answers: its flags. It never retries as administrator:
// it is what the window runs elevated, with the answers the window was given.
class FlagAnswers : public operations::Answers {
public:
    explicit FlagAnswers(const CommandRequest& request) : request_(request) {}
    bool convertWithoutBackup(const switching::BackupCheck&) override {
        return request_.noBackupOk;
    }
    bool restoreUnchecked() override { return request_.uncheckedOk; }
    bool retryAsAdministrator(const operations::RetryOffer&) override { return false; }

private:
    const CommandRequest& request_;
};

class CommandRun {
public:
    CommandRun(const CommandRequest& request, const CommandEnvironment& environment)
        : request_(request),
          progress_(environment.progress),
          writeExportFile_(environment.writeExportFile),
          session_(environment.platform.files, environment.platform.registry,
                   environment.platform.payloads, environment.platform.desktop,
                   environment.catalogue) {
        report_.command = request.kind;
    }

    // The command, then the start of the game as a step of its own.
    CommandReport run() {
        report_.dryRun = request_.dryRun;
        // A second installation: --start then starts the new installation's game.
        if (request_.kind == CommandKind::To && request_.intoDir) {
            copyInto(*request_.intoDir);
        } else {
            runCommand();
        }
        if (request_.start && request_.kind != CommandKind::Start) startAfter();
        report_.box = outcomeBox();
        return report_;
    }

private:
    // The box the window would show for this outcome.
    std::optional<OutcomeBox> outcomeBox() const {
        using window_words::Tone;
        // The game starting is the answer.
        if (report_.started.value_or(false)) return std::nullopt;
        if (report_.exitCode == ExitCode::StartFailed) {
            OutcomeBox box{
                windowBox_ ? windowBox_->paragraphs : std::vector<texts::Message>{report_.message},
                Tone::Warning};
            box.paragraphs.push_back(report_.startMessage);
            return box;
        }
        // The window says what it found in its display, not in a box.
        if (request_.kind == CommandKind::Identify) return std::nullopt;
        if (windowBox_) return windowBox_;
        // Where the window shows nothing after an operation that succeeded (the
        // registry written), so does the command; a refusal is always said.
        if (report_.exitCode == ExitCode::Done && windowSilent_) return std::nullopt;
        const bool plain =
            report_.exitCode == ExitCode::Done || report_.exitCode == ExitCode::GameNotFound;
        return OutcomeBox{{report_.message}, plain ? Tone::Plain : Tone::Warning};
    }

    // A script's outcome in the command's words, and the box the window shows
    // after the same operation.
    void said(Operation operation, const operations::Result& result) {
        saying(commandMessage(operation, result, request_.levelIndex));
        const std::optional<window_words::Box> box = window_words::windowBox(operation, result);
        windowSilent_ = !box;
        windowBox_.reset();
        if (box) windowBox_ = OutcomeBox{{box->message}, box->tone};
    }

    // The command's script, with the folder as the window finds it at
    // start-up or the one given; a dry run only looks.
    operations::Result runScript() {
        FlagAnswers answers(request_);
        const operations::Opening opening{
            request_.dryRun ? operations::Opening::Way::Look : operations::Opening::Way::Start,
            request_.gameDir};
        switch (request_.kind) {
            case CommandKind::Identify:
                return operations::identify(session_, opening);
            case CommandKind::To:
                if (request_.dryRun)
                    return operations::planConversion(session_, request_.gameDir,
                                                      request_.levelIndex, request_.noBackupOk);
                return operations::convert(session_, request_.levelIndex, answers, noElevation_,
                                           nullptr, opening);
            case CommandKind::Restore:
                if (request_.dryRun)
                    return operations::planRestore(session_, request_.gameDir,
                                                   request_.uncheckedOk);
                return operations::restore(session_, answers, noElevation_, nullptr, opening);
            case CommandKind::ImportRegistry:
                return operations::importRegistry(session_, answers, noElevation_, nullptr,
                                                  opening);
            case CommandKind::ExportRegistry:
                return operations::exportRegistry(session_, opening, *request_.exportFile,
                                                  writeExportFile_);
            case CommandKind::Start:
                break;
        }
        return operations::startGame(session_, answers, nullptr, opening);
    }

    void runCommand() {
        // Until they replace the five files, nothing was changed.
        if (request_.kind == CommandKind::To || request_.kind == CommandKind::Restore)
            report_.changed = false;
        const operations::Result result = runScript();
        show(result.opened->identification);
        report_.exitCode = result.exitCode;
        report_.reason = result.reason;
        // Files an undo kept aside are named before the command's own words
        // (nothing was recovered in a folder another copy holds).
        startNote_ = say::recovery(result.opened->recovery);
        if (refusedAsOpened(result)) {
            if (request_.kind == CommandKind::Start) report_.started = false;
            sayRefusalAsOpened(result);
            // No script's work to report: the refusal, with the folder's facts
            // the window words it by.
            report_.childOutcome =
                operations::childOutcomeData(report_.exitCode, report_.reason, result.opened);
            return;
        }
        switch (request_.kind) {
            case CommandKind::Identify:
                identify();
                break;
            case CommandKind::To:
                if (request_.dryRun) {
                    planConversion(result);
                } else {
                    convert(result);
                }
                break;
            case CommandKind::Restore:
                if (request_.dryRun) {
                    planRestore(result);
                } else {
                    restore(result);
                }
                break;
            case CommandKind::ImportRegistry:
                scriptDone(result);
                said(Operation::ImportRegistry, result);
                break;
            case CommandKind::ExportRegistry:
                exportRegistry(result);
                break;
            case CommandKind::Start:
                started(result);
                break;
        }
    }

    // Refused before any work, as the folder was opened.
    static bool refusedAsOpened(const operations::Result& result) {
        return result.stage == operations::Stage::Folder ||
               result.outcome == operations::Outcome::GameNotFound;
    }

    void sayRefusalAsOpened(const operations::Result& result) {
        const switching::Identification& facts = result.opened->identification;
        if (result.outcome == operations::Outcome::GameNotFound) {
            saying(notFound(result));
        } else if (result.reason == Reason::FolderLocked) {
            refuseBusyFolder();
        } else if (result.reason == Reason::FileLink) {
            // The recovery's words say what was left alone.
            saying({});
        } else if (result.reason == Reason::Remastered) {
            refuseRemastered();
        } else if (result.reason == Reason::BackupFolder) {
            saying({say::backupFolderRefused(facts.gameDir, facts.backupOf)});
        } else {
            saying({Said{CommandLineUnfinishedCopy, {facts.gameDir, facts.unfinishedCopyOf}}});
        }
    }

    // After a command that succeeded; a dry run starts nothing.
    void startAfter() {
        report_.started = false;
        if (request_.dryRun || report_.exitCode != ExitCode::Done) return;
        FlagAnswers answers(request_);
        started(operations::startGame(session_, answers, nullptr));
    }

    void started(const operations::Result& result) {
        report_.started = result.outcome == operations::Outcome::Done;
        if (*report_.started) {
            report_.startMessage = {Said{CommandLineGameStarted, {result.program}}};
            return;
        }
        // The command's own outcome stands: only the start failed.
        report_.exitCode = ExitCode::StartFailed;
        report_.failure = FailureReport{"start", result.program, result.code};
        report_.reason = result.reason;
        report_.startMessage = {say::gameStartFailure(result.program, result.code)};
    }

    // What --to would do: the refusals a look can tell, the files it would
    // replace, whether it would take the backup.
    void planConversion(const operations::Result& result) {
        const switching::ConversionPlan& plan = *result.conversionPlan;
        report_.wouldReplace = plan.filesToReplace;
        report_.wouldTakeBackup = plan.backupToTake;
        if (plan.outcome.failure == ReplaceFailure::FolderBusy) {
            refuseBusyFolder();
            return;
        }
        if (result.stage == operations::Stage::Backup) {
            saying({Said{CommandLineNoBackupRefused, {say::text(BackupReasonBackupIsAFile)}}});
            return;
        }
        if (!plan.outcome.ok()) {
            report_.failure = replaceFailure(plan.outcome);
            saying({say::conversion(plan.outcome)});
            return;
        }
        const std::wstring_view level =
            switching::levels()[static_cast<std::size_t>(request_.levelIndex)].label;
        texts::Message message{
            plan.filesToReplace.empty()
                ? Said{CommandLineDryRunAlreadyAtLevel, {level}}
                : Said{CommandLineDryRunConversion, {level, fileList(plan.filesToReplace)}}};
        if (plan.backupToTake) message.push_back(say::text(CommandLineDryRunBackup));
        saying(message);
    }

    // What --restore would do, the same way.
    void planRestore(const operations::Result& result) {
        const switching::RestorePlan& plan = *result.restorePlan;
        report_.wouldReplace = plan.filesToReplace;
        report_.wouldTakeBackup = false;
        const switching::BackupOutcome& outcome = plan.outcome;
        switch (outcome.result) {
            case switching::BackupResult::Restored:
                saying({Said{CommandLineDryRunRestore, {fileList(plan.filesToReplace)}}});
                break;
            case switching::BackupResult::RestoreFailed:
                if (outcome.replace.failure == ReplaceFailure::FolderBusy) {
                    refuseBusyFolder();
                    break;
                }
                report_.failure = replaceFailure(outcome.replace);
                saying(say::restore(outcome));
                break;
            case switching::BackupResult::RestoreUnchecked:
                saying({say::text(CommandLineUncheckedBackupRefused)});
                break;
            default:
                saying({say::text(CommandLineNothingToRestore)});
                break;
        }
    }

    static texts::List fileList(const std::vector<std::wstring>& names) {
        texts::List list{LevelListSeparator, {}};
        for (const std::wstring& name : names) list.items.push_back(name);
        return list;
    }

    // The game looked for in the folder opened and not found.
    static texts::Message notFound(const operations::Result& result) {
        return {say::text(GameNotFound),
                Said{CommandLineNoGameIn, {result.opened->identification.gameDir}}};
    }

    void saying(const texts::Message& message) {
        texts::Message said = startNote_;
        said.insert(said.end(), message.begin(), message.end());
        report_.message = std::move(said);
    }

    // The folder, the level and the per-file facts of an identification.
    void show(const switching::Identification& facts) {
        report_.folder = facts.gameDir;
        report_.gameFound = facts.gameFound;
        report_.remastered = facts.edition == switching::Edition::Remastered;
        report_.level.reset();
        report_.files.clear();
        versionText_ = say::versionText(facts);
        if (!facts.gameFound) return;
        if (facts.levelIndex) report_.level = facts.levelLabel;

        for (const switching::GameFileFacts& file : facts.files) {
            FileReport entry{file.name};
            entry.present = file.check != switching::FileCheck::Missing;
            entry.readable = file.check != switching::FileCheck::Unreadable &&
                             file.check != switching::FileCheck::TooLarge;
            entry.tooLarge = file.check == switching::FileCheck::TooLarge;
            if (!file.md5.empty()) entry.md5 = file.md5;
            entry.levels = file.levelLabels;
            // The installed level where the file is its own, else the first level it is.
            if (file.check == switching::FileCheck::Matches && facts.levelIndex) {
                entry.level = facts.levelLabel;
            } else if (!file.levelLabels.empty()) {
                entry.level = file.levelLabels.front();
            }
            report_.files.push_back(std::move(entry));
        }
    }

    // As the version display says it, with the note on files that do not belong.
    void identify() { saying({Said{CommandLineLevel, {versionText_}}}); }

    // Nothing is converted, restored or started in a Remastered folder.
    void refuseRemastered() {
        const ReplaceOutcome refusal = switching::remasteredRefusal();
        switch (request_.kind) {
            case CommandKind::Identify:
                saying({Said{CommandLineLevel, {say::text(RemasteredVersion)}},
                        say::text(RemasteredHint)});
                return;
            case CommandKind::Restore:
                saying(say::restore(
                    switching::BackupOutcome{switching::BackupResult::RestoreFailed, refusal}));
                return;
            case CommandKind::Start:
                saying({Said{CommandLineStartRefused, {say::text(ReasonRemastered)}}});
                return;
            default:
                saying({say::conversion(refusal)});
                return;
        }
    }

    // Another copy of the tool works on the folder: nothing was done here.
    void refuseBusyFolder() {
        report_.exitCode = ExitCode::Refused;
        report_.reason = Reason::FolderLocked;
        saying({say::text(ReasonFolderBusy)});
    }

    // The first-time backup, as the window takes it at start-up; without
    // one, files found nowhere else are replaced only when the caller said so.
    void convert(const operations::Result& result) {
        scriptDone(result);
        const switching::BackupCheck& check = result.backup;
        switch (check.status) {
            case switching::BackupBeforeConversion::Taken:
                report_.backup = BackupReport{true};
                break;
            case switching::BackupBeforeConversion::NotNeeded:
            case switching::BackupBeforeConversion::Ask:
                report_.backup =
                    BackupReport{false, operations::backupFailureReason(check.attempt)};
                break;
            default:
                break;
        }
        const ReplaceOutcome& outcome = result.replace;
        report_.changed = outcome.replaced || outcome.rollbackIncomplete;
        said(Operation::Convert, result);
        if (result.after) show(*result.after);
    }

    // A second installation: the game folder is only looked at, never recovered or locked.
    void copyInto(const std::wstring& target) {
        const operations::Result result =
            request_.dryRun
                ? operations::planCopyInto(session_, request_.gameDir, target, request_.levelIndex)
                : operations::copyInto(session_, request_.gameDir, target, request_.levelIndex,
                                       progress_);
        show(result.opened->identification);
        report_.into = target;
        report_.exitCode = result.exitCode;
        report_.reason = result.reason;
        if (result.copyPlan) report_.leftOut = result.copyPlan->leftOut;
        if (result.outcome == operations::Outcome::GameNotFound) {
            saying(notFound(result));
            return;
        }
        if (result.into && !result.into->copy.ok()) {
            refuseCopy(result.into->copy);
            return;
        }
        if (request_.dryRun) {
            planCopy(*result.copyPlan, target);
            return;
        }
        const switching::CopyOutcome& copy = result.into->copy;
        // The level and files of the new folder; the folder stays the one copied from.
        const std::optional<std::wstring> gameFolder = report_.folder;
        show(*result.after);
        report_.folder = gameFolder;
        report_.gameFound = true;
        report_.leftOut = copy.leftOut;
        report_.linkedFiles = copy.linkedFiles;
        report_.copiedFiles = copy.copiedFiles;
        saying({Said{
            CommandLineIntoDone,
            {target,
             report_.level ? texts::Value(*report_.level) : texts::Value(say::text(UnknownVersion)),
             texts::Number{copy.linkedFiles}, texts::Number{copy.copiedFiles}}}});
    }

    // What copyInto would make.
    void planCopy(const switching::CopyPlan& plan, const std::wstring& target) {
        std::vector<std::wstring> link, copy;
        for (const switching::CopyItem& item : plan.items) {
            if (item.mode == switching::CopyMode::HardLink) link.push_back(item.relative);
            if (item.mode == switching::CopyMode::Copy) copy.push_back(item.relative);
        }
        const std::wstring_view level =
            switching::levels()[static_cast<std::size_t>(request_.levelIndex)].label;
        saying({Said{CommandLineDryRunInto,
                     {target, level, texts::Number{link.size()}, texts::Number{copy.size()},
                      fileList(plan.replaced)}}});
        report_.wouldLink = std::move(link);
        report_.wouldCopy = std::move(copy);
        report_.wouldReplace = plan.replaced;
    }

    void refuseCopy(const switching::CopyOutcome& outcome) {
        report_.failure = outcome.failure == switching::CopyFailure::ConversionFailed
                              ? replaceFailure(outcome.replace)
                              : FailureReport{"into", outcome.fileName, outcome.code};
        const texts::Value why = say::copyFailureReason(outcome, *report_.into);
        saying({outcome.removeIncomplete ? Said{CommandLineIntoNotRemoved, {*report_.into, why}}
                                         : Said{CommandLineIntoNotDone, {why}}});
    }

    void restore(const operations::Result& result) {
        scriptDone(result);
        const switching::BackupOutcome& outcome = result.restore;
        report_.changed = outcome.replace.replaced || outcome.replace.rollbackIncomplete;
        said(Operation::Restore, result);
        // Declined, nothing was restored: the folder is as it was opened.
        if (result.after) show(*result.after);
    }

    void exportRegistry(const operations::Result& result) {
        const std::wstring& path = *request_.exportFile;
        if (result.code == platform::error::kSuccess) {
            saying({Said{CommandLineRegistryExported, {path}}});
            return;
        }
        report_.failure = FailureReport{"export-file", path, result.code};
        saying({Said{CommandLineRegistryExportFailed,
                     {path, texts::SystemError{result.code, false, std::nullopt}}}});
    }

    const CommandRequest& request_;
    const switching::CopyProgressSink& progress_;
    const decltype(CommandEnvironment::writeExportFile)& writeExportFile_;
    switching::GameSession session_;
    // It is what the window runs elevated: it never elevates itself.
    operations::NoElevation noElevation_;
    CommandReport report_;
    // What the start's recovery said, before the command's own words.
    texts::Message startNote_;
    texts::Value versionText_ = L"";
    // A script ran the command: its outcome as data for the window that may
    // have started this copy, and what failed, where something did.
    void scriptDone(const operations::Result& result) {
        report_.childOutcome = operations::childOutcomeData(result);
        if (result.exitCode != ExitCode::Done) report_.failure = scriptFailure(result);
    }

    // The window's box after the operation run, and whether it shows none.
    std::optional<OutcomeBox> windowBox_;
    bool windowSilent_ = false;
};

CommandReport unexpected(const CommandRequest& request, texts::Value what) {
    CommandReport report;
    report.command = request.kind;
    report.exitCode = ExitCode::Unexpected;
    report.reason = Reason::Exception;
    report.message = {Said{CommandLineUnexpectedError, {std::move(what)}}};
    // The window's default error box.
    report.box = OutcomeBox{{report.message}, window_words::Tone::Error};
    return report;
}

}  // namespace

CommandReport runCommand(const CommandRequest& request, const CommandEnvironment& environment) {
    try {
        return CommandRun(request, environment).run();
    } catch (const std::exception& e) {
        return unexpected(request, environment.exceptionText ? environment.exceptionText(e.what())
                                                             : fromUtf8(e.what()));
    } catch (...) {
        return unexpected(request, say::text(UnexpectedError));
    }
}

}  // namespace korvelle::command_line
