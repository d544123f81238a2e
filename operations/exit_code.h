// The command line's exit codes, which scripts and the elevated copy's caller read.
#pragma once

namespace korvelle::operations {

enum class ExitCode : int {
    Done = 0,
    Refused = 1,  // the five game files unchanged
    UsageError = 2,
    GameNotFound = 3,
    UndoIncomplete = 4,
    NothingToRestore = 5,
    MixedOrUnknown = 6,  // --identify
    RegistryPartial = 7,
    Unexpected = 8,
    StartFailed = 9,  // the command done, but the game could not be started (--start)
};

}  // namespace korvelle::operations
