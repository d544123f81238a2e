/*
 * Runs one operation again in an elevated copy of the program and reports how that went. The
 * result channel is opened first, because its name is part of the child's parameters; then the
 * request is built and run, and the run's status is translated into a RetryOutcome.
 */
#include "elevation/elevated_retry.h"

namespace korvelle::elevation {

RetryOutcome retryElevated(platform::Elevation& elevation, ElevatedOperation operation,
                           const std::wstring& gameDir, int versionIndex, GivenAnswers answers) {
    RetryOutcome outcome;
    const auto channel = elevation.openResultChannel();
    if (!channel) {
        // Nothing has been started yet; the status keeps its default.
        outcome.error = channel.error();
        return outcome;
    }
    // Filled by position, so the order here must match the fields of ElevatedRequest.
    const ElevatedRequest request{operation,    elevation.networkPath(gameDir),
                                  versionIndex, *channel,
                                  answers,      elevation.folderIdentity(gameDir)};
    const platform::ElevatedRun run = elevation.runSelfElevated(childParameters(request));
    // From here on error is set only for NotStarted, exitCode and data only for Finished.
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
            outcome.data = run.result;
            break;
    }
    return outcome;
}

}  // namespace korvelle::elevation
