#include "operations/operations.h"

#include "operations/elevation_port.h"
#include "operations/preamble.h"
#include "operations/reasons.h"

namespace korvelle::operations {
namespace {

using switching::BackupBeforeConversion;
using switching::BackupOutcome;
using switching::BackupResult;
using switching::GameSession;
using switching::ReplaceOutcome;

// Asked for once the elevated copy refused for want of it: its own backup
// failed too, or it found the backup unchecked.
bool unansweredByTheCopy(const RetryOffer& offer, const Result& copy) {
    if (!copy.child->reported || copy.outcome != Outcome::Declined) return false;
    switch (offer.operation) {
        case elevation::ElevatedOperation::Convert:
            return copy.stage == Stage::Backup && !offer.given.convertWithoutBackup;
        case elevation::ElevatedOperation::Restore:
            return !offer.given.restoreUnchecked;
        default:
            return false;
    }
}

// After Yes to the retry as administrator: the elevated copy runs the
// operation and its outcome becomes the script's. A question only the copy
// met is asked here, the display refreshed first, and its Yes goes with one
// more run. nullopt where nothing ran (the prompt declined, the copy not
// started): the script goes on as after No.
std::optional<Result> runElevated(GameSession& session, Answers& answers, ElevationPort& elevation,
                                  RetryOffer offer, Result& soFar) {
    for (;;) {
        ElevatedAttempt attempt = elevation.run(offer);
        switch (attempt.status) {
            case elevation::RetryStatus::Declined:
                return std::nullopt;
            case elevation::RetryStatus::NotStarted:
                soFar.elevationNotStarted = attempt.error;
                answers.progress(soFar);
                return std::nullopt;
            case elevation::RetryStatus::Finished:
                break;
        }
        Result copy = std::move(attempt.result);
        copy.start = soFar.start;
        copy.located = soFar.located;
        copy.after = session.identify();
        if (!unansweredByTheCopy(offer, copy)) return copy;
        answers.progress(copy);
        if (offer.operation == elevation::ElevatedOperation::Convert) {
            if (!answers.convertWithoutBackup(copy.backup)) return copy;
            offer.given.convertWithoutBackup = true;
        } else {
            if (!answers.restoreUnchecked()) return copy;
            offer.given.restoreUnchecked = true;
        }
    }
}

Result convertSteps(GameSession& session, int versionIndex, Answers& answers,
                    ElevationPort& elevation, platform::FileDialog* dialog,
                    const Opening& opening) {
    Result result;
    if (!preamble(session, opening, Work::GameFiles, result, &answers, dialog)) return result;

    // The installed files must exist somewhere before they are replaced.
    result.backup = session.backupBeforeConversion();
    if (result.backup.status == BackupBeforeConversion::FolderBusy)
        return refuse(result, Stage::Backup, result.backup.attempt.replace);
    if (result.backup.status == BackupBeforeConversion::Remastered)
        return refuse(result, Stage::Remastered, switching::remasteredRefusal());
    // A backup refused for access rights: the elevated copy takes it, then converts.
    const bool backupOffered = elevation::offersElevation(result.backup);
    if (backupOffered) {
        const RetryOffer offer{elevation::ElevatedOperation::Convert, versionIndex, {}, {}};
        if (answers.retryAsAdministrator(offer)) {
            if (auto copy = runElevated(session, answers, elevation, offer, result)) return *copy;
        }
    }
    // Asked with the folder's lock released; the conversion takes it again.
    elevation::GivenAnswers given;
    if (result.backup.status == BackupBeforeConversion::Ask) {
        if (!answers.convertWithoutBackup(result.backup)) {
            result.outcome = Outcome::Declined;
            result.stage = Stage::Backup;
            result.exitCode = ExitCode::Refused;
            result.reason = Reason::NoBackup;
            return result;
        }
        given.convertWithoutBackup = true;
    }
    result.replace = session.convert(versionIndex);
    // Offered once a click.
    if (!backupOffered && elevation::offersElevation(result.replace)) {
        const RetryOffer offer{elevation::ElevatedOperation::Convert, versionIndex, given, {}};
        if (answers.retryAsAdministrator(offer)) {
            if (auto copy = runElevated(session, answers, elevation, offer, result)) return *copy;
        }
    }
    setReplaceResult(result, result.replace);
    result.after = session.identify();
    return result;
}

Result restoreSteps(GameSession& session, Answers& answers, ElevationPort& elevation,
                    platform::FileDialog* dialog, const Opening& opening) {
    Result result;
    if (!preamble(session, opening, Work::GameFiles, result, &answers, dialog)) {
        if (result.outcome == Outcome::Refused)
            result.restore = BackupOutcome{BackupResult::RestoreFailed, result.replace};
        return result;
    }

    result.restore = session.restore();
    elevation::GivenAnswers given;
    // A backup that cannot be checked is restored only as the caller said.
    if (result.restore.result == BackupResult::RestoreUnchecked) {
        if (!answers.restoreUnchecked()) {
            result.outcome = Outcome::Declined;
            result.stage = Stage::Operation;
            result.exitCode = ExitCode::Refused;
            result.reason = Reason::BackupUnchecked;
            return result;
        }
        given.restoreUnchecked = true;
        result.restore = session.restore(true);
    }
    if (elevation::offersElevation(result.restore)) {
        const RetryOffer offer{elevation::ElevatedOperation::Restore, -1, given, {}};
        if (answers.retryAsAdministrator(offer)) {
            if (auto copy = runElevated(session, answers, elevation, offer, result)) return *copy;
        }
    }
    switch (result.restore.result) {
        case BackupResult::Restored:
        case BackupResult::RestoreFailed:
            setReplaceResult(result, result.restore.replace);
            break;
        default:
            result.outcome = Outcome::NothingToRestore;
            result.stage = Stage::Operation;
            result.exitCode = ExitCode::NothingToRestore;
            result.reason = Reason::NoBackup;
            break;
    }
    result.after = session.identify();
    return result;
}

Result importRegistrySteps(GameSession& session, Answers& answers, ElevationPort& elevation,
                           platform::FileDialog* dialog, const Opening& opening) {
    Result result;
    if (!preamble(session, opening, Work::Registry, result, &answers, dialog)) return result;
    result.stage = Stage::Operation;
    result.registry = session.importRegistry();
    if (result.registry.ok) return result;
    result.outcome = Outcome::Refused;
    result.exitCode = ExitCode::RegistryPartial;
    result.reason = result.registry.code == platform::error::kAccessDenied ? Reason::AccessDenied
                                                                           : Reason::WriteFailed;
    if (elevation::offersElevation(result.registry)) {
        const RetryOffer offer{
            elevation::ElevatedOperation::ImportRegistry, -1, {}, result.registry};
        if (answers.retryAsAdministrator(offer)) {
            if (auto copy = runElevated(session, answers, elevation, offer, result)) return *copy;
        }
    }
    return result;
}

Result startGameSteps(GameSession& session, Answers& answers, platform::FileDialog* dialog,
                      const Opening& opening) {
    Result result;
    if (!preamble(session, opening, Work::StartGame, result, &answers, dialog)) return result;
    result.stage = Stage::Operation;
    result.program = session.gameExecutablePath();
    result.code = session.startGame();
    if (result.code != platform::error::kSuccess) {
        result.outcome = Outcome::Refused;
        result.exitCode = ExitCode::Refused;
        result.reason = result.code == platform::error::kPathTooLong ? Reason::PathTooLong
                                                                     : Reason::StartFailed;
    }
    return result;
}

}  // namespace

Result convert(GameSession& session, int versionIndex, Answers& answers, ElevationPort& elevation,
               platform::FileDialog* dialog, const Opening& opening) {
    return convertSteps(session, versionIndex, answers, elevation, dialog, opening);
}

Result restore(GameSession& session, Answers& answers, ElevationPort& elevation,
               platform::FileDialog* dialog, const Opening& opening) {
    return restoreSteps(session, answers, elevation, dialog, opening);
}

Result importRegistry(GameSession& session, Answers& answers, ElevationPort& elevation,
                      platform::FileDialog* dialog, const Opening& opening) {
    return importRegistrySteps(session, answers, elevation, dialog, opening);
}

Result startGame(GameSession& session, Answers& answers, platform::FileDialog* dialog,
                 const Opening& opening) {
    return startGameSteps(session, answers, dialog, opening);
}

Result openFolder(GameSession& session) {
    Result result;
    result.stage = Stage::Operation;
    result.code = session.openFolder();
    if (result.code != platform::error::kSuccess) {
        result.outcome = Outcome::Refused;
        result.exitCode = ExitCode::Refused;
    }
    return result;
}

}  // namespace korvelle::operations
