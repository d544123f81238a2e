#include "elevation/elevated_retry.h"

#include <nlohmann/json.hpp>

#include "utf8/utf8.h"

namespace korvelle::elevation {

namespace {

std::string stringOrEmpty(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

}  // namespace

std::optional<ChildResult> parseChildResult(std::span<const std::uint8_t> json) {
    const nlohmann::json object = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (!object.is_object()) return std::nullopt;
    ChildResult result;
    result.command = stringOrEmpty(object, "command");
    result.result = stringOrEmpty(object, "result");
    result.reason = stringOrEmpty(object, "reason");
    result.message = utf8::fromUtf8(stringOrEmpty(object, "message"));
    if (const auto backup = object.find("backup"); backup != object.end() && backup->is_object())
        result.backupReason = stringOrEmpty(*backup, "reason");
    // Without a result the file says nothing.
    if (result.result.empty()) return std::nullopt;
    return result;
}

RetryOutcome retryElevated(platform::Elevation& elevation, ElevatedOperation operation,
                           const std::wstring& gameDir, int versionIndex,
                           std::wstring_view languageTag, GivenAnswers answers) {
    RetryOutcome outcome;
    const auto channel = elevation.openResultChannel();
    if (!channel) {
        outcome.error = channel.error();
        return outcome;
    }
    const ElevatedRequest request{operation,
                                  elevation.networkPath(gameDir),
                                  versionIndex,
                                  *channel,
                                  std::wstring(languageTag),
                                  answers,
                                  elevation.folderIdentity(gameDir)};
    const platform::ElevatedRun run = elevation.runSelfElevated(childParameters(request));
    switch (run.status) {
        case platform::ElevatedRunStatus::Declined:
            outcome.status = RetryStatus::Declined;
            break;
        case platform::ElevatedRunStatus::NotStarted:
            outcome.status = RetryStatus::NotStarted;
            outcome.error = run.error;
            break;
        case platform::ElevatedRunStatus::Finished:
            outcome.status = RetryStatus::Finished;
            outcome.exitCode = run.exitCode;
            outcome.result = parseChildResult(std::span(
                reinterpret_cast<const std::uint8_t*>(run.result.data()), run.result.size()));
            break;
    }
    return outcome;
}

UnansweredQuestion unansweredQuestion(ElevatedOperation operation, const RetryOutcome& outcome,
                                      GivenAnswers given) {
    if (outcome.status != RetryStatus::Finished || !outcome.result) return UnansweredQuestion::None;
    const std::string& reason = outcome.result->reason;
    if (operation == ElevatedOperation::Convert && reason == "no-backup" &&
        !given.convertWithoutBackup)
        return UnansweredQuestion::ConvertWithoutBackup;
    if (operation == ElevatedOperation::Restore && reason == "backup-unchecked" &&
        !given.restoreUnchecked)
        return UnansweredQuestion::RestoreUnchecked;
    return UnansweredQuestion::None;
}

switching::BackupOutcome childBackupFailure(const ChildResult& result) {
    namespace error = platform::error;
    using switching::ReplaceFailure;
    switching::BackupOutcome outcome;
    outcome.result = switching::BackupResult::BackupIncomplete;
    outcome.replace.failure = ReplaceFailure::Other;
    const std::string& reason = result.backupReason;
    outcome.replace.code = reason == "disk-full"          ? error::kDiskFull
                           : reason == "access-denied"    ? error::kAccessDenied
                           : reason == "backup-is-a-file" ? error::kFileExists
                           : reason == "file-in-use"      ? error::kSharingViolation
                                                          : error::kWriteFault;
    if (reason == "folder-locked") outcome.replace.failure = ReplaceFailure::FolderBusy;
    return outcome;
}

std::wstring retryQuestion(const texts::Texts& words, ElevatedOperation operation,
                           const std::wstring& gameDir) {
    return words.elevationQuestion(operation == ElevatedOperation::ImportRegistry, gameDir);
}

std::wstring retryMessage(const texts::Texts& words, const RetryOutcome& outcome) {
    switch (outcome.status) {
        case RetryStatus::Declined:
            return L"";
        case RetryStatus::NotStarted:
            return words.elevationNotStarted(outcome.error);
        case RetryStatus::Finished:
            break;
    }
    if (outcome.result && !outcome.result->message.empty()) return outcome.result->message;
    return words.elevatedNoResult(outcome.exitCode);
}

}  // namespace korvelle::elevation
