/*
 * Turns the failures of a file replacement, the first-time backup and a second installation into
 * the Reason and ExitCode that scripts read. The kind of failure decides where it says enough; for
 * the backup and the plain copy the system's error code is asked next. A copy that failed in its
 * conversion is passed on to replaceReason, so both report it alike. What nothing more exact fits
 * becomes WriteFailed.
 */
#include "operations/reasons.h"

#include "platform/error.h"

namespace korvelle::operations {

using switching::ReplaceFailure;
using switching::ReplaceOutcome;

// Goes by the kind alone and leaves outcome.code unread. There is no default case: a kind without
// a case of its own ends as WriteFailed, as Other does.
std::optional<Reason> replaceReason(const ReplaceOutcome& outcome) {
    switch (outcome.failure) {
        case ReplaceFailure::None:
            return std::nullopt;
        case ReplaceFailure::FileInUse:
            return Reason::FileInUse;
        case ReplaceFailure::AccessDenied:
            return Reason::AccessDenied;
        case ReplaceFailure::DiskFull:
            return Reason::DiskFull;
        case ReplaceFailure::PayloadMissing:
            return Reason::PayloadMissing;
        case ReplaceFailure::FolderBusy:
            return Reason::FolderLocked;
        case ReplaceFailure::BackupInUse:
            return Reason::BackupInUse;
        // Three kinds share one reason, so a script cannot tell a missing copy from a damaged
        // list; outcome.failure still can.
        case ReplaceFailure::BackupDamaged:
        case ReplaceFailure::BackupCopyMissing:
        case ReplaceFailure::BackupListDamaged:
            return Reason::BackupDamaged;
        case ReplaceFailure::WrittenFileDiffered:
            return Reason::WrittenFileDiffers;
        case ReplaceFailure::Remastered:
            return Reason::Remastered;
        case ReplaceFailure::LinkRefused:
            return Reason::FileLink;
        case ReplaceFailure::BackupLink:
            return Reason::BackupLink;
        case ReplaceFailure::LockBlocked:
            return Reason::LockBlocked;
        case ReplaceFailure::FileTooLarge:
            return Reason::FileTooLarge;
        case ReplaceFailure::Other:
            break;
    }
    return Reason::WriteFailed;
}

ExitCode replaceExitCode(const ReplaceOutcome& outcome) {
    // rollbackIncomplete counts only after a failure; it sets a folder left half changed apart
    // from one where nothing changed.
    if (outcome.ok()) return ExitCode::Done;
    return outcome.rollbackIncomplete ? ExitCode::UndoIncomplete : ExitCode::Refused;
}

// Why the first-time backup could not be taken, for scripts.
Reason backupFailureReason(const switching::BackupOutcome& attempt) {
    namespace error = platform::error;
    const ReplaceOutcome& failure = attempt.replace;
    if (failure.failure == ReplaceFailure::FolderBusy) return Reason::FolderLocked;
    // A backup taken earlier that lost a copy or its list: never written again.
    if (failure.failure == ReplaceFailure::BackupDamaged ||
        failure.failure == ReplaceFailure::BackupCopyMissing ||
        failure.failure == ReplaceFailure::BackupListDamaged)
        return Reason::BackupDamaged;
    if (failure.failure == ReplaceFailure::WrittenFileDiffered) return Reason::WrittenFileDiffers;
    if (failure.failure == ReplaceFailure::FileTooLarge) return Reason::FileTooLarge;
    // From here the error code decides, whatever the kind: Other with kAccessDenied passes the
    // tests above and gives AccessDenied.
    if (error::isDiskFull(failure.code)) return Reason::DiskFull;
    if (failure.code == error::kAccessDenied) return Reason::AccessDenied;
    // Something already stands under the name the backup needs, which is reported as a file in its
    // place.
    if (failure.code == error::kAlreadyExists || failure.code == error::kFileExists)
        return Reason::BackupIsAFile;
    if (error::isInUse(failure.code)) return Reason::FileInUse;
    return Reason::WriteFailed;
}

std::optional<Reason> copyReason(const switching::CopyOutcome& outcome) {
    using switching::CopyFailure;
    switch (outcome.failure) {
        case CopyFailure::None:
            return std::nullopt;
        case CopyFailure::SourceBusy:
            return Reason::SourceBusy;
        case CopyFailure::Remastered:
            return Reason::Remastered;
        case CopyFailure::TargetInsideGame:
            return Reason::TargetInsideGame;
        case CopyFailure::TargetNotEmpty:
        // A target that holds the game folder has something in it, so it shares the reason of a
        // target that is not empty.
        case CopyFailure::GameInsideTarget:
            return Reason::TargetNotEmpty;
        case CopyFailure::PayloadMissing:
            return Reason::PayloadMissing;
        case CopyFailure::ConversionFailed:
            // outcome.replace must hold the conversion's failure: with None there, the refusal
            // would carry no reason.
            return replaceReason(outcome.replace);
        case CopyFailure::CopyFailed:
            break;
    }
    // Only CopyFailed comes this far; its kind says nothing of the cause, so the error code has
    // to.
    const platform::ErrorCode code = outcome.code;
    if (platform::error::isInUse(code)) return Reason::FileInUse;
    if (platform::error::isDiskFull(code)) return Reason::DiskFull;
    if (code == platform::error::kAccessDenied) return Reason::AccessDenied;
    return Reason::WriteFailed;
}

}  // namespace korvelle::operations
