#include "operations/reasons.h"

#include "platform/error.h"

namespace korvelle::operations {

using switching::ReplaceFailure;
using switching::ReplaceOutcome;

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
        case ReplaceFailure::BackupCopyMissing:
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
        case ReplaceFailure::FileTooLarge:
            return "file-too-large";
        case ReplaceFailure::Other:
            break;
    }
    return "write-failed";
}

ExitCode replaceExitCode(const ReplaceOutcome& outcome) {
    if (outcome.ok()) return ExitCode::Done;
    return outcome.rollbackIncomplete ? ExitCode::UndoIncomplete : ExitCode::Refused;
}

// Why the first-time backup could not be taken, for scripts.
std::string backupFailureCode(const switching::BackupOutcome& attempt) {
    namespace error = platform::error;
    const ReplaceOutcome& failure = attempt.replace;
    if (failure.failure == ReplaceFailure::FolderBusy) return "folder-locked";
    // A backup taken earlier that lost a copy or its list: never written again.
    if (failure.failure == ReplaceFailure::BackupDamaged ||
        failure.failure == ReplaceFailure::BackupCopyMissing ||
        failure.failure == ReplaceFailure::BackupListDamaged)
        return "backup-damaged";
    if (failure.failure == ReplaceFailure::WrittenFileDiffered) return "written-file-differs";
    if (failure.failure == ReplaceFailure::FileTooLarge) return "file-too-large";
    if (error::isDiskFull(failure.code)) return "disk-full";
    if (failure.code == error::kAccessDenied) return "access-denied";
    if (failure.code == error::kAlreadyExists || failure.code == error::kFileExists)
        return "backup-is-a-file";
    if (error::isInUse(failure.code)) return "file-in-use";
    return "write-failed";
}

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

}  // namespace korvelle::operations
