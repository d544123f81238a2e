#include "operations/look.h"

namespace korvelle::operations {

using switching::BackupResult;
using switching::GameSession;
using switching::ReplaceFailure;

namespace {

Opening looking(const std::optional<std::wstring>& folder) {
    return Opening{Opening::Way::Look, folder};
}

void notOneLevel(Result& result, Reason reason) {
    result.exitCode = ExitCode::MixedOrUnknown;
    result.reason = reason;
}

}  // namespace

Result identify(GameSession& session, const Opening& opening) {
    Result result;
    if (!preamble(session, opening, Work::GameFiles, result, nullptr, nullptr)) {
        // Named as Remastered, which is no level.
        if (result.reason == Reason::Remastered) result.exitCode = ExitCode::MixedOrUnknown;
        return result;
    }
    const switching::Identification& facts = result.opened->identification;
    result.after = facts;
    // Done only when all five files are the named level's.
    bool tooLarge = false;
    for (const switching::GameFileFacts& file : facts.files)
        tooLarge = tooLarge || file.check == switching::FileCheck::TooLarge;
    if (tooLarge) {
        notOneLevel(result, Reason::FileTooLarge);
    } else if (!facts.levelIndex) {
        notOneLevel(result, Reason::UnknownExecutable);
    } else if (facts.filesNotMatching() > 0) {
        notOneLevel(result, Reason::MixedFiles);
    }
    return result;
}

Result planConversion(GameSession& session, const std::optional<std::wstring>& folder,
                      int versionIndex, bool withoutBackup) {
    Result result;
    if (!preamble(session, looking(folder), Work::GameFiles, result, nullptr, nullptr))
        return result;
    const switching::ConversionPlan& plan =
        result.conversionPlan.emplace(session.planConversion(versionIndex));
    if (plan.outcome.failure == ReplaceFailure::FolderBusy) {
        refuse(result, Stage::Start, plan.outcome);
        return result;
    }
    if (plan.backupWouldAsk && !withoutBackup) {
        result.outcome = Outcome::Declined;
        result.stage = Stage::Backup;
        result.exitCode = ExitCode::Refused;
        result.reason = Reason::NoBackup;
        return result;
    }
    setReplaceResult(result, plan.outcome);
    return result;
}

Result planRestore(GameSession& session, const std::optional<std::wstring>& folder,
                   bool restoreUnchecked) {
    Result result;
    if (!preamble(session, looking(folder), Work::GameFiles, result, nullptr, nullptr))
        return result;
    const switching::RestorePlan& plan =
        result.restorePlan.emplace(session.planRestore(restoreUnchecked));
    result.stage = Stage::Operation;
    switch (plan.outcome.result) {
        case BackupResult::Restored:
            break;
        case BackupResult::RestoreFailed:
            if (plan.outcome.replace.failure == ReplaceFailure::FolderBusy) {
                refuse(result, Stage::Start, plan.outcome.replace);
                break;
            }
            setReplaceResult(result, plan.outcome.replace);
            break;
        case BackupResult::RestoreUnchecked:
            result.outcome = Outcome::Declined;
            result.exitCode = ExitCode::Refused;
            result.reason = Reason::BackupUnchecked;
            break;
        default:
            result.outcome = Outcome::NothingToRestore;
            result.exitCode = ExitCode::NothingToRestore;
            result.reason = Reason::NoBackup;
            break;
    }
    return result;
}

}  // namespace korvelle::operations
