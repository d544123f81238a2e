// An elevated copy in memory: each run gives back the next canned outcome
// through the pipe's data, as the window's copy would, and keeps the offer
// it was run with.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "operations/child_outcome.h"
#include "operations/elevation_port.h"

namespace korvelle::operations::testing {

struct CannedRun {
    elevation::RetryStatus status = elevation::RetryStatus::Finished;
    std::string data;  // what the copy writes into its pipe
    std::uint32_t exitCode = 0;
    platform::ErrorCode error = platform::error::kSuccess;  // NotStarted
};

// What a copy that ran the script writes.
inline CannedRun reported(const Result& result) {
    return {elevation::RetryStatus::Finished, childOutcomeData(result),
            static_cast<std::uint32_t>(result.exitCode)};
}

class CannedElevation final : public ElevationPort {
public:
    CannedElevation() = default;
    explicit CannedElevation(std::vector<CannedRun> runs) : runs_(runs.begin(), runs.end()) {}

    ElevatedAttempt run(const RetryOffer& offer) override {
        offers.push_back(offer);
        // Past the canned ones: a copy that did what it was asked.
        CannedRun next = runs_.empty() ? reported(done()) : runs_.front();
        if (!runs_.empty()) runs_.pop_front();
        ElevatedAttempt attempt{next.status, next.error, {}};
        if (next.status == elevation::RetryStatus::Finished)
            attempt.result = readChildOutcome(next.data, next.exitCode);
        return attempt;
    }

    // A script's result for an operation done, whichever it was.
    static Result done() {
        Result result;
        result.stage = Stage::Operation;
        result.replace.replaced = true;
        result.backup.status = switching::BackupBeforeConversion::Taken;
        result.restore.result = switching::BackupResult::Restored;
        result.restore.replace.replaced = true;
        return result;
    }

    std::vector<RetryOffer> offers;

private:
    std::deque<CannedRun> runs_;
};

}  // namespace korvelle::operations::testing
