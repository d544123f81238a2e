#include "texts/texts.h"

#include <cwchar>
#include <utility>

namespace korvelle::texts {

namespace {

// The system's sentence goes inside a pattern's own, without its full stop.
std::wstring withoutFullStop(std::wstring reason) {
    while (!reason.empty() &&
           (reason.back() == L'。' || reason.back() == L'.' || reason.back() == L' '))
        reason.pop_back();
    return reason;
}

}  // namespace

std::wstring fill(std::wstring_view pattern, std::initializer_list<std::wstring_view> arguments) {
    std::wstring result;
    result.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == L'{' && i + 2 < pattern.size() && pattern[i + 2] == L'}' &&
            pattern[i + 1] >= L'0' && pattern[i + 1] <= L'9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - L'0');
            if (index < arguments.size()) result += *(arguments.begin() + index);
            i += 2;
            continue;
        }
        result += pattern[i];
    }
    return result;
}

Texts::Texts(const Language& language, ErrorFormatter formatError)
    : language_(language), formatError_(std::move(formatError)) {}

std::wstring Texts::windowCaption(bool sampleBuild) const {
    std::wstring caption = text(TextId::WindowCaption);
    if (sampleBuild) caption += (*this)[TextId::SampleBuildMark];
    return caption;
}

std::wstring Texts::conversionButton(const switching::Level& level) const {
    return fill((*this)[TextId::ConvertToButton], {level.buttonName});
}

std::wstring Texts::siteLink(std::wstring_view address) const {
    for (std::wstring_view scheme :
         {std::wstring_view(L"http://"), std::wstring_view(L"https://")}) {
        if (address.substr(0, scheme.size()) == scheme) {
            address.remove_prefix(scheme.size());
            break;
        }
    }
    return fill((*this)[TextId::SiteLink], {address});
}

IdentificationTexts Texts::identification(const switching::Identification& facts) const {
    IdentificationTexts texts;
    if (facts.edition == switching::Edition::Remastered) {
        texts.directoryText = facts.gameDir;
        texts.directoryHint = facts.gameDir;
        texts.versionText = text(TextId::RemasteredVersion);
        texts.versionHint = text(TextId::RemasteredHint);
        return texts;
    }
    if (!facts.backupOf.empty()) {
        texts.directoryText = facts.gameDir;
        texts.directoryHint = facts.gameDir;
        texts.versionText = text(TextId::BackupFolderDisplay);
        texts.versionHint = fill((*this)[TextId::BackupFolderHint], {facts.backupOf});
        return texts;
    }
    if (!facts.gameFound) {
        texts.directoryText = text(TextId::GameNotFoundDirectory);
        return texts;
    }
    texts.directoryText = facts.gameDir;
    texts.directoryHint = facts.gameDir;
    texts.versionText = facts.levelIndex ? facts.levelLabel : text(TextId::UnknownVersion);
    if (!facts.allFilesChecked) return texts;

    using switching::FileCheck;
    const int notMatching = facts.filesNotMatching();
    if (notMatching == 0) return texts;
    if (facts.levelIndex) {
        texts.versionText = fill((*this)[TextId::VersionWithFilesNotMatching],
                                 {facts.levelLabel, std::to_wstring(notMatching)});
    } else {
        // With no level named, the hint says what the files are only when
        // that tells more than "未知" does.
        bool telling = false;
        for (const switching::GameFileFacts& file : facts.files)
            telling = telling || !file.levels.empty() || file.check == FileCheck::Unreadable;
        if (!telling) return texts;
    }
    for (const switching::GameFileFacts& file : facts.files) {
        if (file.check == FileCheck::Matches) continue;
        if (!texts.versionHint.empty()) texts.versionHint += L"\r\n";
        texts.versionHint += fill((*this)[TextId::FileHintLine], {file.name, fileFinding(file)});
    }
    return texts;
}

std::wstring Texts::fileFinding(const switching::GameFileFacts& file) const {
    using switching::FileCheck;
    switch (file.check) {
        case FileCheck::Missing:
            return text(TextId::FileMissing);
        case FileCheck::Unreadable:
            return text(TextId::FileUnreadable);
        case FileCheck::Matches:
        case FileCheck::Differs:
            break;
    }
    if (file.levelLabels.empty()) return text(TextId::FileOfNoLevel);
    std::wstring finding;
    for (const std::wstring& label : file.levelLabels) {
        if (!finding.empty()) finding += (*this)[TextId::LevelSeparator];
        finding += label;
    }
    return finding;
}

std::wstring Texts::replaceFailureReason(const switching::ReplaceOutcome& outcome) const {
    using switching::ReplaceFailure;
    const std::wstring file =
        outcome.fileName.empty() ? L"" : fill((*this)[TextId::QuotedFileName], {outcome.fileName});
    switch (outcome.failure) {
        case ReplaceFailure::None:
            return L"";
        case ReplaceFailure::FileInUse:
            return fill((*this)[TextId::ReasonFileInUse], {file});
        case ReplaceFailure::AccessDenied:
            return fill((*this)[TextId::ReasonAccessDenied], {file});
        case ReplaceFailure::DiskFull:
            return fill((*this)[TextId::ReasonDiskFull], {file});
        case ReplaceFailure::PayloadMissing:
            return fill((*this)[TextId::ReasonPayloadMissing], {file});
        case ReplaceFailure::FolderBusy:
            return text(TextId::ReasonFolderBusy);
        case ReplaceFailure::BackupInUse:
            return fill((*this)[TextId::ReasonBackupInUse], {outcome.fileName});
        case ReplaceFailure::BackupDamaged:
            return fill((*this)[TextId::ReasonBackupDamaged], {outcome.fileName});
        case ReplaceFailure::BackupListDamaged:
            return fill((*this)[TextId::ReasonBackupListDamaged], {outcome.fileName});
        case ReplaceFailure::WrittenFileDiffered:
            return fill((*this)[TextId::ReasonWrittenFileDiffered], {file});
        case ReplaceFailure::Remastered:
            return text(TextId::ReasonRemastered);
        case ReplaceFailure::LinkRefused:
            return fill((*this)[TextId::ReasonLinkRefused], {file});
        case ReplaceFailure::BackupLink:
            return text(TextId::ReasonBackupLink);
        case ReplaceFailure::LockBlocked:
            return text(TextId::ReasonLockBlocked);
        case ReplaceFailure::Other:
            break;
    }
    return fill((*this)[TextId::ReasonOther], {file, withoutFullStop(systemError(outcome.code))});
}

std::wstring Texts::conversionMessage(const switching::ReplaceOutcome& outcome) const {
    if (outcome.ok()) return text(TextId::ConversionDone);
    const TextId pattern =
        outcome.rollbackIncomplete ? TextId::ConversionIncomplete : TextId::ConversionNotDone;
    return fill((*this)[pattern], {replaceFailureReason(outcome)});
}

std::wstring Texts::conversionMessage(const switching::ReplaceOutcome& outcome,
                                      const switching::BackupCheck& backup) const {
    using switching::BackupBeforeConversion;
    std::wstring message = conversionMessage(outcome);
    const bool withoutBackup = backup.status == BackupBeforeConversion::NotNeeded ||
                               backup.status == BackupBeforeConversion::Ask;
    if (outcome.ok() && withoutBackup) {
        message += L"\n";
        message += fill((*this)[TextId::ConversionBackupNotTaken],
                        {backupFailureReason(backup.attempt)});
    }
    return message;
}

std::optional<std::wstring> Texts::restoreMessage(const switching::BackupOutcome& outcome) const {
    using switching::BackupResult;
    switch (outcome.result) {
        case BackupResult::Restored: {
            if (outcome.leftAsTheyAre.empty()) return text(TextId::Restored);
            std::wstring names;
            for (const std::wstring& name : outcome.leftAsTheyAre) {
                if (!names.empty()) names += (*this)[TextId::LevelSeparator];
                names += fill((*this)[TextId::QuotedFileName], {name});
            }
            return fill((*this)[TextId::RestoredLeavingFiles], {names});
        }
        case BackupResult::RestoreFailed: {
            const TextId pattern = outcome.replace.rollbackIncomplete ? TextId::RestoreIncomplete
                                                                      : TextId::RestoreNotDone;
            return fill((*this)[pattern], {replaceFailureReason(outcome.replace)});
        }
        case BackupResult::NoBackupToRestore:
            return text(TextId::NoBackupToRestore);
        default:
            return std::nullopt;
    }
}

std::wstring Texts::copyFailureReason(const switching::CopyOutcome& outcome,
                                      const std::wstring& target) const {
    using switching::CopyFailure;
    switch (outcome.failure) {
        case CopyFailure::None:
            return L"";
        case CopyFailure::SourceBusy:
            return outcome.fileName.empty()
                       ? text(TextId::ReasonFolderBusy)
                       : fill((*this)[TextId::IntoReasonLeftover], {outcome.fileName});
        case CopyFailure::Remastered:
            return text(TextId::ReasonRemastered);
        case CopyFailure::TargetInsideGame:
            return fill((*this)[TextId::IntoReasonTargetInsideGame], {target});
        case CopyFailure::GameInsideTarget:
            return fill((*this)[TextId::IntoReasonGameInsideTarget], {target});
        case CopyFailure::TargetNotEmpty:
            return fill((*this)[TextId::IntoReasonTargetNotEmpty], {target});
        case CopyFailure::PayloadMissing:
            return fill((*this)[TextId::ReasonPayloadMissing],
                        {fill((*this)[TextId::QuotedFileName], {outcome.fileName})});
        case CopyFailure::ConversionFailed:
            return replaceFailureReason(outcome.replace);
        case CopyFailure::CopyFailed:
            break;
    }
    return fill((*this)[TextId::IntoReasonCopyFailed],
                {outcome.fileName, withoutFullStop(systemError(outcome.code))});
}

std::wstring Texts::registryFailure(const switching::RegistryImportOutcome& outcome) const {
    return fill((*this)[TextId::RegistryWriteFailed], {outcome.failedValueName});
}

std::wstring Texts::backupFailureReason(const switching::BackupOutcome& outcome) const {
    namespace error = platform::error;
    const switching::ReplaceOutcome& failure = outcome.replace;
    if (failure.failure == switching::ReplaceFailure::FolderBusy)
        return text(TextId::FolderBusyDisplay);
    if (failure.failure == switching::ReplaceFailure::BackupLink)
        return text(TextId::BackupReasonBackupLink);
    if (failure.failure == switching::ReplaceFailure::LockBlocked)
        return text(TextId::BackupReasonLockBlocked);
    const platform::ErrorCode code = failure.code;
    const std::wstring file =
        failure.fileName.empty() ? L"" : fill((*this)[TextId::QuotedFileName], {failure.fileName});
    if (error::isDiskFull(code)) return text(TextId::BackupReasonDiskFull);
    if (code == error::kAccessDenied) return text(TextId::BackupReasonAccessDenied);
    // Creating "备份" where a file has that name.
    if (code == error::kAlreadyExists || code == error::kFileExists)
        return text(TextId::BackupReasonBackupIsAFile);
    if (error::isInUse(code)) return fill((*this)[TextId::BackupReasonFileInUse], {file});
    return fill((*this)[TextId::BackupReasonOther], {file, withoutFullStop(systemError(code))});
}

std::wstring Texts::conversionWithoutBackupQuestion(const switching::BackupCheck& check) const {
    return fill((*this)[TextId::ConversionWithoutBackupQuestion],
                {backupFailureReason(check.attempt)});
}

std::wstring Texts::gameStartFailure(std::wstring_view program, platform::ErrorCode code) const {
    // Some system texts name their object as "%1" (193: "%1 is not a valid Win32
    // application"): the file name goes there, the full path is in the pattern.
    std::wstring reason = systemError(code);
    const std::wstring_view name = program.substr(program.find_last_of(L"\\/") + 1);
    for (std::size_t at = reason.find(L"%1"); at != std::wstring::npos;
         at = reason.find(L"%1", at + name.size()))
        reason.replace(at, 2, name);
    return fill((*this)[TextId::GameStartFailed], {program, reason});
}

std::wstring Texts::elevationQuestion(bool registry, const std::wstring& gameDir) const {
    const TextId pattern =
        registry ? TextId::ElevationRegistryQuestion : TextId::ElevationFilesQuestion;
    return fill((*this)[pattern], {gameDir});
}

std::wstring Texts::elevationNotStarted(platform::ErrorCode code) const {
    return fill((*this)[TextId::ElevationNotStarted], {withoutFullStop(systemError(code))});
}

std::wstring Texts::elevatedNoResult(std::uint32_t exitCode) const {
    return fill((*this)[TextId::ElevatedNoResult], {std::to_wstring(exitCode)});
}

std::wstring Texts::systemError(platform::ErrorCode code) const {
    std::wstring text = formatError_ ? formatError_(code) : std::wstring();
    if (!text.empty()) return text;
    wchar_t number[48];
    std::swprintf(number, sizeof number / sizeof number[0], L"0x%08X (%u)",
                  static_cast<unsigned>(code), static_cast<unsigned>(code));
    return fill((*this)[TextId::UnknownErrorCode], {number});
}

}  // namespace korvelle::texts
