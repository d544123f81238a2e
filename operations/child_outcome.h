// The elevated copy's outcome as its result pipe carries it back to the
// window: the script's result as data (no words), read back into a Result
// that the window words as its own. Internal: both ends are this program;
// scripts read the public JSON instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "operations/exit_code.h"
#include "operations/result.h"

namespace korvelle::operations {

// A script's result.
std::string childOutcomeData(const Result& result);
// A run no script's work answered (refused before it, a usage error): its
// exit code and reason, and where the refusal came as the folder was opened,
// what the folder was found to be (a game's backup folder, an unfinished
// copy, a linked temporary left alone) for the window's words.
std::string childOutcomeData(ExitCode exitCode, std::optional<Reason> reason,
                             const std::optional<switching::StartOutcome>& opened = std::nullopt);

// What the copy wrote (data; empty when nothing) and the exit code its
// process ended with. result.child says whether the copy reported a script's
// outcome; anything unreadable counts as nothing reported. The folder as the
// copy opened it, where it said, comes back as result.opened.
Result readChildOutcome(std::string_view data, std::uint32_t exitCode);

}  // namespace korvelle::operations
