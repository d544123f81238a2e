/*
 * Makes a second installation, or plans one, and reports either in the same form. Both ways first
 * pass opened, which only looks at the source folder, then ask the session for the copy or the
 * plan. A refusal of either ends in refuseCopy, so a dry run gives the same reason as the real
 * copy for the same failure.
 */
#include "operations/second_installation.h"

#include "operations/preamble.h"
#include "operations/reasons.h"

namespace korvelle::operations {

using switching::CopyFailure;
using switching::CopyOutcome;
using switching::GameSession;

namespace {

bool opened(GameSession& session, const std::optional<std::wstring>& folder, Result& result) {
    // Look takes no lock and writes nothing in the source folder. When the game is not found, into
    // stays empty and outcome alone tells why.
    if (preamble(session, Opening{Opening::Way::Look, folder}, Work::SecondInstallation, result,
                 nullptr, nullptr))
        return true;
    // Remastered: said as the copy's refusal.
    if (result.outcome == Outcome::Refused)
        result.into.emplace().copy.failure = CopyFailure::Remastered;
    return false;
}

Result& refuseCopy(Result& result, const CopyOutcome& copy) {
    result.outcome = Outcome::Refused;
    result.stage = Stage::Operation;
    // A failed copy whose files could not all be removed again leaves something in the target, so
    // it must not pass for a refusal that changed nothing.
    result.exitCode = copy.removeIncomplete ? ExitCode::UndoIncomplete : ExitCode::Refused;
    result.reason = copyReason(copy);
    return result;
}

}  // namespace

Result copyInto(GameSession& session, const std::optional<std::wstring>& folder,
                const std::wstring& target, int versionIndex,
                const switching::CopyProgressSink& progress) {
    Result result;
    if (!opened(session, folder, result)) return result;
    const switching::IntoOutcome& outcome =
        result.into.emplace(session.copyInto(target, versionIndex, progress));
    // Returning here keeps the session on the source folder; it moves to target only after a copy
    // that succeeded.
    if (!outcome.copy.ok()) return refuseCopy(result, outcome.copy);
    result.stage = Stage::Operation;
    result.after = outcome.there;
    // What a start starts from here on.
    session.look(target);
    return result;
}

Result planCopyInto(GameSession& session, const std::optional<std::wstring>& folder,
                    const std::wstring& target, int versionIndex) {
    Result result;
    if (!opened(session, folder, result)) return result;
    const switching::CopyPlan& plan =
        result.copyPlan.emplace(session.planCopy(target, versionIndex));
    result.stage = Stage::Operation;
    if (plan.refusal == CopyFailure::None) return result;
    // into is filled only for a refusal, from the plan's own fields; copyPlan is there either way.
    CopyOutcome& refusal = result.into.emplace().copy;
    refusal.failure = plan.refusal;
    refusal.fileName = plan.fileName;
    refusal.code = plan.code;
    return refuseCopy(result, refusal);
}

}  // namespace korvelle::operations
