// Retrying an operation with administrator rights: the program runs itself
// elevated with the command line for that operation, waits, and takes what
// the elevated run wrote into its result pipe: its outcome as data, which
// the operations read. No words: each front end says the outcome its way.
#pragma once

#include <cstdint>
#include <string>

#include "elevation/child_command_line.h"
#include "platform/elevation.h"

namespace korvelle::elevation {

enum class RetryStatus {
    Declined,    // the user declined the elevation prompt: nothing ran, nothing changed
    NotStarted,  // the elevated program could not be started; error says why
    Finished,    // it ran; exitCode, and what it wrote into its pipe
};

struct RetryOutcome {
    RetryStatus status = RetryStatus::NotStarted;
    platform::ErrorCode error = platform::error::kSuccess;
    std::uint32_t exitCode = 0;
    std::string data;  // Finished: the pipe's bytes; empty when it wrote none
};

// Runs the operation elevated on gameDir (on a mapped drive: its network
// path) and waits for it; its result comes through a pipe only it may write
// to, and it works only on the folder of gameDir's identity now.
RetryOutcome retryElevated(platform::Elevation& elevation, ElevatedOperation operation,
                           const std::wstring& gameDir, int versionIndex = -1,
                           GivenAnswers answers = {});

}  // namespace korvelle::elevation
