// The retry as administrator as the scripts see it: a port that has the
// operation run again by an elevated copy and gives back that copy's outcome
// as data. The window's starts the program elevated; the command line's,
// which is what the window runs elevated, starts nothing.
#pragma once

#include "elevation/elevated_retry.h"
#include "operations/answers.h"
#include "operations/result.h"
#include "platform/elevation.h"
#include "switching/game_session.h"

namespace korvelle::operations {

struct ElevatedAttempt {
    elevation::RetryStatus status = elevation::RetryStatus::NotStarted;
    platform::ErrorCode error = platform::error::kSuccess;  // NotStarted: why
    Result result;  // Finished: the copy's outcome (see Result::child)
};

class ElevationPort {
public:
    virtual ~ElevationPort() = default;
    // Runs offer's operation elevated, with the answers it carries, and waits.
    virtual ElevatedAttempt run(const RetryOffer& offer) = 0;
};

// Elevates nothing: every run is one that could not be started.
class NoElevation final : public ElevationPort {
public:
    ElevatedAttempt run(const RetryOffer& offer) override;
};

// The program itself, run elevated on the session's game folder.
class ElevatedCopy final : public ElevationPort {
public:
    ElevatedCopy(platform::Elevation& elevation, const switching::GameSession& session)
        : elevation_(elevation), session_(session) {}
    ElevatedAttempt run(const RetryOffer& offer) override;

private:
    platform::Elevation& elevation_;
    const switching::GameSession& session_;
};

}  // namespace korvelle::operations
