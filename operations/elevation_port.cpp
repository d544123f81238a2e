#include "operations/elevation_port.h"

#include "operations/child_outcome.h"

namespace korvelle::operations {

ElevatedAttempt NoElevation::run(const RetryOffer&) {
    return {elevation::RetryStatus::NotStarted, platform::error::kNotSupported, {}};
}

ElevatedAttempt ElevatedCopy::run(const RetryOffer& offer) {
    // The session holds no lock here: the elevated copy takes the folder's own.
    const elevation::RetryOutcome outcome = elevation::retryElevated(
        elevation_, offer.operation, session_.state().GameDir, offer.versionIndex, offer.given);
    ElevatedAttempt attempt{outcome.status, outcome.error, {}};
    if (outcome.status == elevation::RetryStatus::Finished)
        attempt.result = readChildOutcome(outcome.data, outcome.exitCode);
    return attempt;
}

}  // namespace korvelle::operations
