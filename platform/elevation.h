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
    // What the started process itself wrote to the result channel; empty: nothing.
    std::string result = {};
};

class Elevation {
public:
    virtual ~Elevation() = default;
    // Starts the program's own executable with administrator rights (the
    // shell's "runas") and these parameters, and waits until it ends, reading
    // meanwhile the result channel openResultChannel made last: only what
    // the started process itself writes there is kept.
    virtual ElevatedRun runSelfElevated(const std::wstring& parameters) = 0;
    // A path on a mapped network drive as its network path
    // ("Z:\Games\SC\" -> "\\server\share\Games\SC\"): an elevated process
    // does not see the user's drive letters. Any other path comes back as it is.
    virtual std::wstring networkPath(const std::wstring& path) = 0;
    // A new channel for the elevated program's result: a named pipe of a
    // random name ("\\.\pipe\korvelle-" and 32 hexadecimal digits) that no
    // other instance may take and only this user and administrators may open,
    // never from another machine. Its name goes to the child (--result-pipe).
    virtual Result<std::wstring> openResultChannel() = 0;
    // The folder's identity, "SERIAL:INDEX" (its volume's serial number and
    // its file index), which the child checks (--expect-folder); empty when
    // it cannot be had.
    virtual std::wstring folderIdentity(const std::wstring& folder) = 0;
};

}  // namespace korvelle::platform
