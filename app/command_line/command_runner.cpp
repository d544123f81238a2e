/*
 * Carries out one command on a game folder through a GameSession and gathers the result in a
 * CommandReport. runCommand() builds a CommandRun, whose run() opens the folder, turns away
 * folders it must not work on and then hands over to one method for the command. Copying to a
 * second folder leaves that path at the start, because its source must not be opened. show() puts
 * the identified folder into the report and is called again after a conversion or restore, so the
 * report describes the files as they are afterwards. Exceptions end up in a report of their own.
 */
#include "app/command_line/command_runner.h"

#include <exception>

#include "app/command_line/utf8.h"
#include "switching/game_paths.h"
#include "switching/game_session.h"

namespace korvelle::app::command_line {
namespace {

using switching::ReplaceFailure;
using switching::ReplaceOutcome;
using texts::fill;
using enum texts::TextId;

// Gives a script one fixed word for each kind of failure. Two kinds of backup damage share a word,
// and a failure with no word of its own ends as "write-failed". Only None gives an empty reason.
std::string replaceReason(const ReplaceOutcome& outcome) {
    switch (outcome.failure) {
        case ReplaceFailure::None:
            return {};
        case ReplaceFailure::FileInUse:
            return "file-in-use";
        case ReplaceFailure::AccessDenied:
            return "access-denied";
        case ReplaceFailure::DiskFull:
            return "disk-full";
        case ReplaceFailure::PayloadMissing:
            return "payload-missing";
        case ReplaceFailure::FolderBusy:
            return "folder-locked";
        case ReplaceFailure::BackupInUse:
            return "backup-in-use";
        case ReplaceFailure::BackupDamaged:
        case ReplaceFailure::BackupListDamaged:
            return "backup-damaged";
        case ReplaceFailure::WrittenFileDiffered:
            return "written-file-differs";
        case ReplaceFailure::Remastered:
            return "remastered";
        case ReplaceFailure::LinkRefused:
            return "file-link";
        case ReplaceFailure::BackupLink:
            return "backup-link";
        case ReplaceFailure::LockBlocked:
            return "lock-blocked";
        case ReplaceFailure::Other:
            break;
    }
    return "write-failed";
}

// Why the first-time backup could not be taken, for scripts.
std::string backupFailureCode(const switching::BackupOutcome& attempt) {
    namespace error = platform::error;
    const ReplaceOutcome& failure = attempt.replace;
    // These two are told by the outcome itself, so they are settled before the system's error code
    // is looked at.
    if (failure.failure == ReplaceFailure::FolderBusy) return "folder-locked";
    if (failure.failure == ReplaceFailure::WrittenFileDiffered) return "written-file-differs";
    if (error::isDiskFull(failure.code)) return "disk-full";
    if (failure.code == error::kAccessDenied) return "access-denied";
    // The backup folder cannot be made because its name is already taken.
    if (failure.code == error::kAlreadyExists || failure.code == error::kFileExists)
        return "backup-is-a-file";
    if (error::isInUse(failure.code)) return "file-in-use";
    return "write-failed";
}

// The kind of failure decides first. A failed conversion of the copy has its reason in the nested
// replace outcome, and only a plain copy failure is told apart by the system's error code.
std::string copyReason(const switching::CopyOutcome& outcome) {
    using switching::CopyFailure;
    switch (outcome.failure) {
        case CopyFailure::None:
            return {};
        case CopyFailure::SourceBusy:
            return "source-busy";
        case CopyFailure::Remastered:
            return "remastered";
        case CopyFailure::TargetInsideGame:
            return "target-inside-game";
        case CopyFailure::TargetNotEmpty:
        // A target that holds the game folder is by that very fact not empty, so it shares the
        // word.
        case CopyFailure::GameInsideTarget:
            return "target-not-empty";
        case CopyFailure::PayloadMissing:
            return "payload-missing";
        case CopyFailure::ConversionFailed:
            return replaceReason(outcome.replace);
        case CopyFailure::CopyFailed:
            break;
    }
    const platform::ErrorCode code = outcome.code;
    if (platform::error::isInUse(code)) return "file-in-use";
    if (platform::error::isDiskFull(code)) return "disk-full";
    if (code == platform::error::kAccessDenied) return "access-denied";
    return "write-failed";
}

// Done, refused with nothing changed, or an undo that could not finish.
void setReplaceResult(CommandReport& report, const ReplaceOutcome& outcome) {
    // Sets only the exit code and the reason; the message is left to the caller, who knows whether
    // it was a conversion or a restore.
    if (outcome.ok()) {
        report.exitCode = ExitCode::Done;
        return;
    }
    // An unfinished undo outranks the refusal: "refused" promises unchanged files, which cannot be
    // said here.
    report.exitCode = outcome.rollbackIncomplete ? ExitCode::UndoIncomplete : ExitCode::Refused;
    report.reason = replaceReason(outcome);
}

// Made for a single run: the methods fill in report_ step by step and run() returns it. An object
// used twice would start with the results of the first run.
class CommandRun {
public:
    CommandRun(const CommandRequest& request, const CommandEnvironment& environment)
        : request_(request),
          texts_(environment.texts),
          progress_(environment.progress),
          session_(environment.platform.files, environment.platform.registry,
                   environment.platform.payloads, environment.platform.shell,
                   environment.catalogue) {
        // Set before anything can be refused, so that each report from run() names its command.
        report_.command = request.kind;
    }

    // The first check that applies ends the run: busy folder, Remastered, backup folder, no game.
    // The command methods below rely on that order and take it for granted that a game was found.
    // copyInto() returns before these checks and so makes its own.
    CommandReport run() {
        // Has to come before open(), which may put the folder right and so change the folder that
        // is only to be copied from.
        if (request_.kind == CommandKind::To && request_.intoDir) {
            copyInto(*request_.intoDir);
            return report_;
        }
        // As the window finds it at start-up, or the folder given; the session
        // puts the folder right before anything reads it.
        const switching::StartOutcome opened = session_.open(request_.gameDir);
        // Comes before the first refusal, so that a refused command still reports the folder and
        // what was found in it.
        show(opened.identification);
        if (opened.folderBusy) {
            refuseBusyFolder();
            return report_;
        }
        // Whether or not a StarCraft.exe stands there.
        if (report_.remastered && request_.kind != CommandKind::ImportRegistry) {
            // A registry import alone goes on from here, and still has to pass the two checks
            // below.
            refuseRemastered();
            return report_;
        }
        // A folder that is itself the backup of a game is turned away for each command that gets
        // here, identifying included.
        if (!opened.identification.backupOf.empty()) {
            report_.exitCode = ExitCode::Refused;
            report_.reason = "backup-folder";
            report_.message = fill(texts_[BackupFolderRefused],
                                   {opened.identification.gameDir, opened.identification.backupOf});
            return report_;
        }
        if (!report_.gameFound) {
            report_.exitCode = ExitCode::GameNotFound;
            report_.reason = "game-not-found";
            // The line break makes two lines of it in the plain output, where plainLines() splits
            // the message.
            report_.message = texts_.text(GameNotFound) + L"\n" +
                              fill(texts_[CommandLineNoGameIn], {session_.state().GameDir});
            return report_;
        }
        switch (request_.kind) {
            case CommandKind::Identify:
                identify();
                break;
            case CommandKind::To:
                convert();
                break;
            case CommandKind::Restore:
                restore();
                break;
            case CommandKind::ImportRegistry:
                importRegistry();
                break;
        }
        return report_;
    }

private:
    // The folder, the level and the per-file facts of an identification.
    void show(const switching::Identification& facts) {
        report_.folder = facts.gameDir;
        report_.gameFound = facts.gameFound;
        report_.remastered = facts.edition == switching::Edition::Remastered;
        // show() runs twice for a conversion or a restore. Without clearing, the second call would
        // add a second row for each file and could keep a level that is no longer installed. The
        // exit code, reason and message are not touched, so they may be set before or after it.
        report_.level.reset();
        report_.files.clear();
        mixed_ = false;
        versionText_ = texts_.identification(facts).versionText;
        // Without a game the level and files stay empty and mixed_ stays false.
        if (!facts.gameFound) return;
        // Stays empty when no level was recognised; identify() and the plain output take that as
        // unknown.
        if (facts.levelIndex) report_.level = facts.levelLabel;
        mixed_ = facts.filesNotMatching() > 0;

        for (const switching::GameFileFacts& file : facts.files) {
            FileReport entry{file.name};
            // A missing file gets present false but readable true, so present has to be looked at
            // first, as plainLines() does.
            entry.present = file.check != switching::FileCheck::Missing;
            entry.readable = file.check != switching::FileCheck::Unreadable;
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

    // Only grades what show() has already found, so it needs run() to have called that before. On
    // a match it sets no exit code and leaves the one a new report starts with.
    void identify() {
        // As the version display says it, with the note on files that do not belong.
        report_.message = fill(texts_[CommandLineLevel], {versionText_});
        // Done only when all five files are the named level's.
        if (!report_.level) {
            report_.exitCode = ExitCode::MixedOrUnknown;
            report_.reason = "unknown-executable";
        } else if (mixed_) {
            report_.exitCode = ExitCode::MixedOrUnknown;
            report_.reason = "mixed-files";
        }
    }

    // Nothing is converted, restored or started in a Remastered folder.
    void refuseRemastered() {
        report_.reason = "remastered";
        // Nothing was tried, but with a ready-made outcome the usual message functions can word
        // the refusal.
        const ReplaceOutcome refusal = switching::remasteredRefusal();
        switch (request_.kind) {
            // Identifying is not refused: it answers with what was found, and the exit code says
            // that this is none of the known levels.
            case CommandKind::Identify:
                report_.exitCode = ExitCode::MixedOrUnknown;
                report_.message = fill(texts_[CommandLineLevel], {texts_[RemasteredVersion]}) +
                                  L"\n" + texts_.text(RemasteredHint);
                return;
            case CommandKind::Restore:
                report_.exitCode = ExitCode::Refused;
                report_.message = texts_
                                      .restoreMessage(switching::BackupOutcome{
                                          switching::BackupResult::RestoreFailed, refusal})
                                      .value_or(std::wstring());
                return;
            // In practice a conversion: run() lets the registry import pass by, and the other two
            // kinds are handled above.
            default:
                report_.exitCode = ExitCode::Refused;
                report_.message = texts_.conversionMessage(refusal);
                return;
        }
    }

    // Another copy of the tool works on the folder: nothing was done here.
    void refuseBusyFolder() {
        report_.exitCode = ExitCode::Refused;
        report_.reason = "folder-locked";
        report_.message = texts_.text(ReasonFolderBusy);
    }

    // Takes the first-time backup if one is due, converts, and then identifies the folder again.
    // The first switch below only records what became of the backup; the second decides whether to
    // go on.
    void convert() {
        // Set first, so that the early returns below report that nothing was changed.
        report_.changed = false;
        // The first-time backup, as the window takes it at start-up; without
        // one, files found nowhere else are replaced only when the caller said so.
        const switching::BackupCheck check = session_.backupBeforeConversion();
        switch (check.status) {
            case switching::BackupBeforeConversion::Taken:
                report_.backup = BackupReport{true};
                break;
            // NotNeeded is also reported as a backup not taken, with the reason, but unlike Ask it
            // does not need the caller's consent.
            case switching::BackupBeforeConversion::NotNeeded:
            case switching::BackupBeforeConversion::Ask:
                report_.backup = BackupReport{false, backupFailureCode(check.attempt)};
                break;
            default:
                break;
        }
        switch (check.status) {
            case switching::BackupBeforeConversion::FolderBusy:
                // A blocked lock arrives with the same status as a busy folder but has a reason
                // and message of its own.
                if (check.attempt.replace.failure == ReplaceFailure::LockBlocked) {
                    setReplaceResult(report_, check.attempt.replace);
                    report_.message = texts_.conversionMessage(check.attempt.replace);
                    return;
                }
                refuseBusyFolder();
                return;
            case switching::BackupBeforeConversion::Ask:
                // Leaves the switch, not the method: with the caller's consent the conversion goes
                // ahead without a backup.
                if (request_.noBackupOk) break;
                report_.exitCode = ExitCode::Refused;
                report_.reason = "no-backup";
                report_.message = fill(texts_[CommandLineNoBackupRefused],
                                       {texts_.backupFailureReason(check.attempt)});
                return;
            default:
                break;
        }
        const ReplaceOutcome outcome = session_.convert(request_.levelIndex);
        setReplaceResult(report_, outcome);
        // After an unfinished undo some files may still be replaced, so this counts as changed
        // although the command failed.
        report_.changed = outcome.replaced || outcome.rollbackIncomplete;
        // Success without a replaced file means the level was already installed. levelIndex is
        // used as an index without a check, so it has to be a valid one in the request.
        report_.message =
            outcome.ok() && !outcome.replaced
                ? fill(texts_[CommandLineAlreadyAtLevel],
                       {switching::levels()[static_cast<std::size_t>(request_.levelIndex)].label})
                : texts_.conversionMessage(outcome, check);
        // Also done after a failed conversion, when the files may differ from what run() found.
        show(session_.identify());
    }

    // A second installation: the game folder is only looked at, never recovered or locked.
    void copyInto(const std::wstring& target) {
        show(session_.look(request_.gameDir));
        // Has to be set before any call of refuseCopy(), which reads it without checking.
        report_.into = target;
        if (session_.remastered()) {
            // No copy was tried; the outcome is made up here so that refuseCopy() can report it
            // like a real one.
            switching::CopyOutcome remastered;
            remastered.failure = switching::CopyFailure::Remastered;
            refuseCopy(remastered);
            return;
        }
        if (!report_.gameFound) {
            report_.exitCode = ExitCode::GameNotFound;
            report_.reason = "game-not-found";
            report_.message = texts_.text(GameNotFound) + L"\n" +
                              fill(texts_[CommandLineNoGameIn], {session_.state().GameDir});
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
        // This speaks of the source as well, where a game was found above.
        report_.gameFound = true;
        report_.leftOut = outcome.copy.leftOut;
        report_.linkedFiles = outcome.copy.linkedFiles;
        report_.copiedFiles = outcome.copy.copiedFiles;
        report_.message = fill(
            texts_[CommandLineIntoDone],
            {target, report_.level.value_or(texts_.text(UnknownVersion)),
             std::to_wstring(outcome.copy.linkedFiles), std::to_wstring(outcome.copy.copiedFiles)});
    }

    void refuseCopy(const switching::CopyOutcome& outcome) {
        // What was copied so far could not be removed from the target again, which is told apart
        // from a refusal that leaves nothing behind.
        report_.exitCode = outcome.removeIncomplete ? ExitCode::UndoIncomplete : ExitCode::Refused;
        report_.reason = copyReason(outcome);
        const std::wstring why = texts_.copyFailureReason(outcome, *report_.into);
        report_.message = outcome.removeIncomplete
                              ? fill(texts_[CommandLineIntoNotRemoved], {*report_.into, why})
                              : fill(texts_[CommandLineIntoNotDone], {why});
    }

    // Ends with a fresh identification whatever the result, so even a refused restore reports what
    // is installed.
    void restore() {
        // A backup that cannot be checked is restored only as the caller said.
        const switching::BackupOutcome outcome = session_.restore(request_.uncheckedOk);
        report_.changed = outcome.replace.replaced || outcome.replace.rollbackIncomplete;
        switch (outcome.result) {
            // Both take their exit code from the nested replace outcome and not from the result's
            // name, so an unfinished undo is reported as one.
            case switching::BackupResult::Restored:
            case switching::BackupResult::RestoreFailed:
                report_.message = texts_.restoreMessage(outcome).value_or(std::wstring());
                setReplaceResult(report_, outcome.replace);
                break;
            case switching::BackupResult::RestoreUnchecked:
                report_.exitCode = ExitCode::Refused;
                report_.reason = "backup-unchecked";
                report_.message = texts_.text(CommandLineUncheckedBackupRefused);
                break;
            case switching::BackupResult::NoBackupToRestore:
                report_.exitCode = ExitCode::NothingToRestore;
                report_.reason = "no-backup";
                report_.message = texts_.text(NoBackupToRestore);
                break;
            default:
                // Same exit code and reason as above; only the wording for a person differs.
                report_.exitCode = ExitCode::NothingToRestore;
                report_.reason = "no-backup";
                report_.message = texts_.text(CommandLineNothingToRestore);
                break;
        }
        show(session_.identify());
    }

    // Sets no exit code on success and does not identify again, since the import is about the
    // registry and not the game's files.
    void importRegistry() {
        const switching::RegistryImportOutcome outcome = session_.importRegistry();
        if (outcome.ok) {
            report_.message = texts_.text(CommandLineRegistryWritten);
            return;
        }
        // Some values may already have been written when one fails, hence partial and not refused.
        report_.exitCode = ExitCode::RegistryPartial;
        report_.reason =
            outcome.code == platform::error::kAccessDenied ? "access-denied" : "write-failed";
        report_.message = fill(texts_[CommandLineRegistryFailed],
                               {texts_.registryFailure(outcome), texts_.systemError(outcome.code)});
    }

    // References to the caller's objects, which have to outlive the run; runCommand() builds and
    // runs this in one expression, so they do.
    const CommandRequest& request_;
    const texts::Texts& texts_;
    const switching::CopyProgressSink& progress_;
    switching::GameSession session_;
    CommandReport report_;
    bool mixed_ = false;  // some file is not the named level's
    // Worded by show() and read by identify().
    std::wstring versionText_;
};

// Starts a new report, because the one filled so far is lost with its CommandRun. It therefore has
// no folder, level or files, even if these had been found.
CommandReport unexpected(const CommandRequest& request, const texts::Texts& texts,
                         const std::wstring& what) {
    CommandReport report;
    report.command = request.kind;
    report.exitCode = ExitCode::Unexpected;
    report.reason = "exception";
    report.message = fill(texts[CommandLineUnexpectedError], {what});
    return report;
}

}  // namespace

CommandReport runCommand(const CommandRequest& request, const CommandEnvironment& environment) {
    // The CommandRun is built inside the try as well, so an exception while the session is set up
    // is also reported.
    try {
        return CommandRun(request, environment).run();
    } catch (const std::exception& e) {
        return unexpected(request, environment.texts, fromUtf8(e.what()));
    } catch (...) {
        return unexpected(request, environment.texts, environment.texts.text(UnexpectedError));
    }
}

}  // namespace korvelle::app::command_line
