// Running this program again with administrator rights, for an operation that
// was refused for access rights.
#pragma once

#include <cstdint>
#include <string>

#include "platform/error.h"

namespace korvelle::platform {

enum class ElevatedRunStatus {
    Finished,    // it ran and ended; exitCode is its exit code
    Declined,    // the user declined the elevation prompt: nothing ran
    NotStarted,  // it could not be started; error says why
};

struct ElevatedRun {
    ElevatedRunStatus status = ElevatedRunStatus::NotStarted;
    ErrorCode error = error::kSuccess;
    std::uint32_t exitCode = 0;
};

class Elevation {
public:
    virtual ~Elevation() = default;
    // Starts the program's own executable with administrator rights (the
    // shell's "runas") and these parameters, and waits until it ends.
    virtual ElevatedRun runSelfElevated(const std::wstring& parameters) = 0;
    // A path on a mapped network drive as its network path
    // ("Z:\Games\SC\" -> "\\server\share\Games\SC\"): an elevated process
    // does not see the user's drive letters. Any other path comes back as it is.
    virtual std::wstring networkPath(const std::wstring& path) = 0;
    // A new, empty file in the user's temporary folder, for the elevated
    // program's result; the caller deletes it.
    virtual Result<std::wstring> newTemporaryFile() = 0;
};

}  // namespace korvelle::platform
