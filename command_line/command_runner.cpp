#include "command_line/command_runner.h"

#include <exception>

#include "operations/child_outcome.h"
#include "operations/operations.h"
#include "operations/reasons.h"
#include "switching/game_paths.h"
#include "switching/game_session.h"
#include "texts/say.h"
#include "utf8/utf8.h"

namespace korvelle::command_line {

using utf8::fromUtf8;
namespace {

using operations::copyReason;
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

// What a dry run found: done, refused with nothing changed, or an undo that
// could not finish, as the command would say it.
void setReplaceResult(CommandReport& report, const ReplaceOutcome& outcome) {
    report.exitCode = operations::replaceExitCode(outcome);
    if (outcome.ok()) return;
    report.reason = operations::replaceReason(outcome);
    report.failure = replaceFailure(outcome);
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
          texts_(environment.texts),
          progress_(environment.progress),
          writeExportFile_(environment.writeExportFile),
          session_(environment.platform.files, environment.platform.registry,
                   environment.platform.payloads, environment.platform.desktop,
                   environment.catalogue) {
        report_.command = request.kind;
    }

    // The command, then the start of the game as a step of its own.
    CommandReport run() {
        // A second installation: --start then starts the new installation's game.
        if (request_.kind == CommandKind::To && request_.intoDir) {
            copyInto(*request_.intoDir);
        } else {
            runCommand();
        }
        if (request_.start) startGame();
        report_.box = outcomeBox();
        return report_;
    }

private:
    // The box the window would show for this outcome.
    std::optional<OutcomeBox> outcomeBox() const {
        using operations::Tone;
        // The game starting is the answer.
        if (report_.started.value_or(false)) return std::nullopt;
        if (report_.exitCode == ExitCode::StartFailed) {
            std::wstring text = windowBox_ ? windowBox_->text : report_.message;
            if (!text.empty()) text += L"\r\n";
            return OutcomeBox{text + report_.startMessage, Tone::Warning};
        }
        // The window says what it found in its display, not in a box.
        if (request_.kind == CommandKind::Identify) return std::nullopt;
        if (windowBox_) return windowBox_;
        // Where the window shows nothing after an operation that succeeded (the
        // registry written), so does the command; a refusal is always said.
        if (report_.exitCode == ExitCode::Done && windowSilent_) return std::nullopt;
        const bool plain =
            report_.exitCode == ExitCode::Done || report_.exitCode == ExitCode::GameNotFound;
        return OutcomeBox{report_.message, plain ? Tone::Plain : Tone::Warning};
    }

    // What the window's box says after the same operation, where it shows one.
    void takeWindowBox(const operations::Result& result) {
        windowSilent_ = !result.box;
        windowBox_.reset();
        if (result.box)
            windowBox_ = OutcomeBox{texts_.render(result.box->message), result.box->tone};
    }

    void runCommand() {
        report_.dryRun = request_.dryRun;
        // Until they replace the five files, nothing was changed.
        if (request_.kind == CommandKind::To || request_.kind == CommandKind::Restore)
            report_.changed = false;
        // As the window finds it at start-up, or the folder given; the session
        // puts the folder right before anything reads it; a dry run only looks
        // (no recovery, nothing written).
        switching::StartOutcome opened;
        if (request_.dryRun) {
            opened.identification = session_.look(request_.gameDir);
        } else {
            opened = session_.start({request_.gameDir, false, switching::LockWait::AFewSeconds});
        }
        show(opened.identification);
        if (opened.folderBusy) {
            refuseBusyFolder();
            return;
        }
        // A linked temporary was left alone: nothing is done beside it. Files
        // an undo kept aside are named before the command's own words.
        if (!opened.recovery.linkedTemporary.empty()) {
            report_.exitCode = ExitCode::Refused;
            report_.reason = Reason::FileLink;
            saying(say::recovery(opened.recovery));
            return;
        }
        startNote_ = say::recovery(opened.recovery);
        // Whether or not a StarCraft.exe stands there.
        if (report_.remastered && request_.kind != CommandKind::ImportRegistry) {
            refuseRemastered();
            return;
        }
        if (!opened.identification.backupOf.empty()) {
            report_.exitCode = ExitCode::Refused;
            report_.reason = Reason::BackupFolder;
            saying({say::backupFolderRefused(opened.identification.gameDir,
                                             opened.identification.backupOf)});
            return;
        }
        if (!opened.identification.unfinishedCopyOf.empty()) {
            report_.exitCode = ExitCode::Refused;
            report_.reason = Reason::UnfinishedCopy;
            saying({Said{CommandLineUnfinishedCopy,
                         {opened.identification.gameDir, opened.identification.unfinishedCopyOf}}});
            return;
        }
        if (!report_.gameFound) {
            report_.exitCode = ExitCode::GameNotFound;
            report_.reason = Reason::GameNotFound;
            saying(notFound());
            return;
        }
        switch (request_.kind) {
            case CommandKind::Identify:
                identify();
                break;
            case CommandKind::To:
                if (request_.dryRun) {
                    planConversion();
                } else {
                    convert();
                }
                break;
            case CommandKind::Restore:
                if (request_.dryRun) {
                    planRestore();
                } else {
                    restore();
                }
                break;
            case CommandKind::ImportRegistry:
                importRegistry();
                break;
            case CommandKind::ExportRegistry:
                exportRegistry();
                break;
            case CommandKind::Start:
                break;
        }
    }

    // After a command that succeeded, or alone; a dry run starts nothing.
    void startGame() {
        report_.started = false;
        if (request_.dryRun || report_.exitCode != ExitCode::Done) return;
        const platform::ErrorCode code = session_.startGame();
        if (code == platform::error::kSuccess) {
            report_.started = true;
            report_.startMessage =
                texts_.render(Said{CommandLineGameStarted, {session_.gameExecutablePath()}});
            return;
        }
        // The command's own outcome stands: only the start failed.
        report_.exitCode = ExitCode::StartFailed;
        report_.failure = FailureReport{"start", session_.gameExecutablePath(), code};
        report_.reason =
            code == platform::error::kPathTooLong ? Reason::PathTooLong : Reason::StartFailed;
        report_.startMessage =
            texts_.render(say::gameStartFailure(session_.gameExecutablePath(), code));
    }

    // What --to would do: the refusals a look can tell, the files it would
    // replace, whether it would take the backup.
    void planConversion() {
        report_.changed = false;
        const switching::ConversionPlan plan = session_.planConversion(request_.levelIndex);
        report_.wouldReplace = plan.filesToReplace;
        report_.wouldTakeBackup = plan.backupToTake;
        if (plan.outcome.failure == ReplaceFailure::FolderBusy) {
            refuseBusyFolder();
            return;
        }
        if (plan.backupWouldAsk && !request_.noBackupOk) {
            report_.exitCode = ExitCode::Refused;
            report_.reason = Reason::NoBackup;
            saying({Said{CommandLineNoBackupRefused, {say::text(BackupReasonBackupIsAFile)}}});
            return;
        }
        setReplaceResult(report_, plan.outcome);
        if (!plan.outcome.ok()) {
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
    void planRestore() {
        report_.changed = false;
        const switching::RestorePlan plan = session_.planRestore(request_.uncheckedOk);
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
                saying(say::restore(outcome));
                setReplaceResult(report_, outcome.replace);
                break;
            case switching::BackupResult::RestoreUnchecked:
                report_.exitCode = ExitCode::Refused;
                report_.reason = Reason::BackupUnchecked;
                saying({say::text(CommandLineUncheckedBackupRefused)});
                break;
            default:
                report_.exitCode = ExitCode::NothingToRestore;
                report_.reason = Reason::NoBackup;
                saying({say::text(CommandLineNothingToRestore)});
                break;
        }
    }

    static texts::List fileList(const std::vector<std::wstring>& names) {
        texts::List list{LevelListSeparator, {}};
        for (const std::wstring& name : names) list.items.push_back(name);
        return list;
    }

    // The game looked for and not found.
    texts::Message notFound() const {
        return {say::text(GameNotFound), Said{CommandLineNoGameIn, {session_.state().GameDir}}};
    }

    void saying(const texts::Message& message) {
        texts::Message said = startNote_;
        said.insert(said.end(), message.begin(), message.end());
        report_.message = texts_.render(said);
    }

    // The folder, the level and the per-file facts of an identification.
    void show(const switching::Identification& facts) {
        report_.folder = facts.gameDir;
        report_.gameFound = facts.gameFound;
        report_.remastered = facts.edition == switching::Edition::Remastered;
        report_.level.reset();
        report_.files.clear();
        mixed_ = false;
        tooLarge_ = false;
        versionText_ = texts_.identification(facts).versionText;
        if (!facts.gameFound) return;
        if (facts.levelIndex) report_.level = facts.levelLabel;
        mixed_ = facts.filesNotMatching() > 0;

        for (const switching::GameFileFacts& file : facts.files) {
            FileReport entry{file.name};
            entry.present = file.check != switching::FileCheck::Missing;
            entry.readable = file.check != switching::FileCheck::Unreadable &&
                             file.check != switching::FileCheck::TooLarge;
            entry.tooLarge = file.check == switching::FileCheck::TooLarge;
            tooLarge_ = tooLarge_ || entry.tooLarge;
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

    void identify() {
        // As the version display says it, with the note on files that do not belong.
        saying({Said{CommandLineLevel, {versionText_}}});
        // Done only when all five files are the named level's.
        if (tooLarge_) {
            report_.exitCode = ExitCode::MixedOrUnknown;
            report_.reason = Reason::FileTooLarge;
        } else if (!report_.level) {
            report_.exitCode = ExitCode::MixedOrUnknown;
            report_.reason = Reason::UnknownExecutable;
        } else if (mixed_) {
            report_.exitCode = ExitCode::MixedOrUnknown;
            report_.reason = Reason::MixedFiles;
        }
    }

    // Nothing is converted, restored or started in a Remastered folder.
    void refuseRemastered() {
        report_.reason = Reason::Remastered;
        const ReplaceOutcome refusal = switching::remasteredRefusal();
        switch (request_.kind) {
            case CommandKind::Identify:
                report_.exitCode = ExitCode::MixedOrUnknown;
                saying({Said{CommandLineLevel, {say::text(RemasteredVersion)}},
                        say::text(RemasteredHint)});
                return;
            case CommandKind::Restore:
                report_.exitCode = ExitCode::Refused;
                saying(say::restore(
                    switching::BackupOutcome{switching::BackupResult::RestoreFailed, refusal}));
                return;
            case CommandKind::Start:
                report_.exitCode = ExitCode::Refused;
                saying({Said{CommandLineStartRefused, {say::text(ReasonRemastered)}}});
                return;
            default:
                report_.exitCode = ExitCode::Refused;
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

    void convert() {
        report_.changed = false;
        // The first-time backup, as the window takes it at start-up; without
        // one, files found nowhere else are replaced only when the caller said so.
        FlagAnswers answers(request_);
        const operations::Result result =
            operations::convert(session_, request_.levelIndex, answers, noElevation_, nullptr);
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
        if (result.stage == operations::Stage::Backup) {
            if (result.outcome == operations::Outcome::Declined ||
                result.replace.failure == switching::ReplaceFailure::LockBlocked ||
                result.replace.failure == switching::ReplaceFailure::FileTooLarge) {
                report_.exitCode = result.exitCode;
                report_.reason = result.reason;
                saying(result.message);
                takeWindowBox(result);
            } else {
                refuseBusyFolder();
            }
            return;
        }
        const ReplaceOutcome& outcome = result.replace;
        report_.exitCode = result.exitCode;
        report_.reason = result.reason;
        report_.changed = outcome.replaced || outcome.rollbackIncomplete;
        saying(result.message);
        takeWindowBox(result);
        if (result.after) show(*result.after);
    }

    // A second installation: the game folder is only looked at, never recovered or locked.
    void copyInto(const std::wstring& target) {
        report_.dryRun = request_.dryRun;
        show(session_.look(request_.gameDir));
        report_.into = target;
        if (session_.remastered()) {
            switching::CopyOutcome remastered;
            remastered.failure = switching::CopyFailure::Remastered;
            refuseCopy(remastered);
            return;
        }
        if (!report_.gameFound) {
            report_.exitCode = ExitCode::GameNotFound;
            report_.reason = Reason::GameNotFound;
            saying(notFound());
            return;
        }
        if (request_.dryRun) {
            planCopy(target);
            return;
        }
        const switching::IntoOutcome outcome =
            session_.copyInto(target, request_.levelIndex, progress_);
        if (!outcome.copy.ok()) {
            refuseCopy(outcome.copy);
            return;
        }
        // The level and files of the new folder; the folder stays the one copied from.
        const std::optional<std::wstring> gameFolder = report_.folder;
        show(outcome.there);
        report_.folder = gameFolder;
        report_.gameFound = true;
        // What --start starts from here on.
        session_.look(target);
        report_.leftOut = outcome.copy.leftOut;
        report_.linkedFiles = outcome.copy.linkedFiles;
        report_.copiedFiles = outcome.copy.copiedFiles;
        saying({Said{
            CommandLineIntoDone,
            {target,
             report_.level ? texts::Value(*report_.level) : texts::Value(say::text(UnknownVersion)),
             texts::Number{outcome.copy.linkedFiles}, texts::Number{outcome.copy.copiedFiles}}}});
    }

    // What copyInto would make, with the exit code the copy would give.
    void planCopy(const std::wstring& target) {
        const switching::CopyPlan plan = session_.planCopy(target, request_.levelIndex);
        report_.leftOut = plan.leftOut;
        if (plan.refusal != switching::CopyFailure::None) {
            switching::CopyOutcome refusal;
            refusal.failure = plan.refusal;
            refusal.fileName = plan.fileName;
            refusal.code = plan.code;
            refuseCopy(refusal);
            return;
        }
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
        report_.exitCode = outcome.removeIncomplete ? ExitCode::UndoIncomplete : ExitCode::Refused;
        report_.failure = outcome.failure == switching::CopyFailure::ConversionFailed
                              ? replaceFailure(outcome.replace)
                              : FailureReport{"into", outcome.fileName, outcome.code};
        report_.reason = copyReason(outcome);
        const texts::Value why = say::copyFailureReason(outcome, *report_.into);
        saying({outcome.removeIncomplete ? Said{CommandLineIntoNotRemoved, {*report_.into, why}}
                                         : Said{CommandLineIntoNotDone, {why}}});
    }

    void restore() {
        FlagAnswers answers(request_);
        const operations::Result result =
            operations::restore(session_, answers, noElevation_, nullptr);
        scriptDone(result);
        const switching::BackupOutcome& outcome = result.restore;
        report_.changed = outcome.replace.replaced || outcome.replace.rollbackIncomplete;
        report_.exitCode = result.exitCode;
        report_.reason = result.reason;
        saying(result.message);
        takeWindowBox(result);
        show(result.after ? *result.after : session_.identify());
    }

    void exportRegistry() {
        const std::wstring& path = *request_.exportFile;
        const platform::ErrorCode code = writeExportFile_
                                             ? writeExportFile_(path, session_.registryFile())
                                             : session_.exportRegistry(path);
        if (code == platform::error::kSuccess) {
            saying({Said{CommandLineRegistryExported, {path}}});
            return;
        }
        report_.exitCode = ExitCode::Refused;
        report_.reason = Reason::ExportFileUnwritable;
        report_.failure = FailureReport{"export-file", path, code};
        saying({Said{CommandLineRegistryExportFailed,
                     {path, texts::SystemError{code, false, std::nullopt}}}});
    }

    void importRegistry() {
        FlagAnswers answers(request_);
        const operations::Result result =
            operations::importRegistry(session_, answers, noElevation_, nullptr);
        scriptDone(result);
        saying(result.message);
        takeWindowBox(result);
        if (result.registry.ok) return;
        report_.exitCode = result.exitCode;
        report_.reason = result.reason;
    }

    const CommandRequest& request_;
    const texts::Texts& texts_;
    const switching::CopyProgressSink& progress_;
    const decltype(CommandEnvironment::writeExportFile)& writeExportFile_;
    switching::GameSession session_;
    // It is what the window runs elevated: it never elevates itself.
    operations::NoElevation noElevation_;
    CommandReport report_;
    // What the start's recovery said, before the command's own words.
    texts::Message startNote_;
    bool mixed_ = false;     // some file is not the named level's
    bool tooLarge_ = false;  // some file is 4 GiB or more
    std::wstring versionText_;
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

CommandReport unexpected(const CommandRequest& request, const texts::Texts& texts,
                         const std::wstring& what) {
    CommandReport report;
    report.command = request.kind;
    report.exitCode = ExitCode::Unexpected;
    report.reason = Reason::Exception;
    report.message = texts.render(Said{CommandLineUnexpectedError, {what}});
    // The window's default error box.
    report.box = OutcomeBox{report.message, operations::Tone::Error};
    return report;
}

}  // namespace

CommandReport runCommand(const CommandRequest& request, const CommandEnvironment& environment) {
    try {
        return CommandRun(request, environment).run();
    } catch (const std::exception& e) {
        return unexpected(
            request, environment.texts,
            environment.exceptionText ? environment.exceptionText(e.what()) : fromUtf8(e.what()));
    } catch (...) {
        return unexpected(request, environment.texts, environment.texts.text(UnexpectedError));
    }
}

}  // namespace korvelle::command_line
