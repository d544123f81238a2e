/*
 * Maps the result structures of conversions, restores, copies, registry imports and program starts
 * to text ids with values, nested so that a reason becomes a value inside a larger sentence.
 * Replacement failures go through replaceFailureReason, which conversion, restore and
 * copyFailureReason share. Failures to take a backup go through backupFailureReason, whose texts
 * are short enough to stand inside parentheses. The functions share no state and only read their
 * arguments, so they can be called in any order. An empty string or an empty Message stands for
 * nothing to say.
 */
#include "texts/say.h"

namespace korvelle::texts::say {

namespace {

// The system's sentence goes inside a pattern's own, without its full stop.
Value inSentence(platform::ErrorCode code) { return SystemError{code, true, std::nullopt}; }

// A file too large for the tool: its quoted name, its size in bytes and in
// GiB with one decimal, rounded down (never more than it is).
std::vector<Value> fileSizeValues(const switching::ReplaceOutcome& outcome) {
    // Multiplying by ten before the integer division keeps one decimal that the division would
    // otherwise drop. 5,000,000,000 bytes give 50,000,000,000 / 1,073,741,824 = 46, shown as
    // "4.6"; exactly 4 GiB gives 40, shown as "4.0".
    const std::uint64_t tenths = outcome.fileSize * 10 / (std::uint64_t{1} << 30);
    const std::wstring gib = std::to_wstring(tenths / 10) + L"." + std::to_wstring(tenths % 10);
    // The order must match {0}, {1} and {2} in both ReasonFileTooLarge and
    // BackupReasonFileTooLarge, which share these values.
    return {Said{TextId::QuotedFileName, {outcome.fileName}}, Number{outcome.fileSize}, gib};
}

}  // namespace

Value quotedFileName(const std::wstring& name) {
    // An empty name must not reach the QuotedFileName pattern, which would draw a pair of quotes
    // around nothing in the middle of the sentence.
    if (name.empty()) return std::wstring();
    return Said{TextId::QuotedFileName, {name}};
}

Value replaceFailureReason(const switching::ReplaceOutcome& outcome) {
    using switching::ReplaceFailure;
    // Used by the patterns that leave {0} bare. The backup patterns already have quotes around the
    // folder and {0}, so they take outcome.fileName directly; passing this value there would quote
    // the name twice.
    const Value file = quotedFileName(outcome.fileName);
    switch (outcome.failure) {
        case ReplaceFailure::None:
            return std::wstring();
        case ReplaceFailure::Other:
            // Leaves the switch for the general text below, which carries the system's error code.
            // A failure value with no case here ends there too.
            break;
        case ReplaceFailure::FileInUse:
            return Said{TextId::ReasonFileInUse, {file}};
        case ReplaceFailure::AccessDenied:
            return Said{TextId::ReasonAccessDenied, {file}};
        case ReplaceFailure::DiskFull:
            return Said{TextId::ReasonDiskFull, {file}};
        case ReplaceFailure::PayloadMissing:
            return Said{TextId::ReasonPayloadMissing, {file}};
        case ReplaceFailure::FolderBusy:
            return text(TextId::ReasonFolderBusy);
        case ReplaceFailure::BackupInUse:
            return Said{TextId::ReasonBackupInUse, {outcome.fileName}};
        case ReplaceFailure::BackupDamaged:
            return Said{TextId::ReasonBackupDamaged, {outcome.fileName}};
        case ReplaceFailure::BackupCopyMissing:
            return Said{TextId::ReasonBackupCopyMissing, {outcome.fileName}};
        case ReplaceFailure::BackupListDamaged:
            return Said{TextId::ReasonBackupListDamaged, {outcome.fileName}};
        case ReplaceFailure::WrittenFileDiffered:
            return Said{TextId::ReasonWrittenFileDiffered, {file}};
        case ReplaceFailure::Remastered:
            return text(TextId::ReasonRemastered);
        case ReplaceFailure::LinkRefused:
            return Said{TextId::ReasonLinkRefused, {file}};
        case ReplaceFailure::BackupLink:
            return text(TextId::ReasonBackupLink);
        case ReplaceFailure::LockBlocked:
            return text(TextId::ReasonLockBlocked);
        case ReplaceFailure::FileTooLarge:
            return Said{TextId::ReasonFileTooLarge, fileSizeValues(outcome)};
    }
    return Said{TextId::ReasonOther, {file, inSentence(outcome.code)}};
}

Said conversion(const switching::ReplaceOutcome& outcome) {
    if (outcome.ok()) return text(TextId::ConversionDone);
    // The two patterns promise different things: one says no game file was changed, the other that
    // some were not put back. The rollback flag decides, whatever the reason for the failure was.
    const TextId pattern =
        outcome.rollbackIncomplete ? TextId::ConversionIncomplete : TextId::ConversionNotDone;
    return Said{pattern, {replaceFailureReason(outcome)}};
}

Message conversion(const switching::ReplaceOutcome& outcome, const switching::BackupCheck& backup) {
    using switching::BackupBeforeConversion;
    Message message{conversion(outcome)};
    // Both statuses count as having no backup. The extra line also needs a successful conversion,
    // because a failed one already explains itself and replaced nothing worth a warning about the
    // way back.
    const bool withoutBackup = backup.status == BackupBeforeConversion::NotNeeded ||
                               backup.status == BackupBeforeConversion::Ask;
    if (outcome.ok() && withoutBackup) {
        message.push_back(
            Said{TextId::ConversionBackupNotTaken, {backupFailureReason(backup.attempt)}});
    }
    return message;
}

Message restore(const switching::BackupOutcome& outcome) {
    using switching::BackupResult;
    switch (outcome.result) {
        case BackupResult::Restored: {
            if (outcome.leftAsTheyAre.empty()) return {text(TextId::Restored)};
            // The separator is a text id, not a character, so the punctuation between names
            // follows the language. Each name becomes its own quoted value: two names render as
            // two quoted names with one separator between them.
            List names{TextId::LevelSeparator, {}};
            for (const std::wstring& name : outcome.leftAsTheyAre)
                names.items.push_back(quotedFileName(name));
            return {Said{TextId::RestoredLeavingFiles, {std::move(names)}}};
        }
        case BackupResult::RestoreFailed: {
            const TextId pattern = outcome.replace.rollbackIncomplete ? TextId::RestoreIncomplete
                                                                      : TextId::RestoreNotDone;
            return {Said{pattern, {replaceFailureReason(outcome.replace)}}};
        }
        case BackupResult::NoBackupToRestore:
            return {text(TextId::NoBackupToRestore)};
        // Other results have no message of their own. An empty Message therefore does not mean
        // that the restore succeeded, since Restored yields a text.
        default:
            return {};
    }
}

Said backupFailureReason(const switching::BackupOutcome& outcome) {
    namespace error = platform::error;
    // The kind of failure is examined before its error code, because the kinds below have texts
    // more exact than a code could give. Kinds not listed, such as FileInUse, are worded from the
    // code alone.
    const switching::ReplaceOutcome& failure = outcome.replace;
    if (failure.failure == switching::ReplaceFailure::FolderBusy)
        return text(TextId::FolderBusyDisplay);
    if (failure.failure == switching::ReplaceFailure::BackupLink)
        return text(TextId::BackupReasonBackupLink);
    if (failure.failure == switching::ReplaceFailure::LockBlocked)
        return text(TextId::BackupReasonLockBlocked);
    if (failure.failure == switching::ReplaceFailure::BackupCopyMissing)
        return Said{TextId::BackupReasonCopyMissing, {failure.fileName}};
    if (failure.failure == switching::ReplaceFailure::BackupListDamaged ||
        failure.failure == switching::ReplaceFailure::BackupDamaged)
        return Said{TextId::BackupReasonBackupDamaged, {failure.fileName}};
    if (failure.failure == switching::ReplaceFailure::FileTooLarge)
        return Said{TextId::BackupReasonFileTooLarge, fileSizeValues(failure)};
    // From here the code decides. The texts for a full disk, denied access and a blocked folder
    // name mention no file, so the quoted name is only built after them.
    const platform::ErrorCode code = failure.code;
    if (error::isDiskFull(code)) return text(TextId::BackupReasonDiskFull);
    if (code == error::kAccessDenied) return text(TextId::BackupReasonAccessDenied);
    // Creating "备份" where a file has that name.
    if (code == error::kAlreadyExists || code == error::kFileExists)
        return text(TextId::BackupReasonBackupIsAFile);
    const Value file = quotedFileName(failure.fileName);
    if (error::isInUse(code)) return Said{TextId::BackupReasonFileInUse, {file}};
    return Said{TextId::BackupReasonOther, {file, inSentence(code)}};
}

Said conversionWithoutBackupQuestion(const switching::BackupCheck& check) {
    return Said{TextId::ConversionWithoutBackupQuestion, {backupFailureReason(check.attempt)}};
}

Value copyFailureReason(const switching::CopyOutcome& outcome, const std::wstring& target) {
    using switching::CopyFailure;
    switch (outcome.failure) {
        case CopyFailure::None:
            return std::wstring();
        case CopyFailure::CopyFailed:
            break;
        case CopyFailure::SourceBusy:
            // Busy has two meanings, told apart by the name: without one, another run holds the
            // folder; with one, that file was left by an interrupted conversion.
            if (outcome.fileName.empty()) return text(TextId::ReasonFolderBusy);
            return Said{TextId::IntoReasonLeftover, {outcome.fileName}};
        case CopyFailure::Remastered:
            return text(TextId::ReasonRemastered);
        case CopyFailure::TargetInsideGame:
            return Said{TextId::IntoReasonTargetInsideGame, {target}};
        case CopyFailure::GameInsideTarget:
            return Said{TextId::IntoReasonGameInsideTarget, {target}};
        case CopyFailure::TargetNotEmpty:
            // The more specific cases come first. An origin without a file name means an
            // unfinished copy from another game folder; an origin with a name means a file that
            // blocks clearing the unfinished copy; no origin means a folder that is simply not
            // empty.
            if (!outcome.unfinishedFrom.empty() && outcome.fileName.empty())
                return Said{TextId::IntoReasonUnfinishedElsewhere,
                            {target, outcome.unfinishedFrom}};
            if (!outcome.unfinishedFrom.empty())
                return Said{TextId::IntoReasonUnfinishedLeft, {target, outcome.fileName}};
            return Said{TextId::IntoReasonTargetNotEmpty, {target}};
        case CopyFailure::PayloadMissing:
            return Said{TextId::ReasonPayloadMissing,
                        {Said{TextId::QuotedFileName, {outcome.fileName}}}};
        // The copy was made but its conversion failed, so the reason is taken from the nested
        // replacement outcome.
        case CopyFailure::ConversionFailed:
            return replaceFailureReason(outcome.replace);
    }
    return Said{TextId::IntoReasonCopyFailed, {outcome.fileName, inSentence(outcome.code)}};
}

Said registryFailure(const switching::RegistryImportOutcome& outcome) {
    return Said{TextId::RegistryWriteFailed, {outcome.failedValueName}};
}

Said gameStartFailure(std::wstring_view program, platform::ErrorCode code) {
    if (code == platform::error::kPathTooLong)
        return Said{TextId::GameStartPathTooLong, {std::wstring(program)}};
    // Some system texts name their object as "%1" (193: "%1 is not a valid Win32
    // application"): the file name goes there, the full path is in the pattern.
    const std::wstring_view name = program.substr(program.find_last_of(L"\\/") + 1);
    // Without a separator, find_last_of gives npos, and adding 1 wraps to 0, so the whole program
    // text is the name. The system's full stop is kept here (false) because the pattern ends with
    // {1} and adds none.
    return Said{TextId::GameStartFailed, {program, SystemError{code, false, std::wstring(name)}}};
}

Said elevationQuestion(bool registry, const std::wstring& gameDir) {
    const TextId pattern =
        registry ? TextId::ElevationRegistryQuestion : TextId::ElevationFilesQuestion;
    return Said{pattern, {gameDir}};
}

Said elevationNotStarted(platform::ErrorCode code) {
    return Said{TextId::ElevationNotStarted, {inSentence(code)}};
}

Said elevatedNoResult(std::uint32_t exitCode) {
    return Said{TextId::ElevatedNoResult, {Number{exitCode}}};
}

Said backupFolderRefused(const std::wstring& folder, const std::wstring& gameDir) {
    return Said{TextId::BackupFolderRefused, {folder, gameDir}};
}

Value versionText(const switching::Identification& facts) {
    // The order sets precedence: a remastered edition, an unfinished copy or a backup folder is
    // named as such before gameFound and the level are looked at.
    if (facts.edition == switching::Edition::Remastered) return text(TextId::RemasteredVersion);
    if (!facts.unfinishedCopyOf.empty()) return text(TextId::UnfinishedCopyDisplay);
    if (!facts.backupOf.empty()) return text(TextId::BackupFolderDisplay);
    if (!facts.gameFound) return L"";
    if (!facts.levelIndex) return text(TextId::UnknownVersion);
    // Mismatches count only once all files were checked. Until then the count is taken as 0 and
    // the plain label is shown; with 2 mismatches after a full check, the label is followed by a
    // note with the number 2.
    const int notMatching = facts.allFilesChecked ? facts.filesNotMatching() : 0;
    if (notMatching == 0) return facts.levelLabel;
    return Said{TextId::VersionWithFilesNotMatching,
                {facts.levelLabel, Number{static_cast<std::uint64_t>(notMatching)}}};
}

Message recovery(const switching::RecoveryOutcome& outcome) {
    // A linked temporary file takes precedence: when one is named, the files kept aside are not
    // mentioned.
    if (!outcome.linkedTemporary.empty())
        return {Said{TextId::StartLinkedTemporary, {outcome.linkedTemporary}}};
    if (outcome.keptAside.empty()) return {};
    List names{TextId::LevelSeparator, {}};
    for (const std::wstring& name : outcome.keptAside) names.items.push_back(quotedFileName(name));
    return {Said{TextId::StartKeptAside, {std::move(names)}}};
}

}  // namespace korvelle::texts::say
